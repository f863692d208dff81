// The whole conversion of one ".skl" file: each input is written as the model file and run
// through the quarnel program's own path (load, the twelve stages, the three writers), with
// the output files going to a scratch directory.
//
// A rejected input is a normal outcome, not a finding: the run stops through FatalError, which
// here throws instead of ending the process, so the next input runs in the same process.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/FatalError.h"
#include "core/RunConverter.h"

namespace {

struct StoppedByFatalError {};

[[noreturn]] void ThrowInsteadOfExiting(const std::string&) { throw StoppedByFatalError{}; }

std::string scratchDirectory;
std::string baseName;

void RemoveScratchFiles() {
  for (const char* extension : {".skl", ".mds", ".mdm", ".mda"}) {
    unlink((baseName + extension).c_str());
  }
  rmdir(scratchDirectory.c_str());
}

bool WriteInput(const uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen((baseName + ".skl").c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// The outputs of the last input go first: writing over a file waits for the disk (the new
// bytes are flushed before the old file is replaced), which would cost more than the
// conversion.
void RemoveOutputs() {
  for (const char* extension : {".mds", ".mdm", ".mda"}) {
    unlink((baseName + extension).c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* temporary = getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr ? temporary : "/tmp") + "/quarnel-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("quarnel fuzz: cannot create a scratch directory");
    std::abort();
  }
  scratchDirectory = pattern;
  baseName = scratchDirectory + "/model";
  std::atexit(RemoveScratchFiles);
  SetFatalErrorHandler(ThrowInsteadOfExiting);
  // The converter's messages would drown the fuzzer's own report, which goes to stderr.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) {
    std::perror("quarnel fuzz: cannot silence standard output");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  RemoveOutputs();
  if (!WriteInput(data, size)) {
    std::perror("quarnel fuzz: cannot write the input file");
    std::abort();
  }
  const char* const argv[] = {"quarnel", baseName.c_str()};
  Converter converter;
  try {
    RunConverter(converter, 2, argv);
  } catch (const StoppedByFatalError&) {
  }
  return 0;
}
