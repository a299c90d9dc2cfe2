// The administrators' shared folder as the package's install script sets it up, tried by its
// members as an attacker would: run as root against a group and a folder of the test's own.
// The store is never reached through a link planted there, the install script never follows
// one nor changes a file it did not make, a member removed from the group can write nothing
// there any more, and every user reads the store whatever another program did to its side
// files. Linux only, and only as root (skipped otherwise).

#ifndef _WIN32

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/ConfigFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Users of the test's own: no account is needed for a process to run as them.
constexpr uid_t kMember = 61234;
constexpr uid_t kOutsider = 61235;
constexpr gid_t kNoGroup = 65534;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FileState {
  bool exists = false;
  mode_t mode = 0;  // type and permissions
  uid_t uid = 0;
  gid_t gid = 0;
  ino_t inode = 0;
  std::string content;
  bool operator==(const FileState&) const = default;
};

void PrintTo(const FileState& state, std::ostream* out) {
  if (!state.exists) {
    *out << "(none)";
    return;
  }
  *out << "mode " << std::oct << state.mode << std::dec << ", " << state.uid << ":" << state.gid
       << ", inode " << state.inode << ", \"" << state.content << "\"";
}

FileState StateOf(const fs::path& path) {
  FileState state;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return state;
  state = {true, info.st_mode, info.st_uid, info.st_gid, info.st_ino, {}};
  if (S_ISREG(info.st_mode)) state.content = ReadAll(path);
  std::error_code error;
  if (S_ISLNK(info.st_mode)) state.content = fs::read_symlink(path, error).string();
  return state;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Runs `work` in a child process as the user `uid` with the groups `groups`; its exit status.
int AsUser(uid_t uid, const std::vector<gid_t>& groups, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kNoGroup) != 0 ||
        ::setuid(uid) != 0) {
      ::_exit(126);
    }
    ::_exit(work());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs ostrel-config as `uid` with `groups`.
ProgramResult ConfigAs(uid_t uid, const std::vector<gid_t>& groups,
                       const std::vector<std::string>& args, const fs::path& scratch) {
  const fs::path out = scratch / "out";
  const fs::path err = scratch / "err";
  ProgramResult result;
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::string program = ConfigProgram();
  std::vector<std::string> all = args;
  std::vector<char*> argv = {program.data()};
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  result.status = AsUser(uid, groups, [&] {
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::execv(argv[0], argv.data());
    return 127;
  });
  ::close(outFd);
  ::close(errFd);
  result.out = ReadAll(out);
  result.err = ReadAll(err);
  return result;
}

