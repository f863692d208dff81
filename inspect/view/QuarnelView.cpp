// quarnel-view BASENAME [OUTPUT.html]
//
// Writes one HTML file that holds the viewer and BASENAME.mds, BASENAME.mdm and BASENAME.mda,
// so that opening it in a browser shows the character with no server and no network. The
// output defaults to BASENAME.html beside the files. The files are packed as they are: the
// page itself reads and checks them, and shows what it finds.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ViewerPage.h"
#include "common/SafeOutputFile.h"

namespace {

const char kUsage[] =
    "usage: quarnel-view BASENAME [OUTPUT.html]\n"
    "Writes OUTPUT.html (by default BASENAME.html) holding the viewer and BASENAME.mds,\n"
    "BASENAME.mdm and BASENAME.mda; open it in a browser, no server needed.\n";

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return false;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    reason = std::strerror(errno);
    return false;
  }
  bytes = contents.str();
  return true;
}

// A base name given with one of the three extensions is taken without it.
std::string BaseNameOf(std::string argument) {
  for (const char* extension : {".mds", ".mdm", ".mda"}) {
    const std::size_t length = std::strlen(extension);
    if (argument.size() > length && argument.compare(argument.size() - length, length, extension) == 0) {
      return argument.substr(0, argument.size() - length);
    }
  }
  return argument;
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

int Fail(const std::string& message) {
  std::fprintf(stderr, "quarnel-view: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 2 || argc > 3 || argv[1][0] == '\0') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string baseName = BaseNameOf(argv[1]);
  const std::string output = argc == 3 ? argv[2] : baseName + ".html";

  std::vector<std::string> searched;
  const std::string pagePath = FindViewerPage(ProgramPath(argv[0]), searched);
  if (pagePath.empty()) {
    return Fail("cannot find the viewer page; looked for " + searched[0] + " and " + searched[1]);
  }
  std::string page;
  std::string reason;
  if (!ReadWholeFile(pagePath, page, reason)) {
    return Fail("cannot read the viewer page " + pagePath + ": " + reason);
  }

  std::vector<PackedFile> files;
  for (const char* kind : {"mds", "mdm", "mda"}) {
    PackedFile file{kind, ""};
    const std::string path = baseName + "." + kind;
    if (!ReadWholeFile(path, file.bytes, reason)) {
      return Fail("cannot read " + path + ": " + reason);
    }
    if (SameFile(path, output)) {
      return Fail("will not write " + output + ": it is " + path + ", one of the files to pack");
    }
    files.push_back(std::move(file));
  }

  std::string packed;
  if (!PackFilesIntoPage(page, FileNameOf(baseName), files, packed, reason)) {
    return Fail("cannot use " + pagePath + ": " + reason);
  }
  if (!WriteOutputBytes(output, packed.data(), packed.size(), reason)) {
    return Fail("cannot write " + output + ": " + reason);
  }
  std::printf("Wrote %s: open it in a browser (no server needed).\n", output.c_str());
  return 0;
}
