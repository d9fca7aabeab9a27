#pragma once
// Windows only: the game keeps every path as UTF-8; the system's wide-character
// calls take UTF-16. Text that is not valid UTF-8 converts to an empty string,
// which no call accepts as a path.
#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
