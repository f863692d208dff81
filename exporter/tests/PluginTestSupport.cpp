#include "PluginTestSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

const PluginVariant kPluginVariants[3] = {
    {"Release7", BRANTWICK7_PATH, 0x1B580D00ul},
    {"Release6", BRANTWICK6_PATH, 0x17700D00ul},
    {"Release51", BRANTWICK51_PATH, 0x13EC0800ul},
};

void PrintTo(const PluginVariant& variant, std::ostream* out) { *out << variant.name; }

std::string PluginVariantName(const ::testing::TestParamInfo<PluginVariant>& info) {
  return info.param.name;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brantwick-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::FileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string ReadWholeText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

bool MakeFolder(const std::string& path) { return std::filesystem::create_directory(path); }

void PluginTest::SetUp() {
  ASSERT_TRUE(SetFrameRate(30));
  ASSERT_FALSE(scratch.Path().empty());
  output = scratch.Path() + "/model.skl";
  library = std::make_unique<PluginLibrary>(GetParam().path);
  ASSERT_TRUE(library->Usable()) << library->Error();
  exporter = library->CreateExporter();
  ASSERT_NE(exporter, nullptr);
}

void PluginTest::TearDown() {
  exporter.reset();
  library.reset();
}

int PluginTest::Export(unsigned options) { return ExportTo(output, options); }

int PluginTest::ExportTo(const std::string& path, unsigned options) {
  return exporter->DoExport(path.c_str(), &scene, &scene, false, options);
}