// Runs `command` until it succeeds, for a while: the group files are locked while another test
// changes them.
bool WithRetries(const std::string& command) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (std::system((command + " 2>/dev/null").c_str()) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// A group and a folder of the test's own, set up by a copy of the package's install script
// that names them instead of ostrel-admin and /var/lib/ostrel. A folder only root may enter
// holds a secret file, which a link planted in the shared folder may point to.
class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: it sets up a group and acts as its members";
    fs::permissions(temp_.Path(), fs::perms(0755));
    for (auto folder = temp_.Path().parent_path(); folder != folder.root_path();
         folder = folder.parent_path()) {
      struct stat info {};
      if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
        GTEST_SKIP() << "other users cannot reach " << folder;
      }
    }
    group_ = "ostrel-t" + std::to_string(::getpid());
    // Made here rather than by the script, waiting for the tests beside that add theirs too.
    ASSERT_TRUE(WithRetries("groupadd --system " + group_)) << "cannot add the group " << group_;
    folder_ = temp_ / "ostrel";
    store_ = folder_ / "registry.db";
    fs::create_directory(temp_ / "root-only");
    fs::permissions(temp_ / "root-only", fs::perms(0700));
    secret_ = temp_ / "root-only" / "secret";
    std::ofstream(secret_) << "root's own\n";
    fs::permissions(secret_, fs::perms(0600));
    scratch_ = temp_ / "scratch";
    fs::create_directory(scratch_);

    std::string script = ReadAll(OSTREL_POSTINST);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"group=ostrel-admin\n", "group=" + group_ + "\n"},
          {"folder=/var/lib/ostrel\n", "folder=" + folder_.string() + "\n"}}) {
      const auto at = script.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      script.replace(at, from.size(), to);
    }
    postinst_ = scratch_ / "postinst";
    std::ofstream(postinst_) << script;
  }

  void TearDown() override {
    if (!group_.empty() && ::getgrnam(group_.c_str()) != nullptr) {
      EXPECT_TRUE(WithRetries("groupdel " + group_)) << "cannot remove the group " << group_;
    }
  }

  // Runs the install script as dpkg does after unpacking; its standard error.
  std::string Install() {
    const std::string run = "/bin/sh " + postinst_.string() + " configure 2>" +
                            (scratch_ / "postinst.err").string();
    EXPECT_EQ(std::system(run.c_str()), 0);
    return ReadAll(scratch_ / "postinst.err");
  }

  gid_t Group() const {
    const struct group* entry = ::getgrnam(group_.c_str());
    return entry != nullptr ? entry->gr_gid : kNoGroup;
  }

  ProgramResult Config(uid_t uid, const std::vector<gid_t>& groups,
                       std::vector<std::string> args) {
    args.insert(args.begin(), {"--store", store_.string()});
    return ConfigAs(uid, groups, args, scratch_);
  }
  ProgramResult AsRoot(std::vector<std::string> args) { return Config(0, {0}, std::move(args)); }
  ProgramResult AsMember(std::vector<std::string> args) {
    return Config(kMember, {Group()}, std::move(args));
  }

  TempDir temp_;
  std::string group_;
  fs::path folder_;
  fs::path store_;
  fs::path secret_;
  fs::path scratch_;
  fs::path postinst_;
};

TEST_F(SharedFolder, InstallScriptMakesTheStoreOfRootAndTheGroupAndLeavesItThen) {
  EXPECT_EQ(Install(), "");
  const FileState folder = StateOf(folder_);
  EXPECT_EQ(folder.mode, S_IFDIR | 03775);
  EXPECT_EQ(folder.uid, 0u);
  EXPECT_EQ(folder.gid, Group());
  const FileState store = StateOf(store_);
  EXPECT_EQ(store.mode, S_IFREG | 0664);
  EXPECT_EQ(store.uid, 0u);
  EXPECT_EQ(store.gid, Group());
  EXPECT_EQ(store.content, "");

  // A member saves into it; afterwards the store is still root's, and nothing else is there.
  ASSERT_EQ(AsMember({"set", "applications", "notepad", "n.exe"}).status, 0);
  EXPECT_EQ(AsRoot({"list", "applications"}).out, "NOTEPAD=N.EXE\n");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"registry.db"});
  EXPECT_EQ(StateOf(store_).uid, 0u);

  // Configured again (an upgrade), the store stays as it is.
  const FileState saved = StateOf(store_);
  EXPECT_EQ(Install(), "");
  EXPECT_EQ(StateOf(store_), saved);
}

