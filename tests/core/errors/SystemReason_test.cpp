// The system's own words for an error code.
#include "core/errors/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ostrel::testing {
namespace {

#ifdef _WIN32
// What the system says for `code`, asked directly, its line break taken off.
std::string Asked(unsigned long code) {
  wchar_t text[512] = {};
  // No arguments are passed, so IGNORE_INSERTS is needed to leave placeholders such as %1 in the
  // text alone. The result is the length without the terminating null, or 0 on failure, which
  // makes the text empty.
  const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, 512, nullptr);
  std::wstring wide(text, length);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) {
    wide.pop_back();
  }
  // One UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair needs four for its
  // two units, so this is enough room. The resize then cuts it to the bytes written.
  std::string utf8(wide.size() * 3, '\0');
  utf8.resize(static_cast<std::size_t>(
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
  return utf8;
}

TEST(SystemReason, IsTheSystemsTextForAWin32CodeWithoutItsLineBreak) {
  for (const unsigned long code : {ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND,
                                   ERROR_CHILD_MUST_BE_VOLATILE, ERROR_INVALID_PARAMETER}) {
    SCOPED_TRACE(code);
    const std::string reason = SystemReason(code);
    EXPECT_EQ(reason, Asked(code));
    // Asked returns an empty string when the system has no text, so equality alone could pass with
    // two empty strings.
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos);
  }
  EXPECT_EQ(SystemReason(std::error_code(ERROR_ACCESS_DENIED, std::system_category())),
            Asked(ERROR_ACCESS_DENIED));
}

TEST(SystemReason, LastReasonIsTheCodeOfTheCallThatFailed) {
  ClearLastReason();
  EXPECT_EQ(LastSystemReason(), "");
  // The folder is missing too, hence "path not found" rather than "file not found".
  EXPECT_EQ(::GetFileAttributesW(L"C:\\no\\such\\folder\\file"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(LastSystemReason(), Asked(ERROR_PATH_NOT_FOUND));
}

TEST(SystemReason, AnUnknownCodeIsNamedByItsNumber) {
  // 0x2FFFFFFF is 805306367 in decimal.
  EXPECT_EQ(SystemReason(0x2FFFFFFFUL), "Error 805306367");
}
#else
TEST(SystemReason, IsStrerrorsTextForAnErrno) {
  for (const int code : {ENOENT, EACCES, EISDIR}) {
    EXPECT_EQ(SystemReason(static_cast<unsigned long>(code)), std::strerror(code));
    EXPECT_EQ(SystemReason(std::error_code(code, std::generic_category())), std::strerror(code));
  }
}

TEST(SystemReason, LastReasonIsErrnosText) {
  ClearLastReason();
  // A cleared code gives an empty text, not the words strerror has for 0.
  EXPECT_EQ(LastSystemReason(), "");
  errno = ENOENT;
  EXPECT_EQ(LastSystemReason(), std::strerror(ENOENT));
}
#endif

}  // namespace
}  // namespace ostrel::testing
