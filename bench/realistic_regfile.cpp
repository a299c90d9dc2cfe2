// Writes a registration file of realistic entries (bench/RealisticRegFile.h) for the benchmarks
// that run programs on it: the applications section of COUNT entries, values of VARIANT.
//   realistic_regfile FILE COUNT [VARIANT]

#include <cstdio>
#include <exception>
#include <string>

#include "bench/RealisticRegFile.h"
#include "core/pairs/DataSets.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: realistic_regfile FILE COUNT [VARIANT]\n");
    return 2;
  }
  try {
    const int variant = argc == 4 ? std::stoi(argv[3]) : 1;
    ostrel::bench::WriteRealisticRegFile(argv[1], ostrel::kApplicationsKeyPath, 0,
                                         std::stoll(argv[2]), variant);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "realistic_regfile: %s\n", failure.what());
    return 1;
  }
  return 0;
}
