// The lightest share of a vertex the game keeps: the converter drops every weight below it
// and keeps the rest as they are. The host prunes the shares it hands the plug-in at the same
// figure (so what reaches the game sums to 1), quarnel-info takes a lighter weight for one the
// converter did not write, and the page reads the same figure from here. Kept apart from all of
// them so that they cannot drift apart.
#pragma once

constexpr float kWeightThreshold = 0.02f;  // the float nearest 0.02
