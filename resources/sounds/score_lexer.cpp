/*
 * Walks the text once, byte by byte, and cuts it into words that carry the position of their first
 * byte. Movement goes through one helper, so line and column stay right across blanks, comments
 * and line breaks.
 */
#include "resources/sounds/score_lexer.h"

namespace songc {
namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsBreak(char c) {
    return IsSpace(c) || c == '{' || c == '}' || c == '(' || c == ')';
}
}  // namespace

std::vector<Token> LexScore(std::string_view text) {
    std::vector<Token> tokens;
    int line = 1, column = 1;
    size_t i = 0;
    auto advance = [&] {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        ++i;
    };
    while (i < text.size()) {
        char c = text[i];
        if (IsSpace(c)) {
            advance();
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') advance();
        } else if (c == '{' || c == '}' || c == '(') {
            tokens.push_back({std::string(1, c), line, column});
            advance();
        } else {
            Token t{"", line, column};
            // The first byte is taken without asking IsBreak, so ")" can open a word and the loop
            // always moves on: "a)*2" gives "a" and ")*2".
            do {
                t.text += text[i];
                advance();
            } while (i < text.size() && !IsBreak(text[i]));
            tokens.push_back(t);
        }
    }
    return tokens;
}

}  // namespace songc
