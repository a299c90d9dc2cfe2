#include "core/config/ImportSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/errors/ConfigError.h"
#include "core/errors/SystemReason.h"
#include "core/regfile/RegFileHeader.h"
#include "core/text/FilePath.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ostrel {

namespace {

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
  throw FileError("Cannot open file " + path + "\r" + reason);
}

constexpr const char* kReadFailed = "Stream read error";
constexpr const char* kNotRegularFile = "It is not a regular file";

// A regular file open for reading, closed exactly once when this object goes away. Anything
// else (a folder, a FIFO, a device) is refused before a byte of it is read, and opening it does
// not wait for a writer.
class InputFile {
 public:
  explicit InputFile(const std::string& file) {
    const std::filesystem::path path = FilePath(file);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
#ifndef _WIN32
    // On Windows opening the file, below, gives the system's own reason.
    if (error) CannotOpen(file, SystemReason(error));
#endif
    if (std::filesystem::is_directory(status)) CannotOpen(file, "It is a folder");
#ifdef _WIN32
    ClearLastReason();
    file_ = _wfopen(path.c_str(), L"rb");
    if (file_ == nullptr) CannotOpen(file, LastSystemReason());
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)))) != FILE_TYPE_DISK) {
      std::fclose(file_);
      CannotOpen(file, kNotRegularFile);
    }
#else
    // Without O_NONBLOCK a FIFO would wait for a writer here.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) CannotOpen(file, SystemReason(static_cast<unsigned long>(errno)));
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd_);
      CannotOpen(file, kNotRegularFile);
    }
#endif
  }
  ~InputFile() {
#ifdef _WIN32
    std::fclose(file_);
#else
    ::close(fd_);
#endif
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to `size` bytes; 0 at the end of the file. Throws FileError when reading fails.
  std::size_t Read(char* buffer, std::size_t size) {
#ifdef _WIN32
    const std::size_t got = std::fread(buffer, 1, size, file_);
    if (got == 0 && std::ferror(file_) != 0) throw FileError(kReadFailed);
    return got;
#else
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw FileError(kReadFailed);
    }
#endif
  }

 private:
#ifdef _WIN32
  std::FILE* file_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// Reads the file through `read` into `sink`, once its start has shown it to be a registration
// file; else throws FileError naming it as `shownName`.
void ReadRegistrationFile(const ReadFileBytes& read, const std::string& shownName,
                          RegFileSink& sink) {
  std::string start(kRegFileHeaderBytes, '\0');
  std::size_t got = 0;
  while (got < start.size()) {
    const std::size_t more = read(start.data() + got, start.size() - got);
    if (more == 0) break;
    got += more;
  }
  start.resize(got);
  if (!BeginsWithRegFileHeader(start)) {
    throw FileError(shownName +
                    " is not a registration file: it does not begin with \"REGEDIT4\" or "
                    "\"Windows Registry Editor Version 5.00\"");
  }
  std::size_t handed = 0;
  ReadRegFile(
      [&](char* buffer, std::size_t size) {
        if (handed == start.size()) return read(buffer, size);
        const std::size_t count = std::min(size, start.size() - handed);
        std::memcpy(buffer, start.data() + handed, count);
        handed += count;
        return count;
      },
      sink);
}

}  // namespace

void ReadImportSource(const std::string& file, std::istream& in, RegFileSink& sink) {
  if (file == "-") {
    ReadRegistrationFile(
        [&in](char* buffer, std::size_t size) {
          in.read(buffer, static_cast<std::streamsize>(size));
          if (in.bad()) throw FileError(kReadFailed);
          return static_cast<std::size_t>(in.gcount());
        },
        "Standard input", sink);
    return;
  }
  InputFile input(file);
  ReadRegistrationFile(
      [&input](char* buffer, std::size_t size) { return input.Read(buffer, size); }, file, sink);
}

}  // namespace ostrel
