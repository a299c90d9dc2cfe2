#include "core/MergeRegFile.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "core/PairOps.h"
#include "core/RegFileReader.h"
#include "core/ShownList.h"

namespace ostrel {

namespace {

// The whole content of the file, or nothing when it cannot be opened or read to its end.
std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path path(fileName);
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;

  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // All that the file's size promises in one read, then whatever more there is.
  const auto size = std::filesystem::file_size(path, error);
  std::string bytes(error ? 0 : static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  std::array<char, 1 << 16> chunk;
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad() || !in.eof()) return std::nullopt;
  return bytes;
}

}  // namespace

void MergeRegFile(const std::string& fileName, std::string_view keyPath, ShownList& list) {
  const std::optional<std::string> bytes = ReadWholeFile(fileName);
  if (!bytes) return;
  const std::string section = "HKEY_LOCAL_MACHINE" + std::string(keyPath);
  ReadRegFileSection(*bytes, section, [&list](const RegFileEntry& entry) {
    SetPairValue(list, entry.name, entry.value);
  });
}

}  // namespace ostrel
