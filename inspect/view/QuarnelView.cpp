// quarnel-view [--clip FILE.mda]... NAME [OUTPUT.html]
//
// Writes one HTML file that holds the viewer and the character NAME: NAME.mds, NAME.mdm and
// every clip beside them (CharacterFiles.h), so that opening it in a browser shows the
// character with no server and no network. The output defaults to NAME.html beside the files.
// The files are packed as they are: the page itself reads and checks them, and shows what it
// finds.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "CharacterFiles.h"
#include "CommandLineReader.h"
#include "OutOfMemory.h"
#include "SafeOutputFile.h"
#include "ViewerPage.h"

namespace {

const char kUsage[] =
    "usage: quarnel-view [--clip FILE.mda]... NAME [OUTPUT.html]\n"
    "Writes OUTPUT.html (by default NAME.html) holding the viewer and the character NAME:\n"
    "NAME.mds, NAME.mdm and its clips, NAME.mda and each NAME_*.mda beside them; open it in\n"
    "a browser, no server needed. A path ending in .mds, .mdm or .mda is packed alone.\n"
    "  --clip FILE   a clip of the character, instead of those beside it (again for more)\n"
    "  --help        print this text; --version: the version\n";

const char kProgram[] = "quarnel-view";

// Into bytes directly, in pieces, with the room a regular file's size asks for taken at once:
// the files are held once while the page is made, not copied through a stream's buffer.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return false;
  }
  bytes.clear();
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    bytes.reserve(static_cast<std::size_t>(status.st_size));
  }
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

// A path ending in one of the three extensions, without it.
std::string WithoutExtension(const std::string& path) {
  for (const char* extension : {".mds", ".mdm", ".mda"}) {
    const std::size_t length = std::strlen(extension);
    if (path.size() > length && path.compare(path.size() - length, length, extension) == 0) {
      return path.substr(0, path.size() - length);
    }
  }
  return path;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The program's own path, to find the page beside it; argv[0] when the system will not say.
std::string ProgramPath(const char* argv0) {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string(argv0);
}

// Whether two paths name one file (through links too): the output must not replace an input.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int Fail(const std::string& message) { return ReportFailure(kProgram, message); }

struct ViewOptions {
  std::string name;
  std::string output;
  std::vector<std::string> clips;
};

// The mistake in the words after the program's name, or "" for a command to run.
std::string CheckWords(const std::vector<std::string>& words, ViewOptions& options) {
  if (words.empty()) {
    return "needs a character's name";
  }
  if (words.size() > 2) {
    return "one name and at most one output file, not \"" + words[2] + "\" as well";
  }
  if (words[0].empty()) {
    return "the character's name is empty";
  }
  options.name = words[0];
  options.output = words.size() == 2 ? words[1] : WithoutExtension(words[0]) + ".html";
  return OutputPathMistake(options.output);
}

// The character's files in the order the page lists them: skeleton, mesh, clips.
bool ReadCharacterBytes(const inspect::CharacterFiles& character, const std::string& output,
                        std::vector<PackedFile>& files, std::string& message) {
  std::vector<PackedFile> wanted;
  if (!character.skeleton.empty()) wanted.push_back({"mds", character.skeleton, "", ""});
  if (!character.mesh.empty()) wanted.push_back({"mdm", character.mesh, "", ""});
  for (const inspect::ClipFile& clip : character.clips) wanted.push_back({"mda", clip.path, clip.name, ""});
  for (PackedFile& file : wanted) {
    const std::string path = file.name;
    std::string reason;
    if (!ReadWholeFile(path, file.bytes, reason)) {
      message = "cannot read " + path + ": " + reason;
      return false;
    }
    if (SameFile(path, output)) {
      message = "will not write " + output + ": it is " + path + ", one of the files to pack";
      return false;
    }
    file.name = FileNameOf(path);
    files.push_back(std::move(file));
  }
  return true;
}

int RunQuarnelView(int argc, char** argv) {
  ViewOptions options;
  std::vector<std::string> words;
  CommandLineReader line(kProgram);
  AddRepeatedOption(line.Options(), "--clip", options.clips);
  line.Options().add_option("words", words);
  if (std::optional<int> status = line.Handle(std::vector<std::string>(argv + 1, argv + argc), kUsage,
                                              VersionLine(kProgram))) {
    return *status;
  }
  std::string reason = CheckWords(words, options);
  inspect::CharacterFiles character;
  if (!reason.empty() || !inspect::FindCharacterFiles(options.name, options.clips, character, reason)) {
    return ReportMisuse(kProgram, reason);
  }

  std::vector<std::string> searched;
  const std::string pagePath = FindViewerPage(ProgramPath(argv[0]), searched);
  if (pagePath.empty()) {
    return Fail("cannot find the viewer page; looked for " + searched[0] + " and " + searched[1]);
  }
  std::string page;
  if (!ReadWholeFile(pagePath, page, reason)) {
    return Fail("cannot read the viewer page " + pagePath + ": " + reason);
  }
  std::vector<PackedFile> files;
  if (!ReadCharacterBytes(character, options.output, files, reason)) {
    return Fail(reason);
  }
  // The page is checked before the output is opened, so that a refused page leaves an
  // earlier output as it was; then it goes out in pieces, never held whole.
  std::string unused;
  if (!PackFilesIntoPage(page, character.name, {}, unused, reason)) {
    return Fail("cannot use " + pagePath + ": " + reason);
  }
  SafeOutputFile output;
  if (!output.Open(options.output, reason)) {
    return Fail("cannot write " + options.output + ": " + reason);
  }
  std::FILE* stream = output.Stream();
  WriteFilesIntoPage(page, character.name, files,
                     [stream](const char* text, std::size_t size) { std::fwrite(text, 1, size, stream); }, reason);
  if (!output.Commit(reason)) {
    return Fail("cannot write " + options.output + ": " + reason);
  }
  std::printf("Wrote %s: open it in a browser (no server needed).\n", options.output.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return RunReportingOutOfMemory(kProgram, [&] { return RunQuarnelView(argc, argv); });
}
