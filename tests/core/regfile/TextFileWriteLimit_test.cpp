// An export that the system stops halfway (here: a file-size limit, which binds root too, unlike
// file permissions) reports "Stream write error" and leaves the file it was to replace whole,
// with no temporary file beside it.
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/errors/ConfigError.h"
#include "core/regfile/TextFileWrite.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

// Lowers the largest file size this process may write for as long as it lives; writing past it
// then fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TextFileWriteLimit, AWriteStoppedHalfwayKeepsTheOldFileWhole) {
  TempDir folder;
  const auto target = folder / "applications.reg";
  { std::ofstream(target, std::ios::binary) << "REGEDIT4\r\n\r\n[OLD]\r\n"; }
  // Large enough to need several chunks, so that the limit strikes in the middle.
  const StringList lines(200000, "\"NAME\"=\"C:\\\\PROGRAM FILES\\\\APP.EXE\"");
  std::string bytes;
  for (const std::string& line : lines) bytes.append(line).append("\r\n");
  const std::pair<const char*, std::function<void()>> writes[] = {
      {"lines", [&] { WriteTextFileLines(target.string(), lines); }},
      {"bytes", [&] { WriteFileBytes(target.string(), bytes); }},
  };
  for (const auto& [what, write] : writes) {
    std::string failure;
    {
      FileSizeLimit limit(64 * 1024);
      try {
        write();
      } catch (const FileError& error) {
        failure = error.what();
      }
    }

    EXPECT_EQ(failure, "Stream write error") << what;
    EXPECT_EQ(Contents(target), "REGEDIT4\r\n\r\n[OLD]\r\n") << what;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      ++files;
    EXPECT_EQ(files, 1u) << what << ": the temporary file is removed";
  }
}

}  // namespace
}  // namespace ostrel::testing
