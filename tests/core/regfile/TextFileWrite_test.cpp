/*
 * These tests run WriteTextFileLines against real files in a temporary folder and check three
 * things: the bytes written, the error text on failure, and that no stray file stays behind.
 * Failure cases first put known content in place, provoke the error through ErrorOf, then read
 * that content back. Tests that depend on permissions probe first whether the system enforces them
 * for this user and skip if it does not.
 */
#include "core/regfile/TextFileWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/errors/ConfigError.h"
#include "tests/support/TempDir.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using ::ostrel::testing::TempDir;

// Reads in binary mode so that CR LF pairs reach the comparison unchanged. A file that cannot be
// opened gives "", the same as an empty one.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Everything in `dir` but what the test made there itself: no temporary file may stay behind.
std::size_t EntriesIn(const fs::path& dir) {
  // Counts direct entries without descending, so a folder counts as one however much it holds.
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

// Returns "" when the write succeeds, so comparing with a message also fails if no error came.
// Exceptions other than FileError pass through and fail the test.
std::string ErrorOf(const std::string& path, const StringList& lines) {
  try {
    WriteTextFileLines(path, lines);
  } catch (const FileError& e) {
    return e.what();
  }
  return "";
}

TEST(WriteTextFileLines, EndsEveryLineInCrLf) {
  TempDir dir;
  const struct {
    StringList lines;
    std::string bytes;
  } cases[] = {
      {{}, ""},
      {{""}, "\r\n"},
      {{"REGEDIT4", "", "[X]"}, "REGEDIT4\r\n\r\n[X]\r\n"},
      {{"gr\xC3\xBC\xC3\x9F"
        "e",
        std::string("a\0b", 3)},
       "gr\xC3\xBC\xC3\x9F"
       "e\r\n" +
           std::string("a\0b", 3) + "\r\n"},
  };
  for (const auto& c : cases) {
    // The path is the same for all cases, so the first round creates the file and later ones
    // replace it; the count of 1 covers both.
    const fs::path path = dir / "out.reg";
    WriteTextFileLines(path.string(), c.lines);
    EXPECT_EQ(Contents(path), c.bytes);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  }
}

TEST(WriteTextFileLines, ReplacesAnExistingFileAndKeepsItsPermissions) {
  TempDir dir;
  const fs::path path = dir / "out.reg";
  // The longer old content would leave a visible tail if the new bytes were laid over it without
  // truncation.
  Put(path, "old content that is longer than the new one\r\n");
#ifndef _WIN32
  const auto perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(path, perms);
#endif
  WriteTextFileLines(path.string(), {"new"});
  EXPECT_EQ(Contents(path), "new\r\n");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
#ifndef _WIN32
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, perms);
#endif
}

TEST(WriteTextFileLines, ReplacesTheTargetOfALinkAndKeepsTheLink) {
  TempDir dir;
  const fs::path target = dir / "target.reg";
  const fs::path link = dir / "link.reg";
  Put(target, "old\r\n");
  std::error_code error;
  // The error_code overload reports a refusal instead of throwing, which lets the test skip where
  // links cannot be made.
  fs::create_symlink(target, link, error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  WriteTextFileLines(link.string(), {"new"});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(target), "new\r\n");
}

TEST(WriteTextFileLines, AFailedWriteNamesThePathAndLeavesWhatWasThere) {
  TempDir dir;
  const fs::path missingFolder = dir / "no such folder" / "out.reg";
  EXPECT_EQ(ErrorOf(missingFolder.string(), {"x"}), "Cannot create file " + missingFolder.string());
  EXPECT_EQ(ErrorOf("", {"x"}), "Cannot create file ");

  // A folder in the file's place is not replaced, nor is anything left beside it.
  const fs::path folder = dir / "folder.reg";
  fs::create_directory(folder);
  Put(folder / "inside", "kept");
  EXPECT_EQ(ErrorOf(folder.string(), {"x"}), "Cannot create file " + folder.string());
  EXPECT_EQ(Contents(folder / "inside"), "kept");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(WriteTextFileLines, AFileThatCannotBeReplacedKeepsItsContent) {
  TempDir dir;
  const fs::path folder = dir / "locked";
  fs::create_directory(folder);
  const fs::path path = folder / "out.reg";
  Put(path, "old\r\n");
  // Without write permission on the folder no file can be created or renamed in it, though out.reg
  // itself stays writable. The expected error therefore also rules out a fallback that writes in
  // place.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  {
    std::ofstream probe(folder / "probe");
    if (probe) {
      // Permissions go back before the skip leaves the test, so that the folder's entries can be
      // deleted again.
      fs::permissions(folder, fs::perms::owner_all);
      GTEST_SKIP() << "a read-only folder does not stop this user from writing";
    }
  }
  EXPECT_EQ(ErrorOf(path.string(), {"new"}), "Cannot create file " + path.string());
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(Contents(path), "old\r\n");
  EXPECT_EQ(EntriesIn(folder), 1u);
}

TEST(WriteTextFileLines, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const fs::path path = dir / "out.reg";
  Put(path, "old\r\n");
  // The folder stays writable here, so on POSIX a rename over the file would succeed; the refusal
  // has to come from the file's own permissions.
  fs::permissions(path, fs::perms::owner_read);
  {
    // Append mode keeps a successful probe from truncating the file.
    std::ofstream probe(path, std::ios::app);
    if (probe) {
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
      GTEST_SKIP() << "a read-only file does not stop this user from writing";
    }
  }
  EXPECT_EQ(ErrorOf(path.string(), {"new"}), "Cannot create file " + path.string());
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Contents(path), "old\r\n");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

}  // namespace
}  // namespace ostrel
