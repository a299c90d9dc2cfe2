#include "core/registry/sqlite/SqliteStoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "core/errors/ConfigError.h"
#include "core/registry/sqlite/FileDescriptor.h"
#include "core/registry/sqlite/SqliteStoreRenewal.h"

namespace ostrel {

namespace {

constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // followed by one zero byte

std::uint32_t BigEndian(const unsigned char* header, std::size_t at, std::size_t bytes) {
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
  if (error == ENOSPC || error == EDQUOT) return "the disk is full";
  std::string text = std::generic_category().message(error);
  if (error == EACCES || error == EPERM) {
    text += "; ";
    text += kRightsHint;
  }
  return text;
}

// The size of `path`, or -1 when it does not exist; never follows a link.
long long SizeOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return -1;
  return static_cast<long long>(info.st_size);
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
    throw RegistryError(FileFailureText("create the registry folder", folder, error));
  }
  // mkdir applies the umask; the folder must be readable by everyone.
  if (::chmod(folder.c_str(), 0755) != 0) {
    throw RegistryError(FileFailureText("set the mode of the registry folder", folder, errno));
  }
}

}  // namespace

std::filesystem::path StoreSideFile(const std::filesystem::path& file, const char* suffix) {
  std::filesystem::path side = file;
  side += suffix;
  return side;
}

std::string FileFailureText(const std::string& doing, const std::filesystem::path& path,
                            int error) {
  return "Cannot " + doing + " " + path.string() + ": " + ErrnoText(error);
}

UnusableStoreFailure UnusableStoreError(const std::filesystem::path& file, const std::string& why) {
  return UnusableStoreFailure("The registry file " + file.string() +
                              " is not a usable registry store: " + why);
}

RegistryError NewerStoreError(const std::filesystem::path& file, long long version) {
  return RegistryError("The registry file " + file.string() + " has the newer schema version " +
                       std::to_string(version) +
                       " of a later version of the program; it is left as it is");
}

RegistryError StoreNotWritableError(const std::filesystem::path& file) {
  // The file itself, then its journal, which every writer writes; a missing journal must be
  // made in the folder, which only root may write in the machine's layout.
  const std::filesystem::path journal = StoreSideFile(file, "-journal");
  if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT) {
    return RegistryError(FileFailureText("write the registry file", file, errno));
  }
  if (::access(journal.c_str(), W_OK) != 0) {
    const int error = errno;
    if (error != ENOENT) {
      return RegistryError(FileFailureText("write the registry's journal", journal, error));
    }
    const std::filesystem::path folder = file.parent_path();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
      return RegistryError("Cannot make the registry's journal " + journal.string() + ": " +
                           std::generic_category().message(errno) + "; root makes it with " +
                           kMakeStoreCommand);
    }
  }
  return RegistryError(FileFailureText("write the registry file", file, EACCES));
}

std::filesystem::path ResolveStoreFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code error;
  const std::filesystem::path resolved =
      std::filesystem::canonical(folder.empty() ? std::filesystem::path(".") : folder, error);
  if (error || !file.has_filename()) return file;
  return resolved / file.filename();
}

void CheckStoreFiles(const std::filesystem::path& file) {
  const uid_t self = ::geteuid();
  auto check = [self](const std::filesystem::path& path, const std::string& what) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return;
    const std::string named = "The " + what + " " + path.string();
    if (S_ISLNK(info.st_mode)) {
      throw RegistryError(named + " is a symbolic link; it is refused, and nothing is written " +
                          "through it");
    }
    if (!S_ISREG(info.st_mode)) {
      throw RegistryError(named + " is not a plain file; it is refused, and nothing is written " +
                          "to it");
    }
    // Another name for the same file may lie anywhere; whatever is written here would be
    // written there.
    if (info.st_nlink != 1) {
      throw RegistryError(named + " has " + std::to_string(info.st_nlink) + " hard links; it " +
                          "is refused, and nothing is written to it; root makes the store anew " +
                          "with " + kMakeStoreCommand);
    }
    // A file of another user stays theirs whatever the group's membership says later.
    if (info.st_uid != 0 && info.st_uid != self) {
      throw RegistryError(named + " belongs to the user " + std::to_string(info.st_uid) +
                          ", not to root or to you; it is refused, and nothing is read from it; " +
                          "root makes the store anew with " + kMakeStoreCommand);
    }
  };
  check(file, "registry file");
  for (const char* suffix : kStoreSideFileSuffixes) {
    check(StoreSideFile(file, suffix),
          std::string(suffix) == "-journal" ? "registry's journal" : "registry's side file");
  }
}

