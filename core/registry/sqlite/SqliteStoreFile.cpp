#include "core/registry/sqlite/SqliteStoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "core/errors/ConfigError.h"

namespace ostrel {

namespace {

constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // followed by one zero byte

std::uint32_t BigEndian(const std::array<unsigned char, kHeaderSize>& header, std::size_t at,
                        std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value = (value << 8) | header[at + i];
  return value;
}

[[noreturn]] void NotAStore(const std::filesystem::path& file, const std::string& why) {
  throw UnusableStoreError(file, why);
}

// Who may change the machine's registry, as the package sets it up.
constexpr const char* kRightsHint = "saving needs membership of the group ostrel-admin, or root";

// The text of a failed file operation's `error`; missing rights also say what would give them.
std::string ErrnoText(int error) {
  std::string text = std::generic_category().message(error);
  if (error == EACCES || error == EPERM) {
    text += "; ";
    text += kRightsHint;
  }
  return text;
}

void MakeFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) {
      throw RegistryError("Cannot create the registry folder " + folder.string() +
                          ": a file of that name exists");
    }
    return;
  }
  MakeFolder(folder.parent_path() == folder ? std::filesystem::path() : folder.parent_path());
  if (::mkdir(folder.c_str(), 0755) != 0) {
    const int error = errno;
    if (error == EEXIST) return;
    throw RegistryError("Cannot create the registry folder " + folder.string() + ": " +
                        ErrnoText(error));
  }
  // mkdir applies the umask; the folder must be readable by everyone.
  if (::chmod(folder.c_str(), 0755) != 0) {
    throw RegistryError("Cannot set the mode of the registry folder " + folder.string() + ": " +
                        ErrnoText(errno));
  }
}

}  // namespace

RegistryError UnusableStoreError(const std::filesystem::path& file, const std::string& why) {
  return RegistryError("The registry file " + file.string() + " is not a usable registry store: " +
                       why);
}

RegistryError StoreNotWritableError(const std::filesystem::path& file) {
  // The file itself, else the log files beside it, which every writer must change too.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::path part = file;
    part += suffix;
    if (::access(part.c_str(), W_OK) == 0) continue;
    const int error = errno;
    if (error != ENOENT) {
      return RegistryError("Cannot write the registry file " + part.string() + ": " +
                           ErrnoText(error));
    }
  }
  return RegistryError("Cannot write the registry file " + file.string() + ": " +
                       ErrnoText(EACCES));
}

void CheckStoreFileHeader(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) NotAStore(file, error.message());
  if (size == 0) return;
  if (size < kHeaderSize) NotAStore(file, "the file is too short");

  std::array<unsigned char, kHeaderSize> header{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header.data()), kHeaderSize)) {
    NotAStore(file, "its header cannot be read");
  }
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    NotAStore(file, "it is not an SQLite database");
  }
  std::uint32_t pageSize = BigEndian(header, 16, 2);
  if (pageSize == 1) pageSize = 65536;
  const std::uint32_t changeCounter = BigEndian(header, 24, 4);
  const std::uint32_t pageCount = BigEndian(header, 28, 4);
  const std::uint32_t validFor = BigEndian(header, 92, 4);
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
    NotAStore(file, "its header is damaged");
  }
  // The page count in the header is to be trusted only when it was written by the same change
  // as the header's change counter. A write-ahead log with frames may hold pages the main file
  // has not received yet; SQLite checks the rest then.
  std::filesystem::path wal = file;
  wal += "-wal";
  const std::uintmax_t walSize = std::filesystem::file_size(wal, error);
  const bool walHasFrames = !error && walSize > 0;
  if (validFor == changeCounter && !walHasFrames &&
      static_cast<std::uintmax_t>(pageCount) * pageSize > size) {
    NotAStore(file, "the file is truncated");
  }
}

void CreateStoreFile(const std::filesystem::path& file, StoreFolders folders) {
  const std::filesystem::path folder = file.parent_path();
  if (folders == StoreFolders::Make) {
    MakeFolder(folder);
  } else if (struct stat info {}; !folder.empty() && ::stat(folder.c_str(), &info) != 0) {
    const int error = errno;
    throw RegistryError("Cannot create the registry file " + file.string() + ": " +
                        (error == ENOENT ? "its folder " + folder.string() + " does not exist"
                                         : ErrnoText(error)));
  }
  struct stat folderInfo {};
  const bool groupWrites =
      ::stat(folder.empty() ? "." : folder.c_str(), &folderInfo) == 0 &&
      (folderInfo.st_mode & S_IWGRP) != 0;
  const mode_t mode = groupWrites ? 0664 : 0644;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    const int error = errno;
    if (error == EEXIST) return;
    throw RegistryError("Cannot create the registry file " + file.string() + ": " +
                        ErrnoText(error));
  }
  // open() applies the umask; the product must be able to read the file.
  const bool modeSet = ::fchmod(fd, mode) == 0;
  const int error = errno;
  ::close(fd);
  if (!modeSet) {
    throw RegistryError("Cannot set the mode of the registry file " + file.string() + ": " +
                        ErrnoText(error));
  }
}

}  // namespace ostrel
