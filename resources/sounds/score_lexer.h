#pragma once
// Splits a score into words with their line and column. Braces and "(" are
// words of their own; ")" keeps the repeat and transpose suffix glued to it
// (")*4-12"); "#" at the start of a word comments out the rest of the line.
#include <string>
#include <string_view>
#include <vector>

namespace songc {

struct Token {
    std::string text;
    int line;
    int column;
};

std::vector<Token> LexScore(std::string_view text);

}  // namespace songc
