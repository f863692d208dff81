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
#include <string>
#include <vector>

#include "CharacterFiles.h"
#include "CommandLineReader.h"
#include "OutOfMemory.h"
#include "SafeOutputFile.h"
#include "TemporaryFiles.h"
#include "ViewerPage.h"
#include "read/FileBytes.h"

namespace {

const char kUsage[] =
    "usage: quarnel-view [--clip FILE.mda]... NAME [OUTPUT.html]\n"
    "       quarnel-view --alone FILE [OUTPUT.html]\n"
    "Writes OUTPUT.html (by default NAME.html) holding the viewer and the character NAME:\n"
    "NAME.mds, NAME.mdm and its clips, NAME.mda and each NAME_*.mda beside them; open it in\n"
    "a browser, no server needed. A path ending in .mds, .mdm or .mda stands for the character\n"
    "it belongs to.\n"
    "  --clip FILE   a clip of the character, instead of those beside it (again for more)\n"
    "  --alone       pack the one .mds, .mdm or .mda file given, alone (by default into\n"
    "                FILE.html without its extension)\n"
    "  --help        print this text; --version: the version\n";

const char kProgram[] = "quarnel-view";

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
  bool alone = false;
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
  // A page of the whole character goes where the character's own page goes.
  const std::string stem =
      options.alone ? WithoutExtension(words[0]) : inspect::CharacterOfPath(words[0]);
  options.output = words.size() == 2 ? words[1] : stem + ".html";
  return OutputPathMistake(options.output);
}

// The character's files in the order the page lists them: skeleton, mesh, clips.
bool ReadCharacterBytes(const inspect::CharacterFiles& character, const std::string& output,
                        std::vector<PackedFile>& files, std::string& message) {
  std::vector<PackedFile> wanted;
  if (!character.skeleton.empty()) wanted.push_back({"mds", character.skeleton, "", ""});
  if (!character.mesh.empty()) wanted.push_back({"mdm", character.mesh, "", ""});
  for (const inspect::ClipFile& clip : character.clips)
    wanted.push_back({"mda", clip.path, clip.name, ""});
  for (PackedFile& file : wanted) {
    const std::string path = file.name;
    std::string reason;
    if (!inspect::ReadFileText(path, file.bytes, reason)) {
      message = path + ": cannot read: " + reason;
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

// The page goes out as it is made, through a temporary beside the output; a failed write
// leaves what stood there.
bool WritePage(const std::string& page, const std::string& name,
               const std::vector<PackedFile>& files, const std::string& output,
               std::string& reason) {
  SafeOutputFile file;
  if (!file.Open(output, reason)) return false;
  errno = 0;
  WritePackedPage(page, name, files, file.Stream());
  // The stream keeps its error until the end: a write that failed shows there.
  if (std::ferror(file.Stream())) return file.Abandon(errno != 0 ? errno : EIO, reason);
  return file.Commit(reason);
}

int RunQuarnelView(int argc, char** argv) {
  ViewOptions options;
  std::vector<std::string> words;
  CommandLineReader line(kProgram);
  AddRepeatedOption(line.Options(), "--clip", options.clips);
  line.Options().add_flag("--alone", options.alone);
  line.Options().add_option("words", words);
  if (std::optional<int> status = line.Handle(std::vector<std::string>(argv + 1, argv + argc),
                                              kUsage, VersionLine(kProgram))) {
    return *status;
  }
  std::string reason = CheckWords(words, options);
  inspect::CharacterFiles character;
  const inspect::GameFilePath meaning =
      options.alone ? inspect::GameFilePath::kAlone : inspect::GameFilePath::kCharacter;
  if (!reason.empty() ||
      !inspect::FindCharacterFiles(options.name, options.clips, character, reason, meaning)) {
    return ReportMisuse(kProgram, reason);
  }

  std::vector<std::string> searched;
  const std::string pagePath = FindViewerPage(ProgramPath(argv[0]), searched);
  if (pagePath.empty()) {
    return Fail("cannot find the viewer page; looked for " + searched[0] + " and " + searched[1]);
  }
  std::string page;
  if (!inspect::ReadFileText(pagePath, page, reason)) {
    return Fail(pagePath + ": cannot read: " + reason + " (the viewer page)");
  }
  std::vector<PackedFile> files;
  if (!ReadCharacterBytes(character, options.output, files, reason)) {
    return Fail(reason);
  }
  if (!HasOneFilesMarker(page, reason)) {
    return Fail("cannot use " + pagePath + ": " + reason);
  }
  if (!WritePage(page, character.name, files, options.output, reason)) {
    return Fail(options.output + ": cannot write: " + reason);
  }
  std::printf("Wrote %s: open it in a browser (no server needed).\n", options.output.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  RemoveTemporariesOnSignals();
  return FinishStandardOutput(
      kProgram, RunReportingOutOfMemory(kProgram, [&] { return RunQuarnelView(argc, argv); }));
}
