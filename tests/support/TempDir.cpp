/*
 * Claims a fresh folder under the system's temporary folder and deletes it on destruction. The
 * constructor tries up to 100 generated names and throws when none could be created.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ostrel::testing {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string name = "ostrel-test-" + std::to_string(seed()) + "-" +
                             std::to_string(stamp % 1000000) + "-" + std::to_string(counter++);
    std::error_code error;
    // This is true only when the folder was newly made, so an existing one is never adopted.
    if (std::filesystem::create_directory(base / name, error)) {
      path_ = base / name;
      return;
    }
  }
  throw std::runtime_error("Cannot create a temporary folder in " + base.string());
}

TempDir::~TempDir() {
  // Takes a failed removal as a code, since the destructor must not throw.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

}  // namespace ostrel::testing
