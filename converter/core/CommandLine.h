// The converter's command line: a base name, then option words in any order.
#pragma once

#include <string>
#include <vector>

#include "core/Converter.h"

// What the command line asks for.
enum class ConverterRequest {
  kConvert,  // convert, after saying the notices
  kHelp,     // --help anywhere: the usage text, nothing converted
  kVersion,  // --version anywhere: the version, nothing converted
  kMisuse,   // no base name, or one that looks like an option: status 2
  kRefuse,   // a word the run cannot go on with: status 1, nothing read or written
};

struct ConverterCommandLine {
  ConverterRequest request = ConverterRequest::kMisuse;
  std::string mistake;               // what is wrong, for kMisuse (empty: no base name) and kRefuse
  std::vector<std::string> notices;  // words ignored, said on standard error; the run goes on
};

// Fills baseName, inputFileName and the option fields. Option words are compared without
// regard to ASCII case; a value must be a finite decimal number as a whole. A word the
// converter does not know is named in a notice and left out: scripts may pass words from
// elsewhere.
ConverterCommandLine ParseCommandLine(Converter& converter, int argc, const char* const* argv);

// The usage text --help prints: the words and what they do.
const char* ConverterUsage();