TEST_F(SharedFolder, InstallScriptNeverFollowsALinkNorChangesAFileItDidNotMake) {
  const struct {
    const char* title;
    std::function<void(const fs::path& store, const fs::path& secret)> plant;
  } cases[] = {
      {"a link to root's file", [](const fs::path& s, const fs::path& t) { fs::create_symlink(t, s); }},
      {"a link to nothing",
       [](const fs::path& s, const fs::path& t) { fs::create_symlink(t.string() + ".new", s); }},
      {"a member's own file",
       [](const fs::path& s, const fs::path&) {
         std::ofstream(s) << "mine";
         ASSERT_EQ(::chown(s.c_str(), kMember, kMember), 0);
         fs::permissions(s, fs::perms(0666));
       }},
      {"a FIFO", [](const fs::path& s, const fs::path&) { ASSERT_EQ(::mkfifo(s.c_str(), 0666), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    c.plant(store_, secret_);
    const FileState planted = StateOf(store_);
    const FileState secret = StateOf(secret_);
    EXPECT_THAT(Install(), HasSubstr("is left as it is"));
    EXPECT_EQ(StateOf(store_), planted);
    EXPECT_EQ(StateOf(secret_), secret);
    EXPECT_FALSE(fs::exists(fs::symlink_status(secret_.string() + ".new")));
  }
}

// A member swaps the store for a link to root's file and back, as fast as they can, while the
// install script runs again and again over a store that root made before: root's file never
// joins the group, and the store is never the member's.
TEST_F(SharedFolder, InstallScriptGivesNothingAwayToAMemberRacingIt) {
  Install();
  const fs::path aside = folder_ / "aside";
  const FileState secret = StateOf(secret_);
  const pid_t racer = ::fork();
  ASSERT_GE(racer, 0);
  if (racer == 0) {
    const gid_t group = Group();
    if (::setgroups(1, &group) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kMember) != 0) {
      ::_exit(126);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
      const bool moved = ::rename(store_.c_str(), aside.c_str()) == 0;
      static_cast<void>(::symlink(secret_.c_str(), store_.c_str()));
      static_cast<void>(::unlink(store_.c_str()));
      if (moved) static_cast<void>(::rename(aside.c_str(), store_.c_str()));
    }
    ::_exit(0);
  }
  for (int run = 0; run < 40; ++run) {
    // A store that root made before, root:root as root's umask had it.
    const int fd = ::open(store_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      EXPECT_EQ(::fchown(fd, 0, 0), 0);
      ::close(fd);
    }
    Install();
  }
  int status = 0;
  ASSERT_EQ(::waitpid(racer, &status, 0), racer);
  EXPECT_EQ(StateOf(secret_), secret);
  for (const fs::path& path : {store_, aside}) {
    const FileState left = StateOf(path);
    if (left.exists) {
      EXPECT_EQ(left.uid, 0u) << path;
    }
  }
}

// A link that a member plants for the store or one of its side files is refused, by name, and
// nothing is written anywhere: not the file it points to, not beside it.
TEST_F(SharedFolder, ALinkedStoreOrSideFileIsRefusedAndNothingIsWritten) {
  const struct {
    const char* name;  // in the shared folder
    const char* shown;
  } cases[] = {
      {"registry.db", "The registry file STORE is a symbolic link"},
      {"registry.db-journal", "The registry's side file STORE-journal is a symbolic link"},
      {"registry.db-wal", "The registry's side file STORE-wal is a symbolic link"},
      {"registry.db-shm", "The registry's side file STORE-shm is a symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    Install();
    ASSERT_EQ(AsMember({"set", "applications", "old", "1"}).status, 0);
    const fs::path link = folder_ / c.name;
    if (fs::exists(fs::symlink_status(link))) fs::remove(link);
    ASSERT_EQ(AsUser(kMember, {Group()}, [&] { return ::symlink(secret_.c_str(), link.c_str()); }),
              0);
    const FileState store = StateOf(store_);
    const FileState secret = StateOf(secret_);
    const std::set<std::string> beside = Names(secret_.parent_path());
    std::string shown = c.shown;
    shown.replace(shown.find("STORE"), 5, store_.string());
    const fs::path regFile = scratch_ / "import.reg";
    std::ofstream(regFile, std::ios::binary) << CrLfLines(
        {"REGEDIT4", "", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]",
         "\"NEW\"=\"2\""});

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"set", "applications", "new", "2"},
          std::vector<std::string>{"import", regFile.string()},
          std::vector<std::string>{"list", "applications"},
          std::vector<std::string>{"proxy", "p:1"}}) {
      SCOPED_TRACE(args.front());
      const ProgramResult result = AsRoot(args);
      EXPECT_EQ(result.status, 2);
      EXPECT_THAT(result.err, HasSubstr(shown));
    }
    EXPECT_EQ(StateOf(secret_), secret);
    EXPECT_EQ(Names(secret_.parent_path()), beside);
    EXPECT_EQ(StateOf(store_), store);
    fs::remove(link);
    if (link != store_) {
      EXPECT_EQ(AsRoot({"list", "applications"}).out, "OLD=1\n");
    }
  }
}

