// The closing line of an export, read back from the file written so that it says what the
// file holds: "wrote out/wuson.skl: 39 bones, 2,124 vertices, 72 frames, 857 KB in 0.4 s".
#pragma once

#include <string>

std::string WrittenSummary(const std::string& path, double seconds);

// A count with its thousands set apart by commas: 2124 is "2,124".
std::string WithThousands(long long count);