void CheckStoreFileHeader(const std::filesystem::path& file, sqlite3_file* handle) {
  sqlite3_int64 fileSize = 0;
  if (handle == nullptr || handle->pMethods == nullptr ||
      handle->pMethods->xFileSize(handle, &fileSize) != SQLITE_OK) {
    NotAStore(file, "its size cannot be read");
  }
  const auto size = static_cast<std::uintmax_t>(fileSize);
  if (size == 0) return;
  if (size < kHeaderSize) NotAStore(file, "the file is too short");

  std::array<unsigned char, kHeaderSize> header{};
  if (handle->pMethods->xRead(handle, header.data(), kHeaderSize, 0) != SQLITE_OK) {
    NotAStore(file, "its header cannot be read");
  }
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    NotAStore(file, "it is not an SQLite database");
  }
  std::uint32_t pageSize = BigEndian(header.data(), 16, 2);
  if (pageSize == 1) pageSize = 65536;
  const std::uint32_t changeCounter = BigEndian(header.data(), 24, 4);
  const std::uint32_t pageCount = BigEndian(header.data(), 28, 4);
  const std::uint32_t validFor = BigEndian(header.data(), 92, 4);
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
    NotAStore(file, "its header is damaged");
  }
  // The page count in the header is to be trusted only when it was written by the same change
  // as the header's change counter. A journal left by an interrupted change, or a write-ahead
  // log with frames, may account for a difference; SQLite checks the rest then.
  const bool sideFileExplains =
      SizeOf(StoreSideFile(file, "-journal")) > 0 || SizeOf(StoreSideFile(file, "-wal")) > 0;
  if (validFor == changeCounter && !sideFileExplains &&
      static_cast<std::uintmax_t>(pageCount) * pageSize > size) {
    NotAStore(file, "the file is truncated");
  }
}

unsigned long StoreChangeCounter(sqlite3_file* handle) {
  unsigned char counter[4] = {};
  if (handle == nullptr || handle->pMethods == nullptr ||
      handle->pMethods->xRead(handle, counter, sizeof counter, 24) != SQLITE_OK) {
    return 0;
  }
  return BigEndian(counter, 0, 4);
}

bool CreateEmptyFile(const std::filesystem::path& path, gid_t gid, mode_t mode, const char* what) {
  // O_EXCL: never through a link, never over another's file.
  const FileDescriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.Get() < 0) {
    const int error = errno;
    if (error == EEXIST) return false;
    throw RegistryError(FileFailureText(std::string("create ") + what, path, error));
  }
  // Owner and mode through the file opened, so that no other file can be slipped in between;
  // open() applies the umask, and the product must be able to read the file.
  if (::fchown(fd.Get(), ::geteuid(), gid) != 0 || ::fchmod(fd.Get(), mode) != 0) {
    throw RegistryError(
        FileFailureText(std::string("set the owner and mode of ") + what, path, errno));
  }
  return true;
}

void CreateStoreFile(const std::filesystem::path& file, StoreFolders folders) {
  const std::filesystem::path folder = file.parent_path();
  if (folders == StoreFolders::Package) {
    if (::geteuid() == 0) {
      MakeStoreAnew(file, kAdministratorsGroup);
      return;
    }
    throw RegistryError("The registry file " + file.string() + " does not exist; root makes it " +
                        "with " + kMakeStoreCommand);
  }
  if (folders == StoreFolders::Make) {
    MakeFolder(folder);
  } else if (struct stat info{}; !folder.empty() && ::stat(folder.c_str(), &info) != 0) {
    const int error = errno;
    throw RegistryError(
        "Cannot create the registry file " + file.string() + ": " +
        (error == ENOENT ? "its folder " + folder.string() + " does not exist" : ErrnoText(error)));
  }
  struct stat folderInfo {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0) {
    throw RegistryError(FileFailureText("create the registry file", file, errno));
  }
  const bool shared = (folderInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  if (shared && folderInfo.st_uid != ::geteuid()) {
    struct stat fileInfo {};
    if (::lstat(file.c_str(), &fileInfo) == 0) return;
    throw RegistryError("The registry file " + file.string() +
                        " does not exist; in a folder that others may write, only its owner "
                        "makes it (" +
                        kMakeStoreCommand + ", run by root)");
  }
  // The administrators' layout: a folder of root's that only root may write.
  if (folderInfo.st_uid == 0 && ::geteuid() != 0 &&
      ::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
    throw RegistryError("The registry file " + file.string() + " does not exist; root makes it " +
                        "with " + kMakeStoreCommand);
  }
  const mode_t mode = (folderInfo.st_mode & S_IWGRP) != 0 ? 0664 : 0644;
  // The files take the group that the system gives them (the folder's, with setgid).
  const auto gid = static_cast<gid_t>(-1);
  if (!CreateEmptyFile(file, gid, mode, "the registry file")) return;
  // The journal beside it, kept from now on, so that no save needs to make or remove a file.
  CreateEmptyFile(StoreSideFile(file, "-journal"), gid, mode, "the registry's journal");
}

}  // namespace ostrel
