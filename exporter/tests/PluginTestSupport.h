// A host for tests: one plug-in library loaded with dlopen, an in-memory scene, the scripted
// user-interface backend and a scratch folder for output files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemoryScene.h"
#include "PluginLibrary.h"
#include "ScratchFolder.h"
#include "ScriptedBackend.h"

struct PluginVariant {
  const char* name;
  const char* path;
  unsigned long version;
};

extern const PluginVariant kPluginVariants[3];

// Names the build in test output instead of dumping its bytes.
void PrintTo(const PluginVariant& variant, std::ostream* out);

std::string PluginVariantName(const ::testing::TestParamInfo<PluginVariant>& info);

bool MakeFolder(const std::string& path);

class PluginTest : public ::testing::TestWithParam<PluginVariant> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs one export of the scene into output (or another path) and answers the exporter's
  // result.
  int Export(unsigned options = 0);
  int ExportTo(const std::string& path, unsigned options = 0);
  std::string Output() const { return ReadFileContents(output); }

  ScriptedBackend ui;
  MemoryScene scene;
  ScratchFolder scratch;
  std::string output;
  std::unique_ptr<PluginLibrary> library;
  std::unique_ptr<SceneExport> exporter;
};