TEST_F(SharedFolder, AMemberRemovedFromTheGroupCanWriteNothingThereAnyMore) {
  Install();
  ASSERT_EQ(AsMember({"set", "applications", "mine", "1"}).status, 0);
  // While a member: the store and the folder's other files are not theirs to remove or replace.
  EXPECT_EQ(AsUser(kMember, {Group()},
                   [&] {
                     const fs::path own = folder_ / "own";
                     std::ofstream(own) << "x";
                     return (::rename(own.c_str(), store_.c_str()) != 0 &&
                             ::unlink(store_.c_str()) != 0 && ::unlink(own.c_str()) == 0)
                                ? 0
                                : 1;
                   }),
            0)
      << "a member replaced or removed the store";
  for (const std::string& name : Names(folder_)) {
    EXPECT_NE(StateOf(folder_ / name).uid, kMember) << name << " belongs to the member";
  }

  // Removed from the group: the same user, without it.
  const FileState store = StateOf(store_);
  const ProgramResult result = Config(kMember, {}, {"set", "applications", "again", "2"});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr("Permission denied"));
  EXPECT_EQ(AsUser(kMember, {},
                   [&] {
                     const fs::path own = folder_ / "own";
                     const bool created = ::open(own.c_str(), O_WRONLY | O_CREAT, 0666) >= 0;
                     const bool changed = ::chmod(store_.c_str(), 0666) == 0;
                     const bool opened = ::open(store_.c_str(), O_WRONLY) >= 0;
                     return created || changed || opened ? 1 : 0;
                   }),
            0)
      << "the removed member wrote there";
  EXPECT_EQ(StateOf(store_), store);
  // Reading goes on, as for everyone.
  EXPECT_EQ(Config(kMember, {}, {"list", "applications"}).out, "MINE=1\n");
}

TEST_F(SharedFolder, EveryoneReadsTheStoreWhateverAnotherProgramDidToItsSideFiles) {
  Install();
  ASSERT_EQ(AsMember({"set", "applications", "a", "1"}).status, 0);
  // Root opens it with the plain sqlite3 shell, reads and changes it, and closes it.
  ASSERT_EQ(std::system(("sqlite3 " + store_.string() +
                         " 'SELECT count(*) FROM reg_keys; UPDATE reg_keys SET name = name;'"
                         " >/dev/null")
                            .c_str()),
            0);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(store_.string() + suffix))) << suffix;
  }
  const ProgramResult outsider = Config(kOutsider, {}, {"list", "applications"});
  EXPECT_EQ(outsider.status, 0) << outsider.err;
  EXPECT_EQ(outsider.out, "A=1\n");
  EXPECT_EQ(AsMember({"list", "applications"}).out, "A=1\n");
}

TEST_F(SharedFolder, OnlyTheFoldersOwnerMakesAMissingStore) {
  Install();
  fs::remove(store_);
  const ProgramResult member = AsMember({"set", "applications", "a", "1"});
  EXPECT_EQ(member.status, 2);
  EXPECT_THAT(member.err, HasSubstr("The registry file " + store_.string() + " does not exist"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(store_)));
  ASSERT_EQ(AsRoot({"set", "applications", "a", "1"}).status, 0);
  const FileState made = StateOf(store_);
  EXPECT_EQ(made.mode, S_IFREG | 0664);
  EXPECT_EQ(made.uid, 0u);
  EXPECT_EQ(made.gid, Group());
  EXPECT_EQ(AsMember({"set", "applications", "b", "2"}).status, 0);
}

}  // namespace
}  // namespace ostrel::testing

#endif
