/*
 * Feeds a registration file to ReadRegFile, from the given stream when the name is "-" and
 * otherwise from a file opened here. Both ways hand over a callback that fills a buffer and
 * returns the number of bytes it got. That count is short at the end of the input and after a
 * failed read alike, so the error state is asked once the reader returns.
 */
#include "cli/ImportSource.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/errors/ConfigError.h"

namespace ostrel::cli {

namespace {

// An open file, closed exactly once when this object goes away.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& path) {
#ifdef _WIN32
    file_ = _wfopen(path.c_str(), L"rb");
#else
    file_ = std::fopen(path.c_str(), "rb");
#endif
  }
  ~InputFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::FILE* Get() const { return file_; }

 private:
  std::FILE* file_ = nullptr;
};

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
  throw FileError("Cannot open file " + path + "\r" + reason);
}

constexpr const char* kReadFailed = "Stream read error";

}  // namespace

void ReadImportSource(const std::string& file, std::istream& in, RegFileSink& sink) {
  if (file == "-") {
    ReadRegFile(
        [&in](char* buffer, std::size_t size) {
          in.read(buffer, static_cast<std::streamsize>(size));
          return static_cast<std::size_t>(in.gcount());
        },
        sink);
    // Reaching the end sets eofbit and failbit, so only badbit tells of a failed read.
    if (in.bad()) throw FileError(kReadFailed);
    return;
  }

  const std::filesystem::path path(file);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) CannotOpen(file, error.message());
  // On Linux, fopen opens a folder for reading and only the reads fail, so a folder is turned away
  // before the open.
  if (std::filesystem::is_directory(status)) CannotOpen(file, "It is a folder");
  const InputFile input(path);
  if (input.Get() == nullptr) CannotOpen(file, std::generic_category().message(errno));
  ReadRegFile(
      [&input](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, input.Get()); },
      sink);
  if (std::ferror(input.Get()) != 0) throw FileError(kReadFailed);
}

}  // namespace ostrel::cli
