// How far a clip's root bone must travel, from its first frame to its last, for quarnel to take
// the travel out of the poses on its own (without keepMovement or removeMovement). quarnel-info
// uses the same figure to tell a walk whose travel stayed in its poses: kept here, apart from
// both, so that the two cannot drift apart.
#pragma once

constexpr float kRootTravelThreshold = 4.0f;
