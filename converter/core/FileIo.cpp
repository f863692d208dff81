#include "core/FileIo.h"

#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <limits>
#include <new>
#include <vector>

std::string FormatMessage(const char* format, ...) {
  // Most texts are short: try a fixed working buffer first, and format again into a buffer
  // of the exact size when the result does not fit.
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  va_list retry;
  va_copy(retry, arguments);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);

  std::string result;
  if (length < 0) {
    va_end(retry);
    return result;
  }
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    result.assign(buffer, static_cast<std::size_t>(length));
  } else {
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, retry);
    result.assign(large.data(), static_cast<std::size_t>(length));
  }
  va_end(retry);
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

bool CloseFile(std::FILE* file) {
  return std::fclose(file) == 0;
}

namespace {

// The file's size from a seek to its end and back; -1 when the size cannot be found.
// off_t is 64 bits here, so files past 2 GiB are measured correctly.
int64_t MeasureFile(std::FILE* file) {
  if (fseeko(file, 0, SEEK_END) != 0) {
    return -1;
  }
  const off_t end = ftello(file);
  if (end < 0 || fseeko(file, 0, SEEK_SET) != 0) {
    return -1;
  }
  return static_cast<int64_t>(end);
}

}  // namespace

FileContents ReadWholeFile(const std::string& path) {
  FileContents contents;
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    contents.error = EISDIR;  // a folder opens for reading here, and reads as nothing
    return contents;
  }
  errno = 0;
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) {
    contents.error = errno != 0 ? errno : EIO;
    return contents;
  }
  const int64_t size = MeasureFile(file);
  if (size > 0) {
    if (static_cast<uint64_t>(size) > std::numeric_limits<std::size_t>::max() / 2) {
      contents.tooLarge = true;
    } else {
      const auto byteCount = static_cast<std::size_t>(size);
      std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[byteCount]);
      if (bytes == nullptr) {
        contents.tooLarge = true;
      } else if (std::fread(bytes.get(), 1, byteCount, file) == byteCount) {
        contents.bytes = std::move(bytes);
        contents.size = static_cast<uint64_t>(size);
      } else {
        contents.error = errno != 0 ? errno : EIO;
      }
    }
  } else if (size < 0) {
    contents.error = errno != 0 ? errno : EIO;
  }
  std::fclose(file);
  return contents;
}
