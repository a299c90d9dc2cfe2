#pragma once

// Text is UTF-8 on Linux and the ANSI code page (1252 in the test prefix) on Windows: a test
// spells letters beyond ASCII for each, NATIVE("gr\xC3\xBC\xC3\x9F" "e", "gr\xFC\xDF" "e").
#ifdef _WIN32
#define NATIVE(utf8, cp1252) cp1252
#else
#define NATIVE(utf8, cp1252) utf8
#endif
