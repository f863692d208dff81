// One export run: progress and options, then the four stages with the host's time set for
// each, and the common end of every run.
#include <climits>

#include "Brantwick.h"
#include "FormatText.h"
#include "PluginGlobals.h"
#include "PumpMessages.h"
#include "SampleSchedule.h"
#include "SceneEnum.h"

// Typed frame numbers can put a sample beyond the host's time range; it is held at the
// range's ends rather than wrapped.
void Brantwick::SetHostTime(long long ticks) {
  if (ticks > INT_MAX) ticks = INT_MAX;
  if (ticks < INT_MIN) ticks = INT_MIN;
  hostInterface->SetTime(static_cast<TimeValue>(ticks), true);
}

bool Brantwick::RunExtractionStage(const std::vector<std::string>& meshNames) {
  stage = 1;
  SetHostTime(0);
  long long meshCount = static_cast<long long>(meshNames.size());
  for (long long i = 0; i < meshCount; ++i) {
    ShowStage(FormatText("Getting vert/tri data from object %lld", i).c_str());
    SetProgressPosition(static_cast<long>(i * 100 / meshCount));
    ExtractObject(meshNames[static_cast<std::size_t>(i)]);
    PumpMessages();
    if (cancelRequested) return false;
  }
  return true;
}

bool Brantwick::RunSamplingStage(int sampleCount, long long stepTicks) {
  stage = 2;
  long long firstTick = static_cast<long long>(GetTicksPerFrame()) * startFrame;
  for (long long j = 0; j < sampleCount; ++j) {
    ShowStage(FormatText("Getting frame %lld", startFrame + j).c_str());
    SetProgressPosition(static_cast<long>(j * 100 / sampleCount));
    SetHostTime(firstTick + j * stepTicks);
    SampleFrame();
    PumpMessages();
    if (cancelRequested) return false;
  }
  return true;
}

int Brantwick::ExportScene(const char* name, ExportInterface* exportInterface,
                           HostInterface* hostInterface, bool, unsigned options) {
  if (name == nullptr || exportInterface == nullptr || hostInterface == nullptr) return 0;
  cancelRequested = false;
  stage = 0;
  OpenProgress();

  this->exportInterface = exportInterface;
  this->hostInterface = hostInterface;
  sceneEnum = std::make_unique<SceneEnum>(hostInterface, exportInterface,
                                          (options & kExportSelectedOnly) != 0);

  TimeInterval range = hostInterface->GetAnimRange();
  startFrame = range.start / GetTicksPerFrame();
  endFrame = range.end / GetTicksPerFrame();
  frameRate = static_cast<float>(GetFrameRate());
  sampleRate = 20.0f;

  ShowOptionsDialog();

  SampleSchedule schedule =
      ComputeSampleSchedule(startFrame, endFrame, frameRate, sampleRate, GetTicksPerFrame());

  savedTime = hostInterface->GetTime();
  SetHostTime(static_cast<long long>(GetTicksPerFrame()) * startFrame);

  stage = 0;
  ShowStage("Gathering objects");
  std::vector<std::string> meshNames;
  sceneEnum->GatherObjects(&meshNames);
  ShowStage("Gathering bones");
  std::vector<std::string> boneNames;
  sceneEnum->GatherBones(&boneNames);
  BuildBones(boneNames);

  if (!RunExtractionStage(meshNames) ||
      !RunSamplingStage(schedule.sampleCount, schedule.stepTicks)) {
    FinishExport();
    return 1;  // cancelled: nothing is lost and the user asked for it
  }

  stage = 3;
  ShowStage("Writing file");
  bool written = WriteModelFile(name);
  FinishExport();
  if (written || cancelRequested) return 1;  // a Cancel while writing leaves the earlier file
  // The answer to the host has room for nothing but failure; the cause goes to the host's log,
  // for a host that wants to tell the user.
  hostInterface->LogError(writeError, FormatText("cannot write %s", name).c_str());
  return 0;
}

void Brantwick::FinishExport() {
  hostInterface->SetTime(savedTime, true);
  if (progressWindow != kNoWindow) {
    DestroyDialog(progressWindow);
    progressWindow = kNoWindow;
    progressBar = kNoWindow;
    statusText = kNoWindow;
  }
  frames.clear();
  bones.clear();
  boneNameIndex_.clear();
  indexedBoneCount_ = 0;
  vertices.clear();
  triangles.clear();
  surfaces.clear();
  sceneEnum.reset();
  currentNode = nullptr;
  currentObject = nullptr;
}
