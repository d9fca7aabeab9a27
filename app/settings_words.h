#pragma once
// The settings file's words (names, switches, key names) compare without
// regard to case, and only in ASCII, whatever the locale.
#include <string_view>

inline char LowerSettingsLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerSettingsLetter(a[i]) != LowerSettingsLetter(b[i])) return false;
    return true;
}
