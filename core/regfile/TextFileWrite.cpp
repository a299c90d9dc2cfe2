#include "core/regfile/TextFileWrite.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "core/errors/ConfigError.h"
#include "core/errors/SystemReason.h"
#include "core/text/FilePath.h"

#ifdef _WIN32
#include <windows.h>

#include <io.h>
#else
#include <unistd.h>
#endif

namespace ostrel {

namespace {

namespace fs = std::filesystem;

// An open file that is closed exactly once: by Close(), which reports a failure to write out
// what was buffered, or else by the destructor.
class OpenFile {
 public:
  explicit OpenFile(const fs::path& path) {
#ifdef _WIN32
    file_ = _wfopen(path.c_str(), L"wb");
#else
    file_ = std::fopen(path.c_str(), "wb");
#endif
  }
  ~OpenFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }

  bool Write(std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  }

  // Writes out what is buffered, makes it durable and closes; false when any of it failed.
  bool Close() {
    bool ok = std::fflush(file_) == 0;
#ifdef _WIN32
    ok = ok && _commit(_fileno(file_)) == 0;
#else
    ok = ok && fsync(fileno(file_)) == 0;
#endif
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
  }

 private:
  std::FILE* file_ = nullptr;
};

// The file that the new content replaces: a symbolic link stays and its target is replaced.
fs::path ReplacedFile(const fs::path& path) {
  std::error_code error;
  if (fs::is_symlink(path, error)) {
    fs::path target = fs::canonical(path, error);
    if (!error) return target;
  }
  return path;
}

// Whether `file` may be written: it may when it does not exist yet. A file that may not be
// written is not replaced, as opening it for writing would not replace it either.
bool MayWrite(const fs::path& file) {
#ifdef _WIN32
  const bool writable = _waccess(file.c_str(), 2) == 0;
#else
  const bool writable = access(file.c_str(), W_OK) == 0;
#endif
  return writable || errno == ENOENT;
}

// A name beside `target` that no file has yet.
fs::path TemporaryBeside(const fs::path& target) {
  std::random_device seed;
  std::mt19937_64 generator((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  const fs::path name = target.filename();
  for (;;) {
    fs::path candidate = target;
    fs::path leaf(".");
    leaf += name.native();  // as it is: a name of any characters
    leaf += "." + std::to_string(generator() % 1000000007) + ".tmp";
    candidate.replace_filename(leaf);
    std::error_code error;
    if (!fs::exists(candidate, error) && !error) return candidate;
    if (error) return candidate;  // the folder cannot be examined; creating the file will fail
  }
}

// Removes the temporary file on every path that does not rename it into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const fs::path& Path() const { return path_; }
  void Kept() { path_.clear(); }

 private:
  fs::path path_;
};

// Error codes for the failures found before the system is asked: what it would say itself.
#ifdef _WIN32
constexpr unsigned long kNoFileName = ERROR_PATH_NOT_FOUND;
constexpr unsigned long kIsFolder = ERROR_ACCESS_DENIED;
#else
constexpr unsigned long kNoFileName = ENOENT;
constexpr unsigned long kIsFolder = EISDIR;
#endif

}  // namespace

void WriteTextFileLines(const std::string& path, const StringList& lines) {
  std::string text;
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (const std::string& line : lines) text.append(line).append("\r\n");
  WriteFileBytes(path, text);
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  const auto cannotCreate = [&path](const std::string& reason) {
    return FileError("Cannot create file " + path, reason);
  };
  const auto writeFailed = [](const std::string& reason) {
    return FileError("Stream write error", reason);
  };
  if (path.empty()) throw cannotCreate(SystemReason(kNoFileName));
  const fs::path target = ReplacedFile(FilePath(path));
  std::error_code error;
  if (fs::is_directory(target, error)) throw cannotCreate(SystemReason(kIsFolder));
  ClearLastReason();
  if (!MayWrite(target)) throw cannotCreate(LastSystemReason());

  TemporaryFile temporary(TemporaryBeside(target));
  {
    ClearLastReason();
    OpenFile file(temporary.Path());
    if (!file.IsOpen()) throw cannotCreate(LastSystemReason());
    ClearLastReason();
    if (!file.Write(bytes) || !file.Close()) throw writeFailed(LastSystemReason());
  }

  // The new file keeps the permissions of the one it replaces.
  const fs::file_status old = fs::status(target, error);
  if (!error && fs::exists(old)) {
    fs::permissions(temporary.Path(), old.permissions(), fs::perm_options::replace, error);
  }
  fs::rename(temporary.Path(), target, error);
  if (error) throw cannotCreate(SystemReason(error));
  temporary.Kept();
}

}  // namespace ostrel
