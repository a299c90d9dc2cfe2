#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "core/registry/RegistryAccessor.h"
#include "core/registry/win/KeyHandle.h"
#include "core/registry/win/RegistryWriteMutex.h"

namespace ostrel::win {

// One operation's access to the Windows registry below `root`\`baseKeyPath`, over the registry
// functions: RegOpenKeyExW, RegCreateKeyExW, RegQueryInfoKeyW, RegEnumValueW, RegEnumKeyExW,
// RegQueryValueExW, RegSetValueExW, RegDeleteValueW, RegDeleteKeyW, RegRenameKey and
// RegCloseKey. The current key and every key opened on the way are closed on every path exactly
// once. Every call is a round trip to the registry, so values are written through the last
// written key's handle, kept open for the next value, and read with their data in one
// RegEnumValueW each.
//
// Names, paths and the data of the string types (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) are the
// program's UTF-8 text here and UTF-16 in the registry (WideText.h converts exactly both ways);
// the data of every other type is passed as it is.
class WinRegistryAccessor : public RegistryAccessor {
 public:
  // `writeLock`, when given, is held for as long as this accessor lives.
  WinRegistryAccessor(HKEY root, std::string baseKeyPath, AccessMode mode,
                      std::unique_ptr<RegistryWriteMutex> writeLock = nullptr);

  bool OpenKeyReadOnly(std::string_view path) override;
  bool OpenKey(std::string_view path) override;
  std::vector<std::string> GetValueNames() override;
  std::optional<ValueInfo> GetDataInfo(std::string_view name) override;
  std::string ReadData(std::string_view name) override;
  void ReadValues(const ValueTypeFilter& wanted, const ValueVisitor& visit,
                  std::vector<std::string>& unread) override;
  bool CreateKey(std::string_view path) override;
  void WriteString(std::string_view path, std::string_view name, std::string_view value) override;
  void WriteData(std::string_view name, std::uint32_t type, std::string_view data) override;
  bool DeleteValue(std::string_view path, std::string_view name) override;
  bool DeleteKey(std::string_view path) override;
  bool RenameKey(std::string_view path, std::string_view newName) override;
  // Opens the key, or the nearest one above it that exists, with all access, as a change does.
  void CheckKeyWritable(std::string_view path) override;
  void CloseKey() override;
  void Commit() override;

 private:
  // The path as the registry functions take it: below the base key, without the leading
  // backslash.
  std::string FullPath(std::string_view path) const;
  bool OpenCurrent(std::string_view path, REGSAM access);
  // The full path of the key `path` names, as its parent's path and its own name; nullopt for
  // the root itself, a name with a zero byte, or an accessor that only reads.
  struct ParentAndLeaf {
    std::string parent;
    std::string leaf;
  };
  std::optional<ParentAndLeaf> Split(std::string_view path) const;
  // The key `path` for writing, created when missing; the handle stays open for the next write.
  // Nothing when it cannot be had, and `result` then says why.
  HKEY WritableKey(std::string_view path, LONG& result);

  std::unique_ptr<RegistryWriteMutex> writeLock_;  // goes last, after every key is closed
  HKEY root_;
  std::string baseKeyPath_;
  AccessMode mode_;
  KeyHandle current_;
  std::string writtenPath_;  // as passed in, of the key writtenKey_ holds
  KeyHandle writtenKey_;
};

}  // namespace ostrel::win
