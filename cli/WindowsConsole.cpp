/*
 * Reads the arguments from the wide command line and shows UTF-8 output on a console. The buffer
 * sets up no put area, so writes reach overflow or xsputn and gather in pending_. From 4096 bytes
 * on, or at a sync, Flush converts the whole characters to UTF-16 and writes them, keeping a
 * cut-short tail for later bytes to complete. ShowOnConsole does not restore the stream, so its
 * caller must put the old buffer back before the returned one is destroyed.
 */
#include "cli/WindowsConsole.h"

#ifdef _WIN32

#include <shellapi.h>

#include <cstdint>

#include "core/text/Utf8.h"
#include "core/text/win/WideText.h"

namespace ostrel::cli {

namespace {

// The length of the beginning of `text` that holds no character cut short at its end.
std::size_t WholeCharacters(std::string_view text) {
  std::size_t end = text.size();
  // A UTF-8 character is at most four bytes: look back over up to three continuation bytes.
  for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const auto byte = static_cast<std::uint8_t>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    if (byte >= 0xC0) {
      // If the text ends in E2 82, the lead byte E2 is found at back = 2 but announces 3 bytes, so
      // both bytes are held back.
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      if (back < length) end = text.size() - back;  // its sequence is not complete yet
    }
    break;
  }
  return end;
}

}  // namespace

std::vector<std::string> WideCommandLineArguments() {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(win::Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return args;
}

bool ConsoleTextBuffer::Flush(bool all) {
  const std::size_t end = all ? pending_.size() : WholeCharacters(pending_);
  if (end == 0) return true;
  const std::wstring wide = win::WideFromUtf8(std::string_view(pending_).substr(0, end));
  // Removed before the write, so text that the console refuses is not sent again by a later flush.
  pending_.erase(0, end);
  const wchar_t* text = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(left > 16384 ? 16384 : left);
    // A call may take less than the chunk, so the loop advances by `written`; zero counts as
    // failure, or the loop could run forever.
    if (!::WriteConsoleW(console_, text, chunk, &written, nullptr) || written == 0) return false;
    text += written;
    left -= written;
  }
  return true;
}

ConsoleTextBuffer::int_type ConsoleTextBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : traits_type::eof();
  pending_.push_back(traits_type::to_char_type(c));
  if (pending_.size() >= 4096 && !Flush(false)) return traits_type::eof();
  return c;
}

std::streamsize ConsoleTextBuffer::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<std::size_t>(n));
  if (pending_.size() >= 4096 && !Flush(false)) return 0;
  return n;
}

int ConsoleTextBuffer::sync() { return Flush(false) ? 0 : -1; }

std::unique_ptr<ConsoleTextBuffer> ShowOnConsole(std::ostream& stream, DWORD handle) {
  HANDLE console = ::GetStdHandle(handle);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || console == nullptr || !::GetConsoleMode(console, &mode)) {
    return nullptr;
  }
  auto buffer = std::make_unique<ConsoleTextBuffer>(console);
  stream.rdbuf(buffer.get());
  return buffer;
}

}  // namespace ostrel::cli

#endif
