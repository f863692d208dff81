// The parts of the least a conversion can cost, each measured on its own: reading the ".skl"
// and parsing every number in it with std::from_chars (which no loader of this text can beat),
// the frame-bounds kernel alone on inputs laid out beforehand, and writing the output bytes at
// memory speed (into a buffer that is already mapped).
#pragma once

#include <cstddef>
#include <string>

#include "BenchClock.h"
#include "core/Converter.h"

// Reads the file and parses each number in it; answers their sum, so nothing is left out.
double ParseFloor(const std::string& path);

// The widest frame-bounds kernel over every frame of a converted model, its inputs prepared
// before the clock starts; best of `runs`.
Seconds FrameBoundsKernelSeconds(const Converter& converter, int runs);

// What reading the input costs, beside what `cat` pays for the same bytes.
struct ReadCosts {
  Seconds wholeFile;   // ReadWholeFile: one buffer of the file's size, one read
  Seconds catLike;     // read in 128 KiB pieces into one buffer used again, as cat reads
  Seconds freshPages;  // only the buffer of the file's size coming into place, with no read
};
ReadCosts MeasureReadCosts(const std::string& path, int runs);

// Copying `bytes` bytes into a buffer that is already mapped and touched; best of `runs`.
Seconds MemorySpeedWriteSeconds(std::size_t bytes, int runs);
