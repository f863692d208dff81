#include "stages/support/FrameBoundsPaths.h"

#include "stages/support/FrameBoundsKernels.h"

namespace {

bool Always() { return true; }

#if defined(QUARNEL_X86_FRAME_BOUNDS)
// The processor's own answer (with the operating system's support for the wider registers),
// asked at run time: the build assumes no more than SSE2.
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
bool HasAvx512() { return __builtin_cpu_supports("avx512f"); }
#endif

}  // namespace

const std::vector<FrameBoundsPath>& FrameBoundsPaths() {
  static const std::vector<FrameBoundsPath> paths = {
    {"plain", 1, Always, BoundsOfFramesPlain},
#if defined(QUARNEL_X86_FRAME_BOUNDS)
    {"sse2", 4, Always, BoundsOfFramesSse2},
    {"avx2", 8, HasAvx2, BoundsOfFramesAvx2},
    {"avx512", 16, HasAvx512, BoundsOfFramesAvx512},
#endif
  };
  return paths;
}

const FrameBoundsPath& WidestFrameBoundsPath() {
  static const FrameBoundsPath& widest = []() -> const FrameBoundsPath& {
    const std::vector<FrameBoundsPath>& paths = FrameBoundsPaths();
    for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
      if (path->runsHere()) {
        return *path;
      }
    }
    return paths.front();
  }();
  return widest;
}
