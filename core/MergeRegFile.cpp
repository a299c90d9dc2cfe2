#include "core/MergeRegFile.h"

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
  std::string bytes;
  const auto size = std::filesystem::file_size(path, error);
  if (!error) bytes.reserve(static_cast<std::size_t>(size));
  constexpr std::size_t kChunk = 1 << 20;
  std::string chunk(kChunk, '\0');
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    bytes.append(chunk, 0, static_cast<std::size_t>(in.gcount()));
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
