#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/pairs/StringList.h"
#include "core/text/FileTextEncoding.h"
#include "core/text/TextDecoding.h"

namespace ostrel {

// String values as hex data: "NAME"=hex(1):41,00 is the string value of the bytes 41 00, zero-
// terminated, in the file's encoding. The registry editor writes string values this way when
// they hold what no quoted string can, and so do we.

// Whether `value` must be written as hex(1): data: it holds a character below U+0020 other than
// tab (a line break above all), which would end or break a quoted string.
bool NeedsHexString(std::string_view value);

// Appends the entry `start` + hex(1): + the bytes of `value` in `encoding` with their zero
// terminator, to `lines`, in the registry editor's layout: bytes in two lower-case hex digits,
// separated by commas; when a line reaches 77 characters and bytes follow, it ends in "\" and
// the next line goes on after two blanks. `start` is the quoted name and its "=".
void AppendHexStringEntry(StringList& lines, std::string start, std::string_view value,
                          FileTextEncoding encoding);

// The text of hex(1): or hex(2): data (letter case ignored, lines already joined): its bytes up
// to the first zero character in the program's text, where the bytes are UTF-16LE in a UTF-16
// file and the 8-bit encoding of registration files in any other. Nothing when `value` is no
// such data, or a byte is not one or two hex digits.
std::optional<std::string> DecodeHexString(std::string_view value, TextEncoding fileEncoding);

}  // namespace ostrel
