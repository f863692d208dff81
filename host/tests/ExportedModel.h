// A ".skl" file as the converter loads it, before any of its stages, and where it places a
// vertex: the sum over the vertex's weights of weight * (offset in the bone's axes + the
// bone's position) with a frame's poses, in world space.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Converter.h"

// The converter's loader ends the process on a damaged file; the files loaded here are the
// exporter's own.
std::unique_ptr<Converter> LoadExportedModel(const std::string& path);

// Each vertex's weights cut as the converter cuts them: what the game places the vertex by.
void KeepTheGamesWeights(Converter& model);

Vec3 PlacedVertex(const Converter& model, int vertex, int frame);

// The host times an export samples at: from the first frame, sampleCount samples stepTicks
// apart, as the export run reckons them.
std::vector<int> ExportSampleTicks(int startFrame, int endFrame, double frameRate,
                                   double sampleRate, int ticksPerFrame);
