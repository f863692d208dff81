// What brantwick and quarnel said that a person should see, gathered from each clip's runs into
// the lines quarnel-character passes on.
#pragma once

#include <string>
#include <vector>

// The lines of a tool's output, without its progress lines ("Stage 2/4 : ...") and brantwick's
// closing line (which names a file of the work folder, gone once the run ends).
std::vector<std::string> NoticesIn(const std::string& output);

// The lines to pass on from every clip's notices (perClip[i] said by clip i's runs, named
// clipWords[i] in messages): a line that every clip gave, once and as the tool said it; any
// other after its clip's name ("clip \"Walk\": ..."); no line twice.
std::vector<std::string> MergedNotices(const std::vector<std::vector<std::string>>& perClip,
                                       const std::vector<std::string>& clipWords);

// text split at its line ends, without them.
std::vector<std::string> LinesOf(const std::string& text);
