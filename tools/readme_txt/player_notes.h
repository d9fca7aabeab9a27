#pragma once
// The player's notes of the README (its text between the two markers below)
// as plain text for the Windows zip's README.txt, so the two never drift
// apart: headings underlined, tables in aligned columns, paragraphs and list
// items wrapped, the Markdown marks dropped, and every parenthesis that holds
// a link dropped whole (the pages it names are not in the zip).
#include <string>
#include <string_view>

inline constexpr std::string_view PlayerNotesBegin = "<!-- player notes";
inline constexpr std::string_view PlayerNotesEnd = "<!-- end of player notes";
inline constexpr int PlayerNotesWidth = 76;

// The notes of readme as plain text, lines ending in "\n"; false (and *why
// set) when the README has no such part.
bool PlayerNotesText(std::string_view readme, std::string* text, std::string* why);
// The text with its Markdown marks dropped, as the notes write it.
std::string PlainInline(std::string_view markdown);
// The template with "@PROJECT_VERSION@" and "@PLAYER_NOTES@" filled in, every
// line ending in CR LF.
std::string FillReadmeTemplate(std::string_view templ, std::string_view version,
                               std::string_view notes);
