// The brantwick command line:
//   brantwick SCENE OUTPUT.skl [--start N] [--end N] [--frame-rate R] [--sample-rate S]
//             [--selected NAME[,NAME...]] [--animation NAME|INDEX|all] [--release 7|6|5.1]
//   brantwick --list SCENE
//   brantwick --help | --version
#pragma once

#include <optional>
#include <string>
#include <vector>

// The --animation value that exports every clip, each to a file of its own.
constexpr const char* kEveryAnimation = "all";

struct AppOptions {
  std::string scenePath;
  std::string outputPath;
  // Texts typed into the options dialog's fields; unset fields keep the dialog's defaults.
  std::optional<std::string> startFrame;
  std::optional<std::string> endFrame;
  std::optional<std::string> frameRate;
  std::optional<std::string> sampleRate;
  std::vector<std::string> selected;  // empty: export every visible node
  std::string animation;  // empty: the first clip; kEveryAnimation: each to its own file
  std::string release = "7";
  bool json = false;  // --json: --list as one JSON document
};

enum class AppRequest { kExport, kHelp, kVersion, kMistake, kList };

struct ParsedCommandLine {
  AppRequest request = AppRequest::kMistake;
  AppOptions options;
  std::string mistake;  // what is wrong with the command line
};

ParsedCommandLine ParseAppCommandLine(const std::vector<std::string>& arguments);

const char* UsageText();
std::string VersionText();
