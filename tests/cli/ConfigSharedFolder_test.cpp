// The administrators' folder as the package's install script sets it up, tried by its members
// as an attacker would: run as root against a group and a folder of the test's own. Nobody but
// root makes, renames or removes a file in the folder; members write only the store and its
// journal, which root made; a file that is a link, has another link or belongs to someone else
// is refused by name; a member removed from the group changes nothing anyone reads, through any
// file made, planted or held open while a member, once root has made the store anew; and every
// user reads the store whatever another program did to its side files. Linux only, and only as
// root (skipped otherwise).

#ifndef _WIN32

#include <fcntl.h>
#include <grp.h>
#include <sqlite3.h>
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
using ::testing::Not;

// Users of the test's own: no account is needed for a process to run as them.
constexpr uid_t kMember = 61234;
constexpr uid_t kOutsider = 61235;
constexpr uid_t kOtherMember = 61236;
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

// Runs `program` as `uid` with `groups`.
ProgramResult ConfigAs(const fs::path& program, uid_t uid, const std::vector<gid_t>& groups,
                       const std::vector<std::string>& args, const fs::path& scratch) {
  const fs::path out = scratch / "out";
  const fs::path err = scratch / "err";
  ProgramResult result;
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::string path = program.string();
  std::vector<std::string> all = args;
  std::vector<char*> argv = {path.data()};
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
    // A copy of the program where the test's users can reach it: the build folder may be in a
    // folder only its owner may enter.
    fs::create_directory(temp_ / "bin");
    program_ = temp_ / "bin" / "ostrel-config";
    fs::copy_file(ConfigProgram(), program_);
    fs::permissions(program_, fs::perms(0755));

    std::string script = ReadAll(OSTREL_POSTINST);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"group=ostrel-admin\n", "group=" + group_ + "\n"},
          {"folder=/var/lib/ostrel\n", "folder=" + folder_.string() + "\n"},
          {"config=/usr/bin/ostrel-config\n", "config=" + program_.string() + "\n"}}) {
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
    const std::string run =
        "/bin/sh " + postinst_.string() + " configure 2>" + (scratch_ / "postinst.err").string();
    EXPECT_EQ(std::system(run.c_str()), 0);
    return ReadAll(scratch_ / "postinst.err");
  }

  gid_t Group() const {
    const struct group* entry = ::getgrnam(group_.c_str());
    return entry != nullptr ? entry->gr_gid : kNoGroup;
  }

  ProgramResult Config(uid_t uid, const std::vector<gid_t>& groups, std::vector<std::string> args) {
    args.insert(args.begin(), {"--store", store_.string()});
    return ConfigAs(program_, uid, groups, args, scratch_);
  }
  ProgramResult AsRoot(std::vector<std::string> args) { return Config(0, {0}, std::move(args)); }
  ProgramResult AsMember(std::vector<std::string> args) {
    return Config(kMember, {Group()}, std::move(args));
  }
  ProgramResult AsOutsider(std::vector<std::string> args) {
    return Config(kOutsider, {}, std::move(args));
  }
  fs::path Side(const char* suffix) const { return store_.string() + suffix; }

  // The layout that older versions of the package set up: a folder the group may write in,
  // with the setgid and sticky bits, and the store in it with the one application `line`.
  void OlderLayout(const std::string& line) {
    fs::create_directory(folder_);
    ASSERT_EQ(::chown(folder_.c_str(), 0, Group()), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 03775), 0);
    ASSERT_EQ(AsRoot({"set", "applications", line, "1"}).status, 0);
    fs::remove(Side("-journal"));
    ASSERT_EQ(::chown(store_.c_str(), 0, Group()), 0);
    ASSERT_EQ(::chmod(store_.c_str(), 0664), 0);
  }

  TempDir temp_;
  std::string group_;
  fs::path folder_;
  fs::path store_;
  fs::path secret_;
  fs::path scratch_;
  fs::path program_;
  fs::path postinst_;
};

