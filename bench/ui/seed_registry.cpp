// Fills a registry store file with pairs, for screenshots and benchmarks:
//
//   ostrel_seed_registry FILE applications|restrictions NAME=VALUE...
//   ostrel_seed_registry FILE applications|restrictions --count N
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/ui/RegistrySeed.h"
#include "core/pairs/DataSets.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"

// Gathers every pair in memory before it opens the store, so an unknown data set or a malformed
// pair returns 2 with the store file untouched. An exception while opening or seeding the store
// returns 1.
int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s FILE applications|restrictions NAME=VALUE...\n"
                 "       %s FILE applications|restrictions --count N\n",
                 argv[0], argv[0]);
    return 2;
  }
  const std::string set = argv[2];
  // The match is exact and case-sensitive; a null path marks any other word as unknown.
  const char* keyPath = set == "applications"   ? ostrel::kApplicationsKeyPath
                        : set == "restrictions" ? ostrel::kRestrictionsKeyPath
                                                : nullptr;
  if (keyPath == nullptr) {
    std::fprintf(stderr, "%s: unknown data set %s\n", argv[0], argv[2]);
    return 2;
  }
  std::vector<ostrel::bench::Pair> pairs;
  // With --count but no number after it, the loop below takes "--count" as a pair, finds no '='
  // and returns 2.
  if (std::string(argv[3]) == "--count" && argc == 5) {
    pairs = ostrel::bench::SampleApplications(std::atoi(argv[4]));
  } else {
    for (int i = 3; i < argc; ++i) {
      const std::string pair = argv[i];
      // Only the first '=' splits, so A=B=C gives the name A and the value B=C.
      const auto eq = pair.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "%s: %s is no NAME=VALUE pair\n", argv[0], argv[i]);
        return 2;
      }
      pairs.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    }
  }
  try {
    ostrel::SqliteRegistryStore store(argv[1]);
    ostrel::bench::SeedPairs(store, keyPath, pairs);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
    return 1;
  }
  return 0;
}
