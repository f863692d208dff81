// What brantwick says once an export is written, from what the file holds.
#pragma once

#include <string>

#include "WrittenModel.h"

// The closing line: "wrote out/wuson.skl: 39 bones, 2,124 vertices, 72 frames, 857 KB in 0.4 s";
// for a device or a pipe, only "wrote PATH in 0.4 s".
std::string WrittenSummary(const std::string& path, const WrittenModel& model, double seconds);

// The converter takes a walk's travel out of the poses only from a bone named "origin" or
// "Bip01" unless told another name: when no bone is so named, the notice that says so and names
// the bone to give: the topmost bone whose position travels, from the first frame to the last,
// as far as quarnel takes out of a root's poses (a scene's armature or a light above the bones
// stays still), or the top bone when none travels that far; "" otherwise (and for a model
// without bones, which has no travel to take).
std::string RootBoneNotice(const WrittenModel& model);

// Whether RootBoneNotice names a bone that travels.
bool SomeBoneTravels(const WrittenModel& model);

// A count with its thousands set apart by commas: 2124 is "2,124".
std::string WithThousands(long long count);