TEST_F(SharedFolder, InstallScriptMakesTheStoreOfRootAndTheGroupAndKeepsItsContent) {
  EXPECT_EQ(Install(), "");
  const FileState folder = StateOf(folder_);
  EXPECT_EQ(folder.mode, S_IFDIR | 0755);
  EXPECT_EQ(folder.uid, 0u);
  EXPECT_EQ(folder.gid, Group());
  for (const fs::path& file : {store_, Side("-journal")}) {
    const FileState made = StateOf(file);
    EXPECT_EQ(made.mode, S_IFREG | 0664) << file;
    EXPECT_EQ(made.uid, 0u) << file;
    EXPECT_EQ(made.gid, Group()) << file;
  }
  EXPECT_EQ(StateOf(Side("-journal")).content, "");

  // A member saves into it; afterwards the files are still root's, and nothing else is there.
  ASSERT_EQ(AsMember({"set", "applications", "notepad", "n.exe"}).status, 0);
  EXPECT_EQ(AsRoot({"list", "applications"}).out, "NOTEPAD=N.EXE\n");
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"registry.db", "registry.db-journal"}));
  EXPECT_EQ(StateOf(store_).uid, 0u);

  // Configured again (an upgrade, dpkg-reconfigure), the store is made anew with its content.
  EXPECT_EQ(Install(), "");
  EXPECT_EQ(AsOutsider({"list", "applications"}).out, "NOTEPAD=N.EXE\n");
  EXPECT_EQ(StateOf(store_).mode, S_IFREG | 0664);
  EXPECT_EQ(AsMember({"set", "applications", "calc", "c.exe"}).status, 0);
}

