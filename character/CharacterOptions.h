// quarnel-character's command line, read with the project's convention
// (common/CommandLineReader.h):
//   quarnel-character SCENE OUTDIR/NAME [--animation A]... [--start N] [--end N] [--frame-rate R]
//                     [--sample-rate S] [--selected NAMES] [--release R] [--clean] [-- WORD...]
// The words after "--" are quarnel's, given to every conversion.
#pragma once

#include <string>
#include <vector>

#include "CommandReport.h"

struct CharacterOptions {
  std::string scene;
  std::string output;                   // OUTDIR/NAME: the folder and the character's name
  std::vector<std::string> animations;  // as given: names, indexes, or the one word "all"
  // brantwick's flags, each with its value, in the order brantwick's own usage lists them.
  std::vector<std::string> exportFlags;
  std::vector<std::string> converterWords;
  bool clean = false;
};

// arguments are those after the program name. kMistake leaves mistake saying what is wrong.
CommandLineRequest ReadCharacterCommandLine(const std::vector<std::string>& arguments,
                                            CharacterOptions& options, std::string& mistake);

extern const char kCharacterUsage[];
