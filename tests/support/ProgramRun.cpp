/*
 * Runs a program as a child process with its standard streams tied to files, and returns what it
 * wrote and its exit status. RunProgram writes the input file, calls the platform's Run, which
 * returns once the child has ended, and then reads the output files. Under Windows, Run changes
 * this process's environment for the child to inherit and restores it; elsewhere the forked child
 * changes only its own. Output sent to a pseudo-terminal is copied into the same stdout file, so
 * RunProgram reads it back the same way.
 */
#include "tests/support/ProgramRun.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>

#include "core/text/win/WideText.h"
#else
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace ostrel::testing {

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps Windows from turning \n into \r\n. A failed open also leaves the stream in a
  // failed state, so the one check after the write covers both.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("Cannot write " + path.string());
}

// A file that cannot be opened reads as empty.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#ifdef _WIN32

// `arg` quoted so that the program's argument parsing gives it back unchanged: backslashes
// count only before a double quote, where each is doubled.
std::wstring QuotedArgument(const std::wstring& arg) {
  // An empty argument must be quoted too, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: a\"b gives
    // a\\\"b. Before other characters they stay as they are.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(2 * backslashes, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

// The arguments are the program's UTF-8 text, which it reads from the wide command line.
std::wstring Wide(const std::string& text) { return win::WideFromUtf8(text); }

// A handle closed when this object goes away.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() {
    // Windows calls report failure with either value, depending on the function; neither is a
    // handle to close.
    if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

HANDLE InheritedFile(const fs::path& path, bool write) {
  // TRUE makes the handle inheritable, without which the child could not use it as a standard
  // stream.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE file = CreateFileW(
      path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
      &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("Cannot open " + path.string());
  return file;
}

int Run(const fs::path& program, const ProgramRequest& request, const fs::path& in,
        const fs::path& out, const fs::path& err) {
  if (request.outToTerminal) throw std::runtime_error("No terminal to run on under Windows");
  // The child inherits our environment: change it for the run, and back afterwards.
  struct Variable {
    std::string name;
    std::optional<std::string> before;
  };
  std::vector<Variable> changed;
  for (const auto& [name, value] : request.environment) {
    Variable& variable = changed.emplace_back(Variable{name, std::nullopt});
    // getenv reads the C runtime's own copy, which SetEnvironmentVariableA does not change, so a
    // name listed twice still saves its original value.
    if (const char* before = std::getenv(name.c_str())) variable.before = before;
    SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
  }
  // A destructor does the restoring, so that it also happens when opening a file or starting the
  // program throws.
  struct Restore {
    std::vector<Variable>& changed;
    ~Restore() {
      for (const Variable& v : changed) {
        SetEnvironmentVariableA(v.name.c_str(), v.before ? v.before->c_str() : nullptr);
      }
    }
  } restore{changed};
  // The program's path comes first because the child takes its argument 0 from the command line.
  std::wstring commandLine = QuotedArgument(program.wstring());
  for (const std::string& arg : request.args) commandLine += L" " + QuotedArgument(Wide(arg));

  const Handle input(InheritedFile(in, false));
  const Handle output(InheritedFile(out, true));
  const Handle error(InheritedFile(err, true));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.Get();
  startup.hStdOutput = output.Get();
  startup.hStdError = error.Get();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    throw std::runtime_error("Cannot start " + program.string());
  }
  const Handle processHandle(process.hProcess);
  const Handle thread(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}

#else

// A pseudo-terminal in raw mode, both ends closed when this object goes away.
struct Terminal {
  int outer = -1;  // the end this program reads
  int inner = -1;  // the end the child writes to

  Terminal() {
    // Raw mode switches off output processing, which would otherwise turn each \n into \r\n.
    termios raw{};
    ::cfmakeraw(&raw);
    if (::openpty(&outer, &inner, nullptr, &raw, nullptr) != 0) {
      throw std::runtime_error("Cannot open a pseudo-terminal");
    }
  }
  ~Terminal() {
    Close(outer);
    Close(inner);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    // Makes a second call harmless: Run closes the inner end early and the destructor comes to it
    // again.
    fd = -1;
  }

  // Everything written to the other end until its last holder closed it.
  std::string ReadAll() {
    // The caller must have closed its own inner end first, or the read would wait forever.
    std::string bytes;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(outer, buffer, sizeof buffer);
      if (got > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        return bytes;  // Linux reports EIO once the other end is closed and all is read
      }
    }
  }
};

// Runs in the forked child and must not return into the test program. It leaves by _exit, which
// skips the exit handlers and stream buffers copied from the parent; any failure here shows up as
// status 127.
[[noreturn]] void RunChild(const fs::path& program, const ProgramRequest& request,
                           const fs::path& in, const fs::path& out, const fs::path& err,
                           Terminal* terminal) {
  const auto redirect = [](const fs::path& path, int flags, int target) {
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0 || ::dup2(fd, target) < 0) ::_exit(127);
    ::close(fd);
  };
  redirect(in, O_RDONLY, STDIN_FILENO);
  if (terminal != nullptr) {
    // Only standard output may keep the terminal open in the child, so that the parent's reading
    // ends when the child's output does.
    if (::dup2(terminal->inner, STDOUT_FILENO) < 0) ::_exit(127);
    ::close(terminal->inner);
    ::close(terminal->outer);
  } else {
    redirect(out, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  }
  redirect(err, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  for (const auto& [name, value] : request.environment) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  // execv wants writable, null-terminated strings, so the name and arguments are copied into
  // locals that live until the call.
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> args = request.args;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execv(name.c_str(), argv.data());
  ::_exit(127);
}

int Run(const fs::path& program, const ProgramRequest& request, const fs::path& in,
        const fs::path& out, const fs::path& err) {
  std::optional<Terminal> terminal;
  // Opened before the fork, so that both processes hold its ends.
  if (request.outToTerminal) terminal.emplace();
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("Cannot start " + program.string());
  if (child == 0) RunChild(program, request, in, out, err, terminal ? &*terminal : nullptr);
  if (terminal) {
    // Read while it runs, so that a full terminal buffer cannot stop it.
    Terminal::Close(terminal->inner);
    WriteFile(out, terminal->ReadAll());
  }
  int status = 0;
  // A signal can interrupt the wait while the child is still running; then it is simply repeated.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("Cannot wait for " + program.string());
  }
  // A child ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace

ProgramResult RunProgram(const fs::path& program, const ProgramRequest& request,
                         const fs::path& scratch) {
  const fs::path in = scratch / "stdin";
  const fs::path out = scratch / "stdout";
  const fs::path err = scratch / "stderr";
  // `scratch` must already exist. The file names are fixed, so runs that overlap need separate
  // folders.
  WriteFile(in, request.in);
  ProgramResult result;
  result.status = Run(program, request, in, out, err);
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

fs::path ProgramBesideTests(const std::string& name) {
#ifdef _WIN32
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    // A result equal to the buffer size means the path was cut off; the buffer is doubled and the
    // call repeated.
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  return fs::path(self).parent_path() / (name + ".exe");
#else
  // The link names the running executable itself, whatever the current folder or argument 0.
  return fs::read_symlink("/proc/self/exe").parent_path() / name;
#endif
}

}  // namespace ostrel::testing