TEST_F(SharedFolder, InstallScriptNeverFollowsALinkNorChangesAFileItDidNotMake) {
  const struct {
    const char* title;
    std::function<void(const fs::path& store, const fs::path& secret)> plant;
  } cases[] = {
      {"a link to root's file",
       [](const fs::path& s, const fs::path& t) { fs::create_symlink(t, s); }},
      {"a link to nothing",
       [](const fs::path& s, const fs::path& t) { fs::create_symlink(t.string() + ".new", s); }},
      {"a member's own file",
       [](const fs::path& s, const fs::path&) {
         std::ofstream(s) << "mine";
         ASSERT_EQ(::chown(s.c_str(), kMember, kMember), 0);
         fs::permissions(s, fs::perms(0666));
       }},
      {"a FIFO",
       [](const fs::path& s, const fs::path&) { ASSERT_EQ(::mkfifo(s.c_str(), 0666), 0); }},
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
      {"registry.db-journal", "The registry's journal STORE-journal is a symbolic link"},
      {"registry.db-wal", "The registry's side file STORE-wal is a symbolic link"},
      {"registry.db-shm", "The registry's side file STORE-shm is a symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    Install();
    ASSERT_EQ(AsMember({"set", "applications", "old", "1"}).status, 0);
    // Planted as an older layout let members plant it: now only root could.
    const fs::path link = folder_ / c.name;
    if (fs::exists(fs::symlink_status(link))) fs::remove(link);
    ASSERT_EQ(::symlink(secret_.c_str(), link.c_str()), 0);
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

// A side file with another name elsewhere (a hard link) is refused by name, whoever runs the
// command, and nothing is written through it. A member can link the store itself anywhere on its
// file system whatever fs.protected_hardlinks says, since the group may write it; a link of the
// journal to root's own file needs protected_hardlinks=0 to be made by a member under the older
// layout, and is planted here by root. Making the store anew gives it one name again.
TEST_F(SharedFolder, AHardLinkedStoreOrJournalIsRefusedAndNothingIsWritten) {
  Install();
  ASSERT_EQ(AsMember({"set", "applications", "old", "1"}).status, 0);
  const fs::path own = temp_ / "member-own";
  fs::create_directory(own);
  ASSERT_EQ(::chown(own.c_str(), kMember, kNoGroup), 0);

  // The journal, linked to root's own file.
  fs::remove(Side("-journal"));
  ASSERT_EQ(::link(secret_.c_str(), Side("-journal").c_str()), 0);
  const FileState secret = StateOf(secret_);
  for (const ProgramResult& result :
       {AsRoot({"set", "applications", "new", "2"}), AsRoot({"list", "applications"}),
        AsMember({"set", "applications", "new", "2"})}) {
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("The registry's journal " + Side("-journal").string() +
                                      " has 2 hard links; it is refused"));
  }
  EXPECT_EQ(StateOf(secret_), secret);
  EXPECT_THAT(Install(), HasSubstr("removed " + Side("-journal").string() + " unread"));
  EXPECT_EQ(StateOf(secret_), secret);

  // The store, linked by a member into a folder of their own.
  ASSERT_EQ(AsUser(kMember, {Group()},
                   [&] { return ::link(store_.c_str(), (own / "kept").c_str()) == 0 ? 0 : 1; }),
            0);
  const ProgramResult refused = AsMember({"set", "applications", "new", "2"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, HasSubstr("The registry file " + store_.string() + " has 2 hard links"));
  EXPECT_EQ(AsRoot({"make-store", group_}).status, 0);
  ASSERT_EQ(AsMember({"set", "applications", "new", "2"}).status, 0);
  EXPECT_EQ(AsOutsider({"list", "applications"}).out, "NEW=2\nOLD=1\n");
}

// Nobody but root makes, renames or removes a file in the folder, members included; a member
// removed from the group writes nothing there any more.
TEST_F(SharedFolder, AMemberMakesNoFileThereAndOnceRemovedWritesNothing) {
  Install();
  ASSERT_EQ(AsMember({"set", "applications", "mine", "1"}).status, 0);
  const auto tries = [&] {
    int done = 0;
    const fs::path own = folder_ / "own";
    const fs::path wal = Side("-wal");
    if (::open(own.c_str(), O_WRONLY | O_CREAT, 0666) >= 0) ++done;
    if (::open(wal.c_str(), O_WRONLY | O_CREAT, 0666) >= 0) ++done;
    if (::symlink("/etc/passwd", wal.c_str()) == 0) ++done;
    if (::link(store_.c_str(), own.c_str()) == 0) ++done;
    if (::rename(Side("-journal").c_str(), own.c_str()) == 0) ++done;
    if (::unlink(Side("-journal").c_str()) == 0) ++done;
    if (::unlink(store_.c_str()) == 0) ++done;
    if (::chmod(store_.c_str(), 0666) == 0) ++done;
    return done;
  };
  EXPECT_EQ(AsUser(kMember, {Group()}, tries), 0) << "a member made, moved or removed a file";
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"registry.db", "registry.db-journal"}));

  // Removed from the group: the same user, without it.
  const FileState store = StateOf(store_);
  const ProgramResult result = Config(kMember, {}, {"set", "applications", "again", "2"});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr("Permission denied"));
  EXPECT_EQ(AsUser(kMember, {},
                   [&] {
                     int opened = tries();
                     for (const fs::path& file : {store_, Side("-journal")}) {
                       if (::open(file.c_str(), O_WRONLY) >= 0) ++opened;
                     }
                     return opened;
                   }),
            0)
      << "the removed member wrote there";
  EXPECT_EQ(StateOf(store_), store);
  // Reading goes on, as for everyone.
  EXPECT_EQ(Config(kMember, {}, {"list", "applications"}).out, "MINE=1\n");
}

