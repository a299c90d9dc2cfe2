/*
 * Fills a registry store with generated pairs. A SeededStoreFile makes a temporary folder and, for
 * a positive count, writes the sample pairs through one accessor that commits last; its destructor
 * deletes the folder.
 */
#include "bench/ui/RegistrySeed.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "core/errors/ConfigError.h"
#include "core/pairs/DataSets.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"

namespace ostrel::bench {

void SeedPairs(RegistryStore& store, std::string_view keyPath, const std::vector<Pair>& pairs) {
  auto accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
  if (!accessor->CreateKey(keyPath))
    throw RegistryError("Failed to create key " + std::string(keyPath));
  for (const auto& [name, value] : pairs) accessor->WriteString(keyPath, name, value);
  accessor->CloseKey();
  accessor->Commit();
}

std::vector<Pair> SampleApplications(int count) {
  std::vector<Pair> pairs;
  pairs.reserve(static_cast<std::size_t>(count));
  // A fixed stride through the numbers, so that neither names nor values arrive sorted.
  const long long stride = 7919;
  for (long long i = 0; i < count; ++i) {
    char name[32];
    // With count 1000, i = 1 gives 919 and i = 2 gives 838. Names stay distinct while count is no
    // multiple of the prime 7919; at a million pairs the product outgrows 32 bits.
    std::snprintf(name, sizeof name, "APP%07lld", (i * stride) % count);
    pairs.emplace_back(name, std::string("C:\\PROGRAMS\\") + name + "\\START.EXE");
  }
  return pairs;
}

SeededStoreFile::SeededStoreFile(int applications) {
  std::string folder = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so the path is copied only afterwards.
  if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("no temporary folder");
  folder_ = folder;
  file_ = folder_ / "registry.db";
  if (applications > 0) {
    SqliteRegistryStore store(file_);
    SeedPairs(store, kApplicationsKeyPath, SampleApplications(applications));
  }
}

SeededStoreFile::~SeededStoreFile() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace ostrel::bench
