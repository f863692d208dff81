#include "core/RunConverter.h"

#include "core/CommandLine.h"
#include "core/ModelLoader.h"
#include "stages/ApplyOffset.h"
#include "stages/ApplyScale.h"
#include "stages/BuildSurfaceVertices.h"
#include "stages/ComputeFrameBounds.h"
#include "stages/ComputeVertexNormals.h"
#include "stages/ExtractRootMotion.h"
#include "stages/FindRootBone.h"
#include "stages/MarkUsedBones.h"
#include "stages/OrthonormalizeBoneAxes.h"
#include "stages/PruneVertexWeights.h"
#include "stages/RotateFramesAboutZ.h"
#include "stages/SortVertexWeights.h"
#include "writers/WriteMda.h"
#include "writers/WriteMdm.h"
#include "writers/WriteMds.h"

namespace {

// Weights below this share of a vertex are dropped (the float nearest 0.02).
constexpr float kWeightThreshold = 0.02f;

// Each writer reports its own failure; the run stops at the first one.
bool WriteOutputs(const Converter& converter) {
  if (converter.writeMds && !WriteMds(converter)) {
    return false;
  }
  if (converter.writeMdm && !WriteMdm(converter)) {
    return false;
  }
  if (converter.writeMda && !WriteMda(converter)) {
    return false;
  }
  return true;
}

void PruneLightWeights(Converter& converter) {
  PruneVertexWeights(converter, kWeightThreshold);
}

const ProcessingStage kStages[] = {
    {"RotateFramesAboutZ", RotateFramesAboutZ},
    {"ApplyScale", ApplyScale},
    {"OrthonormalizeBoneAxes", OrthonormalizeBoneAxes},
    {"FindRootBone", FindRootBone},
    {"SortVertexWeights", SortVertexWeights},
    {"PruneVertexWeights", PruneLightWeights},
    {"ExtractRootMotion", ExtractRootMotion},
    {"ApplyOffset", ApplyOffset},
    {"BuildSurfaceVertices", BuildSurfaceVertices},
    {"ComputeVertexNormals", ComputeVertexNormals},
    {"ComputeFrameBounds", ComputeFrameBounds},
    {"MarkUsedBones", MarkUsedBones},
};

}  // namespace

const ProcessingStage* ProcessingStages(int* count) {
  *count = static_cast<int>(sizeof kStages / sizeof kStages[0]);
  return kStages;
}

void RunStages(Converter& converter) {
  for (const ProcessingStage& stage : kStages) {
    stage.run(converter);
  }
}

int RunConverter(Converter& converter, int argc, const char* const* argv) {
  if (!ParseCommandLine(converter, argc, argv)) {
    return 0;
  }
  // A rejected input ends with status 1 so that a build script sees nothing was converted.
  if (!LoadModel(converter)) {
    return 1;
  }
  RunStages(converter);
  return WriteOutputs(converter) ? 0 : 1;
}