// What a member planted beside the store under the older layout, a log, its index and a journal
// of their own, made while a member and filled once removed, is refused by name and never read;
// the upgrade removes it, keeps the configuration, and moves the folder to the layout where
// nothing can be planted.
TEST_F(SharedFolder, ARemovedMembersPlantedLogAndJournalAreNeverRead) {
  OlderLayout("kept");
  // A log that would put a proxy and an application into the store: made from a copy.
  const fs::path copy = scratch_ / "copy.db";
  fs::copy_file(store_, copy);
  std::string crafted;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           "UPDATE reg_values SET name = 'PLANTED', folded = 'planted';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    crafted = ReadAll(copy.string() + "-wal");
    sqlite3_close(db);
  }
  ASSERT_FALSE(crafted.empty());
  // While a member: empty files of their own, which nobody else may remove.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path side = Side(suffix);
    ASSERT_EQ(AsUser(kMember, {Group()},
                     [&] {
                       const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                       return fd >= 0 && ::fchmod(fd, 0666) == 0 ? 0 : 1;
                     }),
              0)
        << suffix;
  }
  // Removed: the log filled with the crafted frames, the journal with a byte.
  ASSERT_EQ(AsUser(kMember, {},
                   [&] {
                     std::ofstream(Side("-wal"), std::ios::binary) << crafted;
                     std::ofstream(Side("-journal"), std::ios::binary) << "x";
                     return 0;
                   }),
            0);
  for (const ProgramResult& result :
       {AsRoot({"list", "applications"}), AsOutsider({"list", "applications"}),
        Config(kOtherMember, {Group()}, {"set", "applications", "b", "2"})}) {
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("belongs to the user " + std::to_string(kMember) +
                                      ", not to root or to you; it is refused"));
    EXPECT_THAT(result.out, Not(HasSubstr("PLANTED")));
  }

  const std::string notes = Install();
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    EXPECT_THAT(notes, HasSubstr("removed " + Side(suffix).string() + " unread")) << suffix;
  }
  EXPECT_EQ(StateOf(folder_).mode, S_IFDIR | 0755);
  EXPECT_EQ(AsOutsider({"list", "applications"}).out, "KEPT=1\n");
  EXPECT_EQ(AsRoot({"list", "applications"}).out, "KEPT=1\n");
  EXPECT_EQ(AsUser(kMember, {},
                   [&] { return ::open(Side("-wal").c_str(), O_WRONLY | O_CREAT, 0666) >= 0; }),
            0);
  ASSERT_EQ(AsMember({"set", "applications", "b", "2"}).status, 0);
  EXPECT_EQ(AsOutsider({"list", "applications"}).out, "B=2\nKEPT=1\n");
}

