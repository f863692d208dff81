// The files `--animation all` writes: one per clip, named after OUTPUT and the clip.
#pragma once

#include <string>
#include <vector>

// OUTPUT's name with "_" and the clip's name made safe for a file name ("out/wuson.skl" and
// "Wuson_Walk" give "out/wuson_Wuson_Walk.skl"); clips whose names would give the same file are
// numbered in clip order ("_1", "_2", ...). One path per clip, in clip order.
std::vector<std::string> ClipOutputPaths(const std::string& output,
                                         const std::vector<std::string>& clipNames);
