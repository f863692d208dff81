#include "AppOptions.h"

#include "OptionChecks.h"

namespace {

// A list of names separated by commas; empty names between commas are left out.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::string::size_type start = 0;
  while (start <= list.size()) {
    std::string::size_type comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (comma > start) names.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

bool IsRelease(const std::string& text) { return text == "7" || text == "6" || text == "5.1"; }

// Stores the value of an option that takes one; answers false when it is not a known option.
bool StoreValue(const std::string& option, const std::string& value, AppOptions* options, std::string* mistake) {
  if (option == "--start") {
    options->startFrame = value;
  } else if (option == "--end") {
    options->endFrame = value;
  } else if (option == "--frame-rate") {
    options->frameRate = value;
  } else if (option == "--sample-rate") {
    options->sampleRate = value;
  } else if (option == "--selected") {
    options->selected = SplitNames(value);
    if (options->selected.empty()) *mistake = "--selected needs at least one node name";
  } else if (option == "--animation") {
    options->animation = value;
    if (value.empty()) *mistake = "--animation needs a name or an index";
  } else if (option == "--release") {
    options->release = value;
    if (!IsRelease(value)) *mistake = "--release must be 7, 6 or 5.1, not \"" + value + "\"";
  } else {
    return false;
  }
  return true;
}

bool TakesValue(const std::string& option) {
  AppOptions scratch;
  std::string ignored;
  return StoreValue(option, "0", &scratch, &ignored);
}

}  // namespace

ParsedCommandLine ParseAppCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  // Asking for help or the version is answered whatever else the line holds.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      parsed.request = AppRequest::kHelp;
      return parsed;
    }
    if (argument == "--version") {
      parsed.request = AppRequest::kVersion;
      return parsed;
    }
  }
  std::vector<std::string> positional;
  bool list = false;
  for (std::size_t i = 0; i < arguments.size() && parsed.mistake.empty(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--list") {
      list = true;
      continue;
    }
    if (argument.size() > 1 && argument[0] == '-') {
      if (!TakesValue(argument)) {
        parsed.mistake = "unknown option " + argument;
      } else if (i + 1 >= arguments.size()) {
        parsed.mistake = argument + " needs a value";
      } else {
        StoreValue(argument, arguments[++i], &parsed.options, &parsed.mistake);
      }
      continue;
    }
    positional.push_back(argument);
  }
  if (list) {
    if (parsed.mistake.empty() && positional.size() != 1) parsed.mistake = "--list takes one scene file";
    if (parsed.mistake.empty()) {
      parsed.options.scenePath = positional[0];
      parsed.request = AppRequest::kList;
    }
    return parsed;
  }
  if (parsed.mistake.empty() && positional.size() != 2) {
    parsed.mistake = positional.size() < 2 ? "a scene file and an output file are needed" : "too many file names";
  }
  if (parsed.mistake.empty()) parsed.mistake = CheckTypedValues(parsed.options);
  if (parsed.mistake.empty()) {
    parsed.options.scenePath = positional[0];
    parsed.options.outputPath = positional[1];
    parsed.request = AppRequest::kExport;
  }
  return parsed;
}

const char* UsageText() {
  return "usage: brantwick SCENE OUTPUT.skl [options]\n"
         "       brantwick --list SCENE\n"
         "\n"
         "Reads SCENE (FBX, glTF, Collada, X or any other format assimp reads) and exports its\n"
         "skinned meshes, bones and animation to OUTPUT.skl with the Brantwick plug-in.\n"
         "\n"
         "  --start N               first frame (default: 1, the animation's first key)\n"
         "  --end N                 last frame (default: the animation's last frame plus 1)\n"
         "  --frame-rate R          frames per second the sample count is reckoned by\n"
         "                          (default: the scene's frame rate)\n"
         "  --sample-rate S         samples per second (default: 20)\n"
         "  --selected NAME[,NAME]  export only these nodes\n"
         "  --animation NAME|INDEX  the animation to export (default: the first)\n"
         "  --animation all         every animation, each to OUTPUT_<animation name>.skl\n"
         "  --release 7|6|5.1       the plug-in build to load (default: 7)\n"
         "  --list                  show the scene's axes, rate, animations, skinned meshes\n"
         "                          and nodes as the plug-in would see them; export nothing\n"
         "  --help                  show this text\n"
         "  --version               show the version\n"
         "\n"
         "Values are given to the plug-in's options dialog as if typed: frames are whole\n"
         "numbers, rates positive numbers, and the end is not before the start. Frame 0 is the\n"
         "bind pose. Ctrl-C cancels the export: nothing is written and the status is 130.\n";
}

const char* VersionText() { return "brantwick 1.0 (assimp scene host for the Brantwick plug-in)\n"; }