// A member who kept the store and its journal open while in the group writes into them once
// removed, as file rights cannot stop: after root has made the store anew, nobody reads any of
// it, and the members' saves go on.
TEST_F(SharedFolder, FilesHeldOpenBeforeTheRemovalAreReadByNobodyOnceTheStoreIsMadeAnew) {
  Install();
  ASSERT_EQ(AsMember({"set", "applications", "kept", "1"}).status, 0);
  int ready[2];
  int go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const gid_t group = Group();
    if (::setgroups(1, &group) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kMember) != 0) {
      ::_exit(126);
    }
    const int store = ::open(store_.c_str(), O_RDWR);
    const int journal = ::open(Side("-journal").c_str(), O_RDWR);
    char byte = store >= 0 && journal >= 0 ? 1 : 0;
    static_cast<void>(::write(ready[1], &byte, 1));
    static_cast<void>(::read(go[0], &byte, 1));
    // A journal that would be hot, and a store cut short.
    const std::string garbage(4096, '\x5a');
    static_cast<void>(::pwrite(journal, garbage.data(), garbage.size(), 0));
    static_cast<void>(::pwrite(store, garbage.data(), garbage.size(), 0));
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1) << "the member could not open the files";
  EXPECT_EQ(AsRoot({"make-store", group_}).status, 0);
  ASSERT_EQ(::write(go[1], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

  EXPECT_EQ(AsOutsider({"list", "applications"}).out, "KEPT=1\n");
  EXPECT_EQ(AsRoot({"list", "applications"}).out, "KEPT=1\n");
  ASSERT_EQ(AsMember({"set", "applications", "b", "2"}).status, 0);
  EXPECT_EQ(AsOutsider({"list", "applications"}).out, "B=2\nKEPT=1\n");
}

// Members save while root makes the store anew again and again: every save that says it was
// made is in the store at the end.
TEST_F(SharedFolder, NoSaveIsLostWhileRootMakesTheStoreAnew) {
  Install();
  std::vector<pid_t> savers;
  for (int i = 0; i < 6; ++i) {
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      const ProgramResult result = ConfigAs(
          program_, kMember, {Group()},
          {"--store", store_.string(), "set", "applications", "n" + std::to_string(i), "1"},
          scratch_ / ("saver" + std::to_string(i)));
      ::_exit(result.status);
    }
    savers.push_back(saver);
  }
  for (int i = 0; i < 6; ++i) fs::create_directory(scratch_ / ("saver" + std::to_string(i)));
  for (int run = 0; run < 5; ++run) EXPECT_EQ(AsRoot({"make-store", group_}).status, 0);
  std::string expected;
  std::vector<int> statuses;
  for (std::size_t i = 0; i < savers.size(); ++i) {
    int status = 0;
    ASSERT_EQ(::waitpid(savers[i], &status, 0), savers[i]);
    ASSERT_TRUE(WIFEXITED(status));
    statuses.push_back(WEXITSTATUS(status));
  }
  const std::string listed = AsRoot({"list", "applications"}).out;
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    const std::string line = "N" + std::to_string(i) + "=1\n";
    if (statuses[i] == 0) {
      EXPECT_THAT(listed, HasSubstr(line)) << "a save was lost";
    }
  }
}

TEST_F(SharedFolder, EveryoneReadsTheStoreWhateverAnotherProgramDidToItsSideFiles) {
  Install();
  ASSERT_EQ(AsMember({"set", "applications", "a", "1"}).status, 0);
  // Root opens it with the plain sqlite3 shell, reads and changes it, and closes it: the shell
  // removes the journal at its commit.
  ASSERT_EQ(std::system(("sqlite3 " + store_.string() +
                         " 'SELECT count(*) FROM reg_keys; UPDATE reg_keys SET name = name;'"
                         " >/dev/null")
                            .c_str()),
            0);
  for (const char* suffix : {"-wal", "-shm"}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(Side(suffix)))) << suffix;
  }
  const ProgramResult outsider = AsOutsider({"list", "applications"});
  EXPECT_EQ(outsider.status, 0) << outsider.err;
  EXPECT_EQ(outsider.out, "A=1\n");
  EXPECT_EQ(AsMember({"list", "applications"}).out, "A=1\n");
  // Without its journal a member's save says what is missing and what root runs; root's next
  // save makes the journal again, the group's, and the members save again.
  if (!fs::exists(Side("-journal"))) {
    const ProgramResult member = AsMember({"set", "applications", "b", "2"});
    EXPECT_EQ(member.status, 2);
    EXPECT_THAT(member.err,
                HasSubstr("Cannot make the registry's journal " + Side("-journal").string() +
                          ": Permission denied; root makes it with ostrel-config "
                          "make-store"));
    ASSERT_EQ(AsRoot({"set", "applications", "c", "3"}).status, 0);
  }
  const FileState journal = StateOf(Side("-journal"));
  EXPECT_EQ(journal.mode, S_IFREG | 0664);
  EXPECT_EQ(journal.gid, Group());
  ASSERT_EQ(AsMember({"set", "applications", "b", "2"}).status, 0);

  // A byte in the journal makes a change that looks interrupted: a reader who may not write is
  // told of the journal, a member's reader undoes it, and everyone reads again.
  ASSERT_EQ(AsUser(kMember, {Group()},
                   [&] {
                     std::ofstream(Side("-journal"), std::ios::binary) << "x";
                     return 0;
                   }),
            0);
  const ProgramResult stopped = AsOutsider({"list", "applications"});
  if (stopped.status != 0) {
    EXPECT_THAT(stopped.err, HasSubstr("holds a change that was interrupted; it is undone from "
                                       "its journal " +
                                       Side("-journal").string()));
  }
  EXPECT_EQ(AsMember({"list", "applications"}).status, 0);
  EXPECT_EQ(AsOutsider({"list", "applications"}).status, 0);
  ASSERT_EQ(AsMember({"set", "applications", "d", "4"}).status, 0);
}

