#include "core/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <limits>
#include <new>

#include "FormatArguments.h"

std::string FormatMessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string result = FormatArguments(format, arguments);
  va_end(arguments);
  return result;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool WriteBytes(std::FILE* file, const void* bytes, std::size_t count) {
  if (count == 0) {
    return true;
  }
  return std::fwrite(bytes, 1, count, file) == count;
}

bool CloseFile(std::FILE* file) { return std::fclose(file) == 0; }

namespace {

// Reads count bytes at the file's start with one read; a read that stops short (a signal, a
// file that shrinks) is carried on from where it stopped.
bool ReadBytes(int descriptor, unsigned char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = read(descriptor, bytes + done, count - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

FileContents ReadWholeFile(const std::string& path) {
  FileContents contents;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    contents.error = errno != 0 ? errno : EIO;
    return contents;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    contents.error = errno != 0 ? errno : EIO;
  } else if (S_ISDIR(status.st_mode)) {
    contents.error = EISDIR;  // a folder opens for reading here, and reads as nothing
  } else if (S_ISREG(status.st_mode) && status.st_size > 0) {
    // The size of a regular file only: anything else (a pipe, a device) reads as nothing, as a
    // seek to its end measured it before.
    if (static_cast<uint64_t>(status.st_size) > std::numeric_limits<std::size_t>::max() / 2) {
      contents.tooLarge = true;
    } else {
      const auto byteCount = static_cast<std::size_t>(status.st_size);
      try {
        PrefaultedBytes bytes(byteCount);
        errno = 0;
        if (ReadBytes(descriptor, bytes.get(), byteCount)) {
          contents.bytes = std::move(bytes);
          contents.size = static_cast<uint64_t>(byteCount);
        } else {
          contents.error = errno != 0 ? errno : EIO;
        }
      } catch (const std::bad_alloc&) {
        contents.tooLarge = true;
      }
    }
  }
  close(descriptor);
  return contents;
}
