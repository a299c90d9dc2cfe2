#pragma once

#ifdef _WIN32

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <windows.h>

namespace ostrel::cli {

// The program's arguments after its name, from the wide command line, as the program's UTF-8
// text: the narrow argv is in the ANSI code page and has lost every other character.
std::vector<std::string> WideCommandLineArguments();

// A stream buffer that shows the program's UTF-8 text on a Windows console through
// WriteConsoleW, so that every character shows whatever the console's code page. Bytes are kept
// until they form whole characters; what forms none is shown as the Windows-1252 character of
// each byte, as the program reads 8-bit text.
class ConsoleTextBuffer final : public std::streambuf {
 public:
  explicit ConsoleTextBuffer(HANDLE console) : console_(console) {}
  ~ConsoleTextBuffer() override { Flush(true); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Flush(bool all);

  HANDLE console_;
  std::string pending_;
};

// Points `stream` at the console when `handle` is one (a ConsoleTextBuffer, returned to be kept
// alive while the stream is used); a pipe or a file keeps the bytes as they are, and nothing is
// returned.
std::unique_ptr<ConsoleTextBuffer> ShowOnConsole(std::ostream& stream, DWORD handle);

}  // namespace ostrel::cli

#endif
