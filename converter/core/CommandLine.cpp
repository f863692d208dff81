#include "core/CommandLine.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

bool IsWord(const char* argument, const char* word) {
  return strcasecmp(argument, word) == 0;
}

float ValueOf(const char* argument) {
  return static_cast<float>(std::atof(argument));
}

// Applies the option at argv[i]; returns how many following values it consumed.
int ApplyOption(Converter& converter, int argc, const char* const* argv, int i) {
  const char* word = argv[i];
  if (IsWord(word, "animOnly")) {
    converter.writeMds = false;
    converter.writeMdm = false;
  } else if (IsWord(word, "baseOnly")) {
    converter.writeMda = false;
  } else if (IsWord(word, "keepMovement")) {
    converter.keepMovement = true;
  } else if (IsWord(word, "removeMovement")) {
    converter.removeMovement = true;
  } else if (IsWord(word, "scale")) {
    if (i + 1 < argc) {
      converter.scale = ValueOf(argv[i + 1]);
      return 1;
    }
  } else if (IsWord(word, "offset")) {
    // With fewer than three values the word does nothing and what follows is read as options.
    if (i + 3 < argc) {
      converter.offset = Vec3{ValueOf(argv[i + 1]), ValueOf(argv[i + 2]), ValueOf(argv[i + 3])};
      converter.offsetGiven = true;
      return 3;
    }
  }
  return 0;
}

}  // namespace

bool ParseCommandLine(Converter& converter, int argc, const char* const* argv) {
  if (argc < 2 || argv[1] == nullptr || argv[1][0] == '\0') {
    return false;
  }
  converter.baseName = argv[1];
  converter.inputFileName = converter.baseName + ".skl";
  for (int i = 2; i < argc; ++i) {
    i += ApplyOption(converter, argc, argv, i);
  }
  return true;
}
