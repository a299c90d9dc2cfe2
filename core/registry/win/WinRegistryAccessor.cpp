#include "core/registry/win/WinRegistryAccessor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"
#include "core/errors/QuotedInMessage.h"
#include "core/registry/RegistryKeyText.h"
#include "core/registry/win/KeyEnumeration.h"
#include "core/registry/win/KeyTreeDeletion.h"
#include "core/registry/win/RegistryReason.h"
#include "core/text/win/WideText.h"

namespace ostrel::win {

namespace {

// Every key is reached in the 32-bit view, which is where a 32-bit build keeps its settings.
constexpr REGSAM kView = KEY_WOW64_32KEY;

std::string_view WithoutLeadingBackslash(std::string_view path) {
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  return path;
}

// A zero byte would silently cut a name or path short at the registry functions, so that they
// reached another value or key than the one asked for.
bool HasZeroByte(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The failure texts, then a CR and the system's reason for the registry's result `code`.
[[noreturn]] void ThrowSetDataFailed(std::string_view name, LONG code) {
  throw RegistryError(
      WithReason("Failed to set data for '" + QuotedInMessage(name) + "'", RegistryReason(code)));
}

[[noreturn]] void ThrowCreateKeyFailed(std::string_view path, LONG code) {
  throw RegistryError(
      WithReason("Failed to create key " + std::string(path), RegistryReason(code)));
}

[[noreturn]] void ThrowValuesNotListed(LONG code) {
  throw RegistryError(
      WithReason("Failed to list the values of a registry key", RegistryReason(code)));
}

[[noreturn]] void ThrowGetDataFailed(std::string_view name) {
  throw RegistryError("Failed to get data for '" + QuotedInMessage(name) + "'");
}

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The registry's UTF-16 data of a string type as the program's text: every unit kept, a lone
// last byte (no unit) dropped.
void AppendTextOfWideData(std::string& out, const char* bytes, std::size_t size) {
  std::wstring units(size / 2, L'\0');
  if (!units.empty()) std::memcpy(units.data(), bytes, units.size() * sizeof(wchar_t));
  AppendUtf8FromWide(out, units);
}

// `data` as the registry keeps a value of `type`: the string types in UTF-16.
std::string RegistryData(DWORD type, std::string_view data) {
  if (!IsStringType(type)) return std::string(data);
  const std::wstring units = WideFromUtf8(data);
  std::string bytes(units.size() * sizeof(wchar_t), '\0');
  if (!units.empty()) std::memcpy(bytes.data(), units.data(), bytes.size());
  return bytes;
}

LONG SetValue(HKEY key, std::string_view name, DWORD type, std::string_view data) {
  if (HasZeroByte(name)) return ERROR_INVALID_PARAMETER;
  const std::string stored = RegistryData(type, data);
  if (stored.size() > (std::numeric_limits<DWORD>::max)()) return ERROR_INVALID_PARAMETER;
  const std::wstring wideName = WideFromUtf8(name);
  return ::RegSetValueExW(key, wideName.c_str(), 0, type,
                          reinterpret_cast<const BYTE*>(stored.data()),
                          static_cast<DWORD>(stored.size()));
}

// The type and the data, as the registry keeps them, of the value `name` of `key`; false when it
// cannot be read. Most values fit a small buffer, which saves asking for the size first; a
// larger value (or one that grows meanwhile) says how much it needs and is read again.
bool QueryValue(HKEY key, std::string_view name, DWORD& type, std::string& data) {
  const std::wstring wideName = WideFromUtf8(name);
  data.assign(256, '\0');
  for (int attempt = 0; attempt < 8; ++attempt) {
    DWORD size = static_cast<DWORD>(data.size());
    const LONG result = ::RegQueryValueExW(key, wideName.c_str(), nullptr, &type,
                                           reinterpret_cast<BYTE*>(data.data()), &size);
    if (result == ERROR_SUCCESS) {
      data.resize(size);
      return true;
    }
    if (result != ERROR_MORE_DATA) return false;
    data.assign(size > data.size() ? size : data.size() * 2, '\0');
  }
  return false;
}

// The program's form of data read from the registry.
std::string ProgramData(DWORD type, std::string raw) {
  if (!IsStringType(type)) return raw;
  std::string text;
  AppendTextOfWideData(text, raw.data(), raw.size());
  return text;
}

}  // namespace

WinRegistryAccessor::WinRegistryAccessor(HKEY root, std::string baseKeyPath, AccessMode mode,
                                         std::unique_ptr<RegistryWriteMutex> writeLock)
    : writeLock_(std::move(writeLock)),
      root_(root),
      baseKeyPath_(std::move(baseKeyPath)),
      mode_(mode) {}

std::string WinRegistryAccessor::FullPath(std::string_view path) const {
  const std::string_view relative = WithoutLeadingBackslash(path);
  if (baseKeyPath_.empty()) return std::string(relative);
  if (relative.empty()) return baseKeyPath_;
  std::string full = baseKeyPath_;
  full.append("\\").append(relative);
  return full;
}

bool WinRegistryAccessor::OpenCurrent(std::string_view path, REGSAM access) {
  if (HasZeroByte(path)) return false;
  KeyHandle key;
  if (key.Open(root_, FullPath(path), access | kView) != ERROR_SUCCESS) return false;
  current_ = std::move(key);
  return true;
}

bool WinRegistryAccessor::OpenKeyReadOnly(std::string_view path) {
  return OpenCurrent(path, KEY_READ);
}

bool WinRegistryAccessor::OpenKey(std::string_view path) {
  return OpenCurrent(path, mode_ == AccessMode::Write ? KEY_ALL_ACCESS : KEY_READ);
}

std::vector<std::string> WinRegistryAccessor::GetValueNames() {
  if (!current_) ThrowValuesNotListed(ERROR_INVALID_HANDLE);
  return ValueNames(current_.Get());
}

std::optional<ValueInfo> WinRegistryAccessor::GetDataInfo(std::string_view name) {
  if (!current_ || HasZeroByte(name)) return std::nullopt;
  const std::wstring wideName = WideFromUtf8(name);
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExW(current_.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (IsStringType(type)) {
    // The size of the program's form, which only the data themselves tell.
    std::string raw;
    if (!QueryValue(current_.Get(), name, type, raw)) return std::nullopt;
    return ValueInfo{type, static_cast<std::uint32_t>(ProgramData(type, std::move(raw)).size())};
  }
  return ValueInfo{type, size};
}

std::string WinRegistryAccessor::ReadData(std::string_view name) {
  if (!current_ || HasZeroByte(name)) ThrowGetDataFailed(name);
  DWORD type = 0;
  std::string raw;
  if (!QueryValue(current_.Get(), name, type, raw)) ThrowGetDataFailed(name);
  return ProgramData(type, std::move(raw));
}

void WinRegistryAccessor::ReadValues(const ValueTypeFilter& wanted, const ValueVisitor& visit,
                                     std::vector<std::string>& unread) {
  unread.clear();
  if (!current_) ThrowValuesNotListed(ERROR_INVALID_HANDLE);
  DWORD values = 0;
  DWORD longestName = 0;
  DWORD longestData = 0;
  if (const LONG result =
          ::RegQueryInfoKeyW(current_.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &values, &longestName, &longestData, nullptr, nullptr);
      result != ERROR_SUCCESS) {
    ThrowValuesNotListed(result);
  }
  // Values may grow meanwhile: a buffer that is too small grows, and the value is read again.
  // The program's forms of each name and string data are made in buffers kept from value to
  // value.
  constexpr DWORD kFirstDataBuffer = 1 << 16;
  std::wstring name(static_cast<std::size_t>(longestName) + 1, L'\0');
  std::string data((std::min)(longestData, kFirstDataBuffer) + 2, '\0');
  std::string nameText;
  std::string dataText;
  for (DWORD index = 0; index < values; ++index) {
    for (int attempt = 0;; ++attempt) {
      DWORD nameLength = static_cast<DWORD>(name.size());
      DWORD dataSize = static_cast<DWORD>(data.size());
      DWORD type = 0;
      const LONG result = ::RegEnumValueW(current_.Get(), index, name.data(), &nameLength, nullptr,
                                          &type, reinterpret_cast<BYTE*>(data.data()), &dataSize);
      if (result == ERROR_SUCCESS) {
        if (wanted(type)) {
          nameText.clear();
          AppendUtf8FromWide(nameText, std::wstring_view(name.data(), nameLength));
          std::string_view programData(data.data(), dataSize);
          if (IsStringType(type)) {
            dataText.clear();
            AppendTextOfWideData(dataText, data.data(), dataSize);
            programData = dataText;
          }
          visit(ValueView{nameText, type, programData});
        }
        break;
      }
      if (result == ERROR_NO_MORE_ITEMS) return;  // values went away meanwhile
      if (result != ERROR_MORE_DATA || attempt == 8 || name.size() > 0x100000) {
        ThrowValuesNotListed(result);
      }
      // Either the name or the data did not fit; the data's size is known when it was the data.
      if (dataSize > data.size()) {
        data.resize(dataSize);
      } else {
        name.resize(name.size() * 2);
        data.resize(data.size() * 2);
      }
    }
  }
}

HKEY WinRegistryAccessor::WritableKey(std::string_view path, LONG& result) {
  result = ERROR_SUCCESS;
  if (writtenKey_ && writtenPath_ == path) return writtenKey_.Get();
  writtenKey_.Reset();
  if (mode_ != AccessMode::Write) {
    result = ERROR_ACCESS_DENIED;  // a reading accessor changes nothing
  } else if (HasZeroByte(path)) {
    result = ERROR_INVALID_PARAMETER;
  } else {
    result = writtenKey_.Create(root_, FullPath(path), KEY_ALL_ACCESS | kView);
  }
  if (result != ERROR_SUCCESS) return nullptr;
  writtenPath_ = path;
  return writtenKey_.Get();
}

bool WinRegistryAccessor::CreateKey(std::string_view path) {
  // A reading accessor, or a path that no key can have: nothing the registry was asked.
  if (mode_ != AccessMode::Write || HasZeroByte(path)) return false;
  LONG result = ERROR_SUCCESS;
  if (WritableKey(path, result) == nullptr) {
    throw RegistryError(KeyNotText(path, "created", RegistryReason(result)));
  }
  return true;
}

void WinRegistryAccessor::WriteString(std::string_view path, std::string_view name,
                                      std::string_view value) {
  LONG result = ERROR_SUCCESS;
  HKEY key = WritableKey(path, result);
  if (key == nullptr) ThrowCreateKeyFailed(path, result);
  std::string data(value);
  data.push_back('\0');
  result = SetValue(key, name, REG_SZ, data);
  if (result == ERROR_KEY_DELETED) {
    // Another program deleted the key since it was opened: made again, as a first write would.
    writtenKey_.Reset();
    key = WritableKey(path, result);
    if (key == nullptr) ThrowCreateKeyFailed(path, result);
    result = SetValue(key, name, REG_SZ, data);
  }
  if (result != ERROR_SUCCESS) ThrowSetDataFailed(name, result);
}

void WinRegistryAccessor::WriteData(std::string_view name, std::uint32_t type,
                                    std::string_view data) {
  if (mode_ != AccessMode::Write) ThrowSetDataFailed(name, ERROR_ACCESS_DENIED);
  if (!current_) ThrowSetDataFailed(name, ERROR_INVALID_HANDLE);
  if (const LONG result = SetValue(current_.Get(), name, type, data); result != ERROR_SUCCESS) {
    ThrowSetDataFailed(name, result);
  }
}

bool WinRegistryAccessor::DeleteValue(std::string_view path, std::string_view name) {
  // No key or value has a name with a zero byte.
  if (HasZeroByte(path) || HasZeroByte(name)) return false;
  LONG result = ERROR_ACCESS_DENIED;  // a reading accessor changes nothing
  if (mode_ == AccessMode::Write) {
    KeyHandle key;
    result = key.Open(root_, FullPath(path), KEY_SET_VALUE | kView);
    if (result == ERROR_SUCCESS) result = ::RegDeleteValueW(key.Get(), WideFromUtf8(name).c_str());
  }
  if (result == ERROR_SUCCESS) return true;
  if (result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND) return false;
  throw RegistryError(
      WithReason("Failed to delete value '" + QuotedInMessage(name) + "'", RegistryReason(result)));
}

std::optional<WinRegistryAccessor::ParentAndLeaf> WinRegistryAccessor::Split(
    std::string_view path) const {
  if (mode_ != AccessMode::Write || HasZeroByte(path)) return std::nullopt;
  std::string_view relative = WithoutLeadingBackslash(path);
  while (!relative.empty() && relative.back() == '\\') relative.remove_suffix(1);
  // An empty path names the root itself: deleting or renaming it would take everything below it.
  if (relative.empty()) return std::nullopt;
  const std::string full = FullPath(relative);
  const std::size_t split = full.rfind('\\');
  if (split == std::string::npos) return ParentAndLeaf{std::string(), full};
  return ParentAndLeaf{full.substr(0, split), full.substr(split + 1)};
}

bool WinRegistryAccessor::DeleteKey(std::string_view path) {
  const std::optional<ParentAndLeaf> key = Split(path);
  if (!key) return false;
  KeyHandle parent;
  LONG result = parent.Open(root_, key->parent, KEY_READ | kView);
  if (result == ERROR_SUCCESS) {
    // The kept key may be the one deleted or lie below it.
    writtenKey_.Reset();
    result = DeleteKeyTree(parent.Get(), key->leaf, kView);
  }
  if (result == ERROR_SUCCESS) return true;
  if (result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND) return false;
  throw RegistryError(KeyNotText(path, "deleted", RegistryReason(result)));
}

bool WinRegistryAccessor::RenameKey(std::string_view path, std::string_view newName) {
  const std::optional<ParentAndLeaf> key = Split(path);
  if (!key || newName.empty() || HasZeroByte(newName) ||
      newName.find('\\') != std::string_view::npos) {
    return false;
  }
  KeyHandle parent;
  LONG result = parent.Open(root_, key->parent, KEY_WRITE | kView);
  if (result == ERROR_SUCCESS) {
    // A handle follows its key to the new name: the kept key may be the one renamed.
    writtenKey_.Reset();
    result = ::RegRenameKey(parent.Get(), WideFromUtf8(key->leaf).c_str(),
                            WideFromUtf8(newName).c_str());
  }
  if (result == ERROR_SUCCESS) return true;
  if (result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND) return false;
  throw RegistryError(KeyNotText(path, "moved aside", RegistryReason(result)));
}

void WinRegistryAccessor::CheckKeyWritable(std::string_view path) {
  CloseKey();
  if (HasZeroByte(path)) throw RegistryError(KeyNotText(path, "opened for writing"));
  if (mode_ != AccessMode::Write) {
    throw RegistryError(KeyNotText(path, "opened for writing", RegistryReason(ERROR_ACCESS_DENIED)));
  }
  std::string key = FullPath(path);
  while (key.ends_with('\\')) key.pop_back();
  for (;;) {
    KeyHandle handle;
    const LONG result = handle.Open(root_, key, KEY_ALL_ACCESS | kView);
    if (result == ERROR_SUCCESS) return;
    if (result != ERROR_FILE_NOT_FOUND && result != ERROR_PATH_NOT_FOUND) {
      throw RegistryError(KeyNotText(key, "opened for writing", RegistryReason(result)));
    }
    if (key.empty()) return;
    const std::size_t parent = key.rfind('\\');
    key.resize(parent == std::string::npos ? 0 : parent);
  }
}

void WinRegistryAccessor::CloseKey() { current_.Reset(); }

void WinRegistryAccessor::Commit() {
  // Each change reached the registry when it was made.
}

}  // namespace ostrel::win
