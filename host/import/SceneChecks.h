// Checks everything the import later reads from what assimp handed over: pointers behind
// every count, every index in range, every number finite. Nothing is read before it passes.
#pragma once

#include <string>

#include <assimp/scene.h>

// The first fault found, described for the user; empty when the scene is sound.
std::string FindSceneFault(const aiScene& scene);
