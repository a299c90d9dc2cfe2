#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/registry/RegistryAccessor.h"

namespace ostrel::bench {

using Pair = std::pair<std::string, std::string>;

// Creates `keyPath` under HKEY_LOCAL_MACHINE and writes every pair as a string value, in one
// committed write. Throws RegistryError.
void SeedPairs(RegistryStore& store, std::string_view keyPath, const std::vector<Pair>& pairs);

// `count` application pairs with distinct names, in no particular order:
// "APP0000042" = "C:\PROGRAMS\APP0000042\START.EXE".
std::vector<Pair> SampleApplications(int count);

// A registry store file in a temporary folder of its own, holding `applications` sample pairs
// under the applications key (none: the file does not exist yet). Removed with its folder.
class SeededStoreFile {
 public:
  explicit SeededStoreFile(int applications);
  ~SeededStoreFile();
  SeededStoreFile(const SeededStoreFile&) = delete;
  SeededStoreFile& operator=(const SeededStoreFile&) = delete;

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

}  // namespace ostrel::bench