// The store and its folder are made by root alone: a member who finds either missing is told
// what root runs, and can make neither, not even an empty file that would become the store.
TEST_F(SharedFolder, OnlyRootMakesAMissingStoreOrFolder) {
  Install();
  const auto memberMakes = [&] {
    return AsUser(kMember, {Group()}, [&] {
      return ::open(store_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666) >= 0 ? 1 : 0;
    });
  };
  for (const bool folderToo : {false, true}) {
    SCOPED_TRACE(folderToo ? "folder missing" : "store missing");
    fs::remove(store_);
    fs::remove(Side("-journal"));
    if (folderToo) fs::remove(folder_);
    const ProgramResult member = AsMember({"set", "applications", "a", "1"});
    EXPECT_EQ(member.status, 2);
    EXPECT_THAT(member.err,
                HasSubstr(folderToo ? "its folder " + folder_.string() + " does not exist"
                                    : "The registry file " + store_.string() +
                                          " does not exist; root makes it with "
                                          "ostrel-config make-store"));
    EXPECT_NE(memberMakes(), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(store_)));
    ASSERT_EQ(AsRoot({"make-store", group_}).status, 0);
    EXPECT_EQ(StateOf(folder_).mode, S_IFDIR | 0755);
    EXPECT_EQ(StateOf(folder_).gid, Group());
    for (const fs::path& file : {store_, Side("-journal")}) {
      const FileState made = StateOf(file);
      EXPECT_EQ(made.mode, S_IFREG | 0664) << file;
      EXPECT_EQ(made.uid, 0u) << file;
      EXPECT_EQ(made.gid, Group()) << file;
    }
    EXPECT_EQ(AsMember({"set", "applications", "b", "2"}).status, 0);
    EXPECT_EQ(AsMember({"make-store", group_}).status, 2);
  }
}

// An empty file that a member made for a missing store under the older layout never becomes the
// store: the upgrade puts root's in its place.
TEST_F(SharedFolder, AStoreThatAMemberMadeIsReplacedByRootsOnUpgrade) {
  OlderLayout("x");
  fs::remove(store_);
  ASSERT_EQ(AsUser(kMember, {Group()},
                   [&] { return ::open(store_.c_str(), O_WRONLY | O_CREAT, 0666) >= 0 ? 0 : 1; }),
            0);
  EXPECT_EQ(StateOf(store_).uid, kMember);
  Install();
  EXPECT_EQ(StateOf(store_).uid, 0u);
  EXPECT_EQ(StateOf(store_).mode, S_IFREG | 0664);
  ASSERT_EQ(AsMember({"set", "applications", "a", "1"}).status, 0);
  EXPECT_EQ(Config(kMember, {}, {"set", "applications", "b", "2"}).status, 2);
}

// make-store changes only a folder of the store's own: root's folder with other files in it
// (such as /tmp) or another user's is left as it is.
TEST_F(SharedFolder, MakeStoreLeavesAFolderOfOtherFilesAlone) {
  fs::create_directory(folder_);
  std::ofstream(folder_ / "other") << "x";
  const FileState folder = StateOf(folder_);
  const ProgramResult result = AsRoot({"make-store", group_});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr("is not root's or holds other files"));
  EXPECT_EQ(StateOf(folder_), folder);
  EXPECT_FALSE(fs::exists(store_));
}

}  // namespace
}  // namespace ostrel::testing

#endif
