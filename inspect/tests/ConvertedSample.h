// Real outputs for the tests: a .skl converted by the quarnel program into a folder of its own,
// and the three files' bytes.
#pragma once

#include <string>
#include <vector>

namespace inspect_test {

struct ConvertedFiles {
  std::string baseName;  // folder/NAME: NAME.mds, NAME.mdm and NAME.mda stand beside it
  std::vector<unsigned char> skeleton;
  std::vector<unsigned char> mesh;
  std::vector<unsigned char> animation;
};

// Converts sklPath once per test program (later calls give the same files); fails the calling
// test when the conversion fails.
const ConvertedFiles& ConvertedSkl(const std::string& sklPath);

// The sample every test starts from: samples/walker.skl.
const ConvertedFiles& WalkerFiles();

// A model of a few bytes per block (data/small.skl): two surfaces, a bone name with a space.
const ConvertedFiles& SmallFiles();

}  // namespace inspect_test
