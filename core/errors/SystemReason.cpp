/*
 * Turns system error codes into text for the user. The error_code and last-error functions hand
 * their number to SystemReason(unsigned long), which asks the platform for the words and trims
 * them. The last-error state is shared with other calls: run ClearLastReason, then the operation,
 * then LastSystemReason before anything else can change it.
 */
#include "core/errors/SystemReason.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <cstring>

namespace ostrel {

namespace {

std::string WithoutTrailingSpace(std::string text) {
  // FormatMessageW ends its texts with CR LF, so "Access is denied.\r\n" loses both bytes here.
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

#ifdef _WIN32
std::string Utf8(const wchar_t* text, int length) {
  // The first call only measures; given an explicit length, WideCharToMultiByte adds no
  // terminating null, so the size fits the string exactly.
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}
#endif

}  // namespace

std::string SystemReason(unsigned long code) {
  std::string text;
#ifdef _WIN32
  wchar_t* buffer = nullptr;
  // Language 0: the user's language, else the system's, else English.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // The buffer stays null when no text is found for the code, which leaves text empty for the
  // "Error N" fallback.
  if (buffer != nullptr) {
    text = Utf8(buffer, static_cast<int>(length));
    ::LocalFree(buffer);
  }
#else
  text = std::strerror(static_cast<int>(code));
#endif
  text = WithoutTrailingSpace(std::move(text));
  return text.empty() ? "Error " + std::to_string(code) : text;
}

std::string SystemReason(const std::error_code& error) {
#ifdef _WIN32
  if (error.category() == std::system_category()) {
    return SystemReason(static_cast<unsigned long>(error.value()));
  }
#else
  if (error.category() == std::system_category() || error.category() == std::generic_category()) {
    return SystemReason(static_cast<unsigned long>(error.value()));
  }
#endif
  return error.message();
}

std::string LastSystemReason() {
#ifdef _WIN32
  if (const DWORD code = ::GetLastError(); code != ERROR_SUCCESS) return SystemReason(code);
#endif
  const int error = errno;
  return error == 0 ? std::string() : SystemReason(static_cast<unsigned long>(error));
}

void ClearLastReason() {
#ifdef _WIN32
  ::SetLastError(ERROR_SUCCESS);
#endif
  errno = 0;
}

}  // namespace ostrel
