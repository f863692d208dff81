// What quarnel-character reads of the tools it runs, on one input: the input as the clip list
// of `brantwick --list` (clip names are the scene's, any bytes) planned into files, and as an
// export whose bone list is read and compared with itself cut short.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ClipPlan.h"
#include "SkeletonCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<PlannedClip> clips;
  PlanEveryClip("hero", text, clips);
  std::istringstream skl(text);
  if (const auto bones = SkeletonLinesIn(skl)) {
    std::vector<std::string> fewer(*bones);
    if (!fewer.empty()) fewer.pop_back();
    SkeletonDifference(*bones, fewer);
    SkeletonDifference(fewer, *bones);
  }
  return 0;
}
