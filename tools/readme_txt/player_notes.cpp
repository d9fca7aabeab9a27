/*
 * Turns the marked part of a Markdown README into wrapped plain text and pours it into a template.
 * PlayerNotesText splits the README into lines, finds the two markers and walks the lines between
 * them block by block: heading, table, list item or paragraph. Each block appends finished lines
 * to one list, which is joined at the end. PlainInline drops the marks before a width is measured,
 * so that columns and line lengths count what is printed, and Wrap fills the lines for tables and
 * running text alike. FillReadmeTemplate is a separate last step that also settles the line
 * endings.
 */
#include "tools/readme_txt/player_notes.h"

#include <algorithm>
#include <vector>

namespace {
using Lines = std::vector<std::string>;

// Takes LF and CR LF endings alike. A final newline adds no empty last line: "a\n\nb\n" gives "a",
// "" and "b".
Lines SplitLines(std::string_view text) {
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Strips spaces only; tabs stay.
std::string Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    const size_t last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The words of text filled into lines of at most width, the first starting
// with first, the rest with rest.
void Wrap(const std::string& text, const std::string& first, const std::string& rest, int width,
          Lines* out) {
    std::string line = first;
    // True while line holds just its prefix. A word wider than the whole line is then still
    // placed, on a line of its own, instead of being split or pushed on forever.
    bool empty = true;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(i, end - i);
        i = end;
        if (word.empty()) continue;
        // The 1 is the space before the word: at width 76 a line of 70 takes a word of 5, but not
        // one of 6.
        if (!empty && static_cast<int>(line.size() + 1 + word.size()) > width) {
            out->push_back(line);
            line = rest;
            empty = true;
        }
        if (!empty) line += ' ';
        line += word;
        empty = false;
    }
    if (!empty || out->empty()) out->push_back(line);
}

// The cells of a table row "| a | b |".
Lines Cells(const std::string& row) {
    // The result has at least one cell, even for an empty row; Table relies on that when it reads
    // cell 0.
    Lines cells;
    std::string_view rest(row);
    if (StartsWith(rest, "|")) rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '|') rest.remove_suffix(1);
    size_t start = 0;
    for (;;) {
        const size_t bar = rest.find('|', start);
        // For the last cell bar is npos, and the huge count that results is cut by substr to the
        // rest of the row.
        cells.push_back(PlainInline(Trim(rest.substr(start, bar - start))));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return cells;
}

// Matches the line under a table's header, such as "|---|:-:|". A row of blank cells matches too
// and is left out of the table.
bool IsRule(const std::string& row) {
    return row.find_first_not_of("|-: ") == std::string::npos;
}

// A table: the first column as wide as its widest cell (up to a limit; a
// longer one gets lines of its own), the others after it, wrapped under
// themselves.
constexpr size_t FirstColumnLimit = 30;
void Table(const Lines& rows, Lines* out) {
    std::vector<Lines> cells;
    size_t firstWidth = 0;
    for (const std::string& row : rows) {
        if (IsRule(row)) continue;
        cells.push_back(Cells(row));
        if (cells.back()[0].size() <= FirstColumnLimit)
            firstWidth = std::max(firstWidth, cells.back()[0].size());
    }
    const std::string indent = "  ";
    // Where the second column starts: with a widest first cell of 12 it is 2 + 12 + 2 = 16 spaces.
    const std::string gap(indent.size() + firstWidth + 2, ' ');
    for (const Lines& row : cells) {
        std::string rest;
        // Only the first column is aligned; the cells from the third on follow the second after a
        // single space.
        for (size_t i = 1; i < row.size(); ++i) rest += (i > 1 ? " " : "") + row[i];
        std::string first = indent + row[0];
        // Every first cell within the limit went into firstWidth, so a wider one here is over the
        // limit.
        if (row[0].size() > firstWidth) {
            Wrap(row[0], indent, indent, PlayerNotesWidth, out);
            first = gap;
        }
        first.resize(gap.size(), ' ');
        Wrap(rest, first, gap, PlayerNotesWidth, out);
    }
}

// Drops every "(...)" that holds a link, and the space before it.
std::string DropLinkedParentheses(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '(') {
            // Counts nesting so that the ")" of a link target does not end the outer parenthesis:
            // "Keys (see [Keys](k.md)) work" becomes "Keys work". The target's own "(k.md" has no
            // "](" in it and is kept for PlainInline; a "(" that is never closed is copied as it
            // stands.
            int depth = 0;
            size_t j = i;
            for (; j < s.size(); ++j) {
                if (s[j] == '(') ++depth;
                if (s[j] == ')' && --depth == 0) break;
            }
            if (j < s.size() && s.substr(i, j - i).find("](") != std::string_view::npos) {
                while (!out.empty() && out.back() == ' ') out.pop_back();
                i = j + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}
}  // namespace

std::string PlainInline(std::string_view markdown) {
    // Has to come first: once a link is reduced to its text, the "](" that marks its parenthesis
    // is gone.
    const std::string s = DropLinkedParentheses(markdown);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '`') continue;
        if (c == '*' && i + 1 < s.size() && s[i + 1] == '*') {
            ++i;
            continue;
        }
        // [text](target): the text alone.
        if (c == '[') {
            // Without both "](" and a later ")" the bracket is copied as an ordinary character.
            // The recursive call drops marks inside the link's text.
            const size_t close = s.find("](", i);
            const size_t end = close == std::string::npos ? close : s.find(')', close);
            if (end != std::string::npos) {
                out += PlainInline(s.substr(i + 1, close - i - 1));
                i = end;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool PlayerNotesText(std::string_view readme, std::string* text, std::string* why) {
    const Lines all = SplitLines(readme);
    const auto begin = std::find_if(all.begin(), all.end(), [](const std::string& l) {
        return StartsWith(Trim(l), PlayerNotesBegin);
    });
    // The search starts at the first marker, so an end marker before it does not count. Both
    // compare only the start of the trimmed line, whatever follows there.
    const auto end = std::find_if(
        begin, all.end(), [](const std::string& l) { return StartsWith(Trim(l), PlayerNotesEnd); });
    if (begin == all.end() || end == all.end()) {
        *why =
            "no player notes: the README has no \"<!-- player notes\" ... \"<!-- end of "
            "player notes\" part";
        return false;
    }
    Lines out;
    bool lastWasItem = false;  // the items of a list stand without blank lines between
    // The loop header does not advance line: each kind of block takes a different number of lines
    // and moves on by itself.
    for (auto line = begin + 1; line != end;) {
        const std::string trimmed = Trim(*line);
        if (trimmed.empty()) {
            ++line;
            continue;
        }
        const bool item = StartsWith(trimmed, "- ");
        // Blank source lines are never copied; the single blank between blocks is made here. Items
        // separated by blanks in the README therefore still end up together.
        if (!out.empty() && !out.back().empty() && !(item && lastWasItem)) out.push_back("");
        lastWasItem = item;
        if (StartsWith(trimmed, "#")) {
            // Without a space find gives npos, and npos + 1 is 0, so the whole line is kept. "##
            // Controls" gives "Controls" over eight dashes, whatever the heading's level.
            const std::string heading = PlainInline(Trim(trimmed.substr(trimmed.find(' ') + 1)));
            out.push_back(heading);
            out.push_back(std::string(heading.size(), '-'));
            ++line;
            continue;
        }
        if (StartsWith(trimmed, "|")) {
            Lines rows;
            for (; line != end && StartsWith(Trim(*line), "|"); ++line) rows.push_back(Trim(*line));
            Table(rows, &out);
            continue;
        }
        // A list item runs on over its indented lines; a paragraph to the next blank line.
        std::string joined = item ? trimmed.substr(2) : trimmed;
        // The line that ends the block is not consumed; the outer loop looks at it next.
        for (++line; line != end; ++line) {
            const std::string next = Trim(*line);
            if (next.empty() || StartsWith(next, "#") || StartsWith(next, "|") ||
                StartsWith(next, "- ") || (item && !StartsWith(*line, " ")))
                break;
            joined += " " + next;
        }
        // Marks are dropped after joining, so that a link or parenthesis broken over two source
        // lines is still recognised.
        Wrap(PlainInline(joined), item ? "- " : "", item ? "  " : "", PlayerNotesWidth, &out);
    }
    text->clear();
    for (const std::string& l : out) *text += l + "\n";
    return true;
}

std::string FillReadmeTemplate(std::string_view templ, std::string_view version,
                               std::string_view notes) {
    std::string filled(templ);
    // The search goes on after the inserted value, so a value that contains its own key is not
    // filled in again and the loop ends.
    auto replace = [&filled](std::string_view key, std::string_view value) {
        for (size_t at = filled.find(key); at != std::string::npos;
             at = filled.find(key, at + value.size()))
            filled.replace(at, key.size(), value);
    };
    // The version goes in before the notes, so the same placeholder inside the notes stays as
    // written.
    replace("@PROJECT_VERSION@", version);
    // The template alone decides how much space follows the notes.
    std::string body(notes);
    while (!body.empty() && body.back() == '\n') body.pop_back();
    replace("@PLAYER_NOTES@", body);
    std::string out;
    // SplitLines has removed any CR, so a template that already has CR LF endings does not get a
    // second CR.
    for (const std::string& line : SplitLines(filled)) out += line + "\r\n";
    return out;
}
