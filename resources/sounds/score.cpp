/*
 * Compiles score text into a song: the text is split into words, and one Compiler walks them,
 * filling the CompiledSong it was given. At the top level pos_ steps over 'song', 'pattern' and
 * 'track' statements; the body of a track or pattern is a range of token indexes that Run plays
 * word by word. Groups and pattern calls play such ranges again, so one TrackState carries the
 * cursor and defaults through all of them. A pattern must be defined before it is called, and the
 * metre set before the bar lines that rely on it. The first error stops the compile.
 */
#include "resources/sounds/score.h"

#include <cctype>
#include <charconv>
#include <map>

#include "resources/sounds/score_lexer.h"

namespace songc {
namespace {
constexpr int MaxKey = 95;  // eight octaves of twelve
// About half of what int32_t holds, so a cursor plus a step of up to 65535 can be added first and
// checked after without overflowing.
constexpr int32_t MaxPosition = 1 << 30;
constexpr long MaxSteps = 5'000'000;  // bounds what repeats may expand to

// Parses a whole decimal number (optionally signed) from all of text.
bool ParseNumber(std::string_view text, long* value) {
    // from_chars accepts a leading minus but not a plus, so the plus is taken off here.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // from_chars stops quietly at the first character it can't use, so "12x" is caught only by
    // comparing end. A number too big for long comes back as an error code, and so do empty words.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Takes the digits at the front of text.
std::string_view TakeDigits(std::string_view& text) {
    // No sign is taken, and no digits at all gives an empty view, which ParseNumber then refuses.
    // Callers rely on that pair to catch a missing number. From "12v90" it returns "12" and leaves
    // "v90" in text.
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// Patterns are kept as indexes, not copies, which holds because tokens_ is not changed after
// construction.
struct Pattern {
    size_t begin, end;  // token range of the body, braces excluded
};

// Passed by reference through groups and pattern calls, so a setting made inside one stays in
// force after it ends. Transposition is passed by value instead and ends with its group.
struct TrackState {
    CompiledTrack* track;
    int32_t cursor = 0;
    int defaultLength = 1;
    int defaultStep = -1;      // -1: a note moves on by its length
    int pan = NoValue;         // pan given to every note, from "P"
    int nextVolume = NoValue;  // "v" and "p" on their own wait for the next event
    int nextPan = NoValue;
    int volumeShift = 0;   // "v+N" or "v-N": added to every volume from here on
    bool checking = true;  // false for the trial run of a pattern when it is defined
};

// What a note or rest word says, before it becomes an event.
struct Item {
    // A key left at NoValue marks a rest. Length and step use -1 for "not written", since a
    // written one has no sign and so can't be negative.
    int key = NoValue;
    long length = -1, step = -1, volume = NoValue, pan = NoValue;
};

// Each parsing method returns false once an error is recorded, and its caller must return at once
// so that the first error is the one reported.
class Compiler {
  public:
    // Takes over the tokens but only borrows song, which must outlive the compiler.
    Compiler(std::vector<Token> tokens, CompiledSong* song)
        : tokens_(std::move(tokens)), song_(song) {}

    bool Compile(ScoreError* error);

  private:
    bool Fail(const Token& t, const std::string& message);
    bool Song();
    bool PatternDefinition();
    bool Track();
    bool Field(const Token& t, std::string_view* name, long* value);
    bool FindClose(size_t open, size_t* close);
    bool Run(size_t begin, size_t end, int transpose, TrackState& st);
    bool RunItem(size_t* i, size_t end, int transpose, TrackState& st);
    bool Group(size_t* i, size_t end, int transpose, TrackState& st);
    bool Call(const Token& t, int transpose, TrackState& st);
    bool Setting(const Token& t, TrackState& st);
    bool Suffix(const Token& t, std::string_view text, long* repeat, long* transpose);
    bool Note(const Token& t, int transpose, TrackState& st);
    bool Modifiers(const Token& t, std::string_view rest, Item* item);
    bool Emit(const Token& t, const Item& item, TrackState& st);
    bool Bar(const Token& t, const TrackState& st);
    // Read afresh at each use, so a bar line is measured by the metre set so far. At most 255 *
    // 255 = 65025 clicks.
    int MeasureLength() const { return song_->beatsPerMeasure * song_->clicksPerBeat; }

    std::vector<Token> tokens_;
    CompiledSong* song_;
    // std::less<> lets Call look a name up by string_view without building a string.
    std::map<std::string, Pattern, std::less<>> patterns_;
    bool seenTrack_[TrackCount] = {};
    bool repeatEndSet_ = false;
    // Counted over the whole score, trial runs included, and never reset.
    long steps_ = 0;
    // Next word at the top level; Run and the methods under it keep their own index.
    size_t pos_ = 0;
    ScoreError error_;
};

bool Compiler::Fail(const Token& t, const std::string& message) {
    // Returning false lets a caller record the error and leave in one statement.
    error_ = {t.line, t.column, message};
    return false;
}

bool Compiler::Compile(ScoreError* error) {
    bool ok = true;
    while (ok && pos_ < tokens_.size()) {
        const std::string& word = tokens_[pos_].text;
        if (word == "song")
            ok = Song();
        else if (word == "pattern")
            ok = PatternDefinition();
        else if (word == "track")
            ok = Track();
        else
            ok = Fail(tokens_[pos_], "expected 'song', 'pattern' or 'track', found '" + word + "'");
    }
    // Left until the end because a later 'song' statement may still change the metre. With 4 beats
    // of 4 clicks the default is 16 * 255 = 4080.
    if (ok && !repeatEndSet_) song_->repeatEnd = MeasureLength() * 255;
    if (!ok && error) *error = error_;
    return ok;
}

// name=value; the value must be a whole number.
bool Compiler::Field(const Token& t, std::string_view* name, long* value) {
    // The name handed back is a view into the token's own text, so it is good for as long as the
    // token is.
    std::string_view text = t.text;
    size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return Fail(t, "expected name=value, found '" + t.text + "'");
    *name = text.substr(0, eq);
    if (!ParseNumber(text.substr(eq + 1), value))
        return Fail(t, "'" + std::string(text.substr(eq + 1)) + "' is not a whole number");
    return true;
}

bool Compiler::Song() {
    ++pos_;
    // The settings end at the first word without '=', which goes back to Compile. A second 'song'
    // statement is allowed and overrides only what it names.
    for (; pos_ < tokens_.size() && tokens_[pos_].text.find('=') != std::string::npos; ++pos_) {
        const Token& t = tokens_[pos_];
        std::string_view name;
        long v;
        if (!Field(t, &name, &v)) return false;
        // Holds v by reference and records the error itself, so a failed check only has to return
        // false.
        auto range = [&](long low, long high) {
            return v >= low && v <= high
                       ? true
                       : Fail(t, std::string(name) + " must lie between " + std::to_string(low) +
                                     " and " + std::to_string(high));
        };
        if (name == "clickMs") {
            if (!range(1, 65535)) return false;
            song_->clickMs = static_cast<uint16_t>(v);
        } else if (name == "beatsPerMeasure") {
            if (!range(1, 255)) return false;
            song_->beatsPerMeasure = static_cast<uint8_t>(v);
        } else if (name == "clicksPerBeat") {
            if (!range(1, 255)) return false;
            song_->clicksPerBeat = static_cast<uint8_t>(v);
        } else if (name == "repeatStart" || name == "repeatEnd") {
            if (!range(0, MaxPosition)) return false;
            (name == "repeatStart" ? song_->repeatStart : song_->repeatEnd) =
                static_cast<int32_t>(v);
            // Or-ed in, so that a later setting doesn't clear the flag. It marks that the score
            // gave an end of its own, even if that was 0.
            repeatEndSet_ |= name == "repeatEnd";
        } else {
            return Fail(t, "unknown song setting '" + std::string(name) + "'");
        }
    }
    return true;
}

// From the "{" at open, finds its matching "}".
bool Compiler::FindClose(size_t open, size_t* close) {
    int depth = 0;
    for (size_t i = open; i < tokens_.size(); ++i) {
        if (tokens_[i].text == "{") ++depth;
        // Depth goes down only on a "}", because && skips the decrement for other words. The scan
        // starts on the opening brace, so depth is 1 before any closing brace is met.
        if (tokens_[i].text == "}" && --depth == 0) {
            *close = i;
            return true;
        }
    }
    return Fail(tokens_[open], "this '{' is never closed");
}

bool Compiler::PatternDefinition() {
    const Token& keyword = tokens_[pos_];
    // The name and the brace must both exist before they are read, so a score that ends after
    // 'pattern' is reported here.
    if (pos_ + 2 >= tokens_.size() || tokens_[pos_ + 2].text != "{")
        return Fail(keyword, "expected: pattern <name> {");
    const Token& name = tokens_[pos_ + 1];
    bool good = !name.text.empty();
    for (char c : name.text) good &= std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    if (!good)
        return Fail(name, "a pattern name is letters, digits and '_', not '" + name.text + "'");
    if (patterns_.count(name.text))
        return Fail(name, "pattern '" + name.text + "' is already defined");
    size_t close;
    if (!FindClose(pos_ + 2, &close)) return false;
    // A trial run finds the pattern's own mistakes even if it is never used.
    CompiledTrack scratch;
    TrackState trial{&scratch};
    // A pattern doesn't know where it will be called, so bar lines and event order can't be judged
    // yet. Keys, volumes and the event limit are still checked, with no transposition: a note
    // outside 0-95 as written fails here even if each call would shift it into range.
    trial.checking = false;
    if (!Run(pos_ + 3, close, 0, trial)) return false;
    // Stored only after the trial run, so a pattern that calls itself, or one defined later, finds
    // no such name. That rules out endless recursion through Call.
    patterns_[name.text] = {pos_ + 3, close};
    // Carries on after the closing brace.
    pos_ = close + 1;
    return true;
}

bool Compiler::Track() {
    const Token& keyword = tokens_[pos_];
    long number;
    // The bounds test comes first, so a score ending in 'track' never reads past the tokens.
    if (pos_ + 1 >= tokens_.size() || !ParseNumber(tokens_[pos_ + 1].text, &number))
        return Fail(keyword, "expected a track number after 'track'");
    if (number < 0 || number >= TrackCount)
        return Fail(tokens_[pos_ + 1], "track numbers run from 0 to 15");
    if (seenTrack_[number])
        return Fail(tokens_[pos_ + 1], "track " + std::to_string(number) + " is already written");
    // A track is written in one statement; a second one would otherwise add to the first one's
    // events.
    seenTrack_[number] = true;
    CompiledTrack& track = song_->tracks[number];
    for (pos_ += 2; pos_ < tokens_.size() && tokens_[pos_].text.find('=') != std::string::npos;
         ++pos_) {
        const Token& t = tokens_[pos_];
        std::string_view name;
        long v;
        if (!Field(t, &name, &v)) return false;
        // The limits are those of the fields stored below: 16 bits for frequency, 8 for the
        // others.
        long high = name == "frequency" ? 65535 : 255;
        if (name != "frequency" && name != "wave" && name != "oneShot")
            return Fail(t, "unknown track setting '" + std::string(name) + "'");
        if (v < 0 || v > high)
            return Fail(t, std::string(name) + " must lie between 0 and " + std::to_string(high));
        if (name == "frequency")
            track.frequency = static_cast<uint16_t>(v);
        else if (name == "wave")
            track.wave = static_cast<uint8_t>(v);
        else
            track.oneShot = static_cast<uint8_t>(v);
    }
    // The word here belongs to the next statement, so pos_ stays on it.
    if (pos_ >= tokens_.size() || tokens_[pos_].text != "{") return true;  // a track without events
    size_t close;
    if (!FindClose(pos_, &close)) return false;
    // Each track starts from a fresh state, so no cursor, default length or pan leaks in from the
    // track before.
    TrackState st{&track};
    if (!Run(pos_ + 1, close, 0, st)) return false;
    pos_ = close + 1;
    return true;
}

bool Compiler::Run(size_t begin, size_t end, int transpose, TrackState& st) {
    // There is no increment here because RunItem moves i on, by one word or past a whole group.
    for (size_t i = begin; i < end;)
        if (!RunItem(&i, end, transpose, st)) return false;
    return true;
}

// "*N" then "+N" or "-N", both optional, after a pattern name or ")".
bool Compiler::Suffix(const Token& t, std::string_view text, long* repeat, long* transpose) {
    *repeat = 1;
    *transpose = 0;
    // "*2+12" gives repeat 2 and transpose 12. The order is fixed: in "+12*2" the "*2" is left
    // over and refused at the end.
    if (!text.empty() && text[0] == '*') {
        text.remove_prefix(1);
        if (!ParseNumber(TakeDigits(text), repeat) || *repeat < 1 || *repeat > MaxEvents)
            return Fail(t, "a repeat count is a number from 1 to 4096");
    }
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        bool down = text[0] == '-';
        text.remove_prefix(1);
        // The sign is already off and TakeDigits takes none, so the size check needs only an upper
        // bound.
        if (!ParseNumber(TakeDigits(text), transpose) || *transpose > MaxKey)
            return Fail(t, "a transposition is + or - and a number of semitones up to 95");
        if (down) *transpose = -*transpose;
    }
    if (!text.empty()) return Fail(t, "unexpected '" + std::string(text) + "' in '" + t.text + "'");
    return true;
}

bool Compiler::RunItem(size_t* i, size_t end, int transpose, TrackState& st) {
    const Token& t = tokens_[*i];
    // Each pass through a repeat counts again. Nested repeats multiply, and two of 4096 around one
    // note would make over 16 million steps, so the limit on a single count isn't enough.
    if (++steps_ > MaxSteps)
        return Fail(t, "the score expands to too many steps (a runaway repeat?)");
    char c = t.text[0];
    // Group needs the index itself, since it has to find its own end and set i after it. The other
    // words are one token each, so i is moved on before they are handled.
    if (c == '(') return Group(i, end, transpose, st);
    ++*i;
    if (c == '$') return Call(t, transpose, st);
    if (c == '|') return Bar(t, st);
    if (c == 'l' || c == 'P' || c == '@' || c == 'v' || c == 'p') return Setting(t, st);
    if ((c >= 'A' && c <= 'G') || c == 'k' || c == 'r') return Note(t, transpose, st);
    if (c == ')') return Fail(t, "this ')' has no '(' before it");
    return Fail(t, "'" + t.text + "' is not a note, rest, pattern or setting");
}

// "( ... )" with its suffix: the words between, repeated and transposed.
bool Compiler::Group(size_t* i, size_t end, int transpose, TrackState& st) {
    int depth = 0;
    size_t close = *i;
    // The search stops at end, so a group can't close outside the body it was opened in.
    for (; close < end; ++close) {
        if (tokens_[close].text == "(") ++depth;
        // Only the first character is compared, because the suffix is part of the same word, as in
        // ")*2".
        if (tokens_[close].text[0] == ')' && --depth == 0) break;
    }
    if (close >= end) return Fail(tokens_[*i], "this '(' is never closed");
    const Token& last = tokens_[close];
    long repeat, shift;
    if (!Suffix(last, std::string_view(last.text).substr(1), &repeat, &shift)) return false;
    // Shifts add up through nesting: a "+12" group inside a "-5" group plays 7 semitones up. The
    // cursor runs on in st, so each pass follows the one before.
    for (long r = 0; r < repeat; ++r)
        if (!Run(*i + 1, close, transpose + static_cast<int>(shift), st)) return false;
    *i = close + 1;
    return true;
}

// "$name" with its suffix.
bool Compiler::Call(const Token& t, int transpose, TrackState& st) {
    std::string_view text = std::string_view(t.text).substr(1);
    size_t n = 0;
    // The name ends at the first character a name can't hold, so "$riff*2+12" splits into "riff"
    // and "*2+12".
    while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '_'))
        ++n;
    auto found = patterns_.find(text.substr(0, n));
    if (found == patterns_.end())
        return Fail(t, "no pattern named '" + std::string(text.substr(0, n)) + "'");
    long repeat, shift;
    if (!Suffix(t, text.substr(n), &repeat, &shift)) return false;
    // The body runs on the caller's own state: it uses the caller's default length and volume
    // shift and leaves the cursor where it ended.
    for (long r = 0; r < repeat; ++r)
        if (!Run(found->second.begin, found->second.end, transpose + static_cast<int>(shift), st))
            return false;
    return true;
}

// Words that change the track's state without an event: l, P, @, v and p.
bool Compiler::Setting(const Token& t, TrackState& st) {
    const std::string& w = t.text;
    std::string_view text = std::string_view(w).substr(1);
    // Gives a word such as "loop" the general message, not one about a bad default length.
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0])))  // a stray word
        return Fail(t, "'" + w + "' is not a note, rest, pattern or setting");
    long v;
    switch (w[0]) {
        case 'l': {
            // Stays -1 when no "/step" is written, so a plain "l4" also drops the default step of
            // an earlier "l4/6".
            long step = -1;
            bool good = ParseNumber(TakeDigits(text), &v) && v <= 255;
            if (good && !text.empty())
                good = text[0] == '/' && ParseNumber(text.substr(1), &step) && step <= 65535;
            if (!good)
                return Fail(t,
                            "a default length is 'l', a number up to 255 and optionally '/' "
                            "and a step");
            st.defaultLength = static_cast<int>(v);
            st.defaultStep = static_cast<int>(step);
            return true;
        }
        case 'P':
            // Tested before the number is parsed, as a lone "-" would fail there.
            if (w == "P-") {
                st.pan = NoValue;
                return true;
            }
            if (!ParseNumber(text, &v) || v < 0 || v > 254)
                return Fail(
                    t, "a track pan is 'P' and a pan step, or 'P-' to stop panning every note");
            st.pan = static_cast<int>(v);
            return true;
        case '@':
            if (!ParseNumber(text, &v) || v < 0 || v > MaxPosition)
                return Fail(t, "a position is '@' and a click number");
            // The jump may go backwards. Nothing is checked until the next event, which Emit
            // refuses if it isn't later than the last one.
            st.cursor = static_cast<int32_t>(v);
            return true;
        default:  // v or p
            // The sign is what tells a lasting shift from a volume for the next event. A new shift
            // replaces the old one rather than adding to it, so "v+0" ends it.
            if (w[0] == 'v' && !text.empty() && (text[0] == '+' || text[0] == '-')) {
                if (!ParseNumber(text, &v) || v < -254 || v > 254)
                    return Fail(t, "a volume shift is 'v+' or 'v-' and a number up to 254");
                st.volumeShift = static_cast<int>(v);
                return true;
            }
            if (!ParseNumber(text, &v) || v < 0 || v > 254)
                return Fail(t,
                            std::string("'") + w[0] + "' on its own takes a number from 0 to 254");
            (w[0] == 'v' ? st.nextVolume : st.nextPan) = static_cast<int>(v);
            return true;
    }
}

// "|" checks the cursor is at the start of a measure, "|N" at the start of measure N.
bool Compiler::Bar(const Token& t, const TrackState& st) {
    if (!st.checking) return true;
    // Measures count from 0. With 16 clicks to a measure, "|2" belongs at click 32, and a bare "|"
    // at click 20 is reported as 4 clicks into measure 1.
    int measure = MeasureLength();
    if (t.text.size() == 1) {
        if (st.cursor % measure == 0) return true;
        return Fail(t, "bar line at click " + std::to_string(st.cursor) + ", " +
                           std::to_string(st.cursor % measure) + " clicks into measure " +
                           std::to_string(st.cursor / measure));
    }
    long n;
    if (!ParseNumber(std::string_view(t.text).substr(1), &n) || n < 0)
        return Fail(t, "a numbered bar line is '|' and a measure number");
    if (static_cast<long>(st.cursor) == n * measure) return true;
    return Fail(t, "bar line " + std::to_string(n) + " belongs at click " +
                       std::to_string(n * measure) + ", but the track is at click " +
                       std::to_string(st.cursor));
}

// ":length", "/step", "vVolume" and "pPan", each at most once, in any order.
bool Compiler::Modifiers(const Token& t, std::string_view rest, Item* item) {
    while (!rest.empty()) {
        char m = rest[0];
        rest.remove_prefix(1);
        long v;
        // The number is read before the letter is known, so a stray letter at the end of a note is
        // reported as lacking a number.
        if (!ParseNumber(TakeDigits(rest), &v))
            return Fail(t, std::string("expected a number after '") + m + "' in '" + t.text + "'");
        long* slot = m == ':'   ? &item->length
                     : m == '/' ? &item->step
                     : m == 'v' ? &item->volume
                     : m == 'p' ? &item->pan
                                : nullptr;
        if (!slot) return Fail(t, std::string("unexpected '") + m + "' in '" + t.text + "'");
        // Volume and pan start at NoValue but length and step at -1, so each pair needs its own
        // test for "not yet given".
        bool unset = m == 'v' || m == 'p' ? *slot == NoValue : *slot == -1;
        if (!unset) return Fail(t, std::string("'") + m + "' given twice in '" + t.text + "'");
        // The limits let each value fit its field: length, volume and pan are stored in a byte,
        // while a step only moves the cursor.
        long high = m == '/' ? 65535 : m == ':' ? 255 : 254;
        if (v > high)
            return Fail(t, std::string("'") + m + "' takes a number up to " + std::to_string(high));
        *slot = v;
    }
    return true;
}

bool Compiler::Note(const Token& t, int transpose, TrackState& st) {
    std::string_view w = t.text;
    Item item;
    if (w[0] == 'r') {
        // The key stays NoValue; what is left can only be modifiers.
        w.remove_prefix(1);
    } else if (w[0] == 'k') {
        w.remove_prefix(1);
        long key;
        if (!ParseNumber(TakeDigits(w), &key))
            return Fail(t, "a raw key is 'k' and a number from 0 to 95");
        item.key = static_cast<int>(key) + transpose;
    } else {
        // Semitones above C, because the octave number changes at C. A4 is 9 + 12 * 4 = 57, and B7
        // is 11 + 84 = 95, the highest key.
        static const int Semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        int key = Semitone[w[0] - 'A'];
        w.remove_prefix(1);
        if (!w.empty() && (w[0] == '#' || w[0] == 'b')) {
            // The key may leave its octave here: Cb4 is -1 + 48 = 47, the same as B3. The range is
            // checked later, on the final key.
            key += w[0] == '#' ? 1 : -1;
            w.remove_prefix(1);
        }
        if (w.empty() || w[0] < '0' || w[0] > '7')
            return Fail(t, "a note is a letter, '#' or 'b', and an octave 0-7: '" + t.text + "'");
        item.key = key + 12 * (w[0] - '0') + transpose;
        w.remove_prefix(1);
    }
    // Checked after transposing, so the message gives the key the note really lands on.
    if (item.key != NoValue && (item.key < 0 || item.key > MaxKey))
        return Fail(t,
                    "'" + t.text + "' lands on key " + std::to_string(item.key) + ", outside 0-95");
    if (!Modifiers(t, w, &item)) return false;
    // Must come before the length is filled in, because the default step applies only where no
    // length is written. After "l2/4", C4 sounds for 2 and moves on 4, C4:3 sounds for 3 and moves
    // on 3, and C4:3/8 moves on 8.
    if (item.step < 0) item.step = item.length < 0 && st.defaultStep >= 0 ? st.defaultStep : -1;
    if (item.length < 0) item.length = st.defaultLength;
    if (item.step < 0) item.step = item.length;
    // Only notes take the track pan. Given to a rest, it would turn each plain rest into an event.
    if (item.key != NoValue && item.pan == NoValue) item.pan = st.pan;
    // A rest with its own volume or pan is an event too, which changes the sound without a new
    // note. A plain rest only moves the cursor.
    bool event = item.key != NoValue || item.volume != NoValue || item.pan != NoValue;
    if (event) {
        if (item.volume == NoValue) item.volume = st.nextVolume;
        if (item.pan == NoValue) item.pan = st.nextPan;
        // The waiting values serve one event. Plain rests don't reach this, so "v90 r C4" still
        // gives C4 the 90.
        st.nextVolume = st.nextPan = NoValue;
        // An event with no volume at all is left alone, as there is nothing to shift. With "v-20",
        // C4v90 is stored as 70; a result outside the range is an error, not clamped.
        if (item.volume != NoValue && st.volumeShift != 0) {
            item.volume += st.volumeShift;
            if (item.volume < 0 || item.volume > 254)
                return Fail(t, "the volume shift takes this volume to " +
                                   std::to_string(item.volume) + ", outside 0-254");
        }
    }
    // The event goes in before the cursor moves, so it sits at the start of its step.
    if (event && !Emit(t, item, st)) return false;
    if (st.cursor + item.step > MaxPosition) return Fail(t, "the track runs past click 1073741824");
    st.cursor += static_cast<int32_t>(item.step);
    return true;
}

bool Compiler::Emit(const Token& t, const Item& item, TrackState& st) {
    std::vector<SongEvent>& events = st.track->events;
    // Positions must rise strictly, so two events can't share a click. After a note with "/0" the
    // cursor has to move before another event will be accepted.
    if (st.checking && !events.empty() && events.back().position >= st.cursor)
        return Fail(t, "event at click " + std::to_string(st.cursor) +
                           " does not come after the event at click " +
                           std::to_string(events.back().position));
    // Applies to the trial run's scratch track as well, so a pattern too long for any track fails
    // where it is defined.
    if (events.size() >= static_cast<size_t>(MaxEvents))
        return Fail(t, "a track holds at most 4096 events");
    // The casts lose nothing from written values: by now keys are at most 95, lengths 255, and
    // volumes and pans 254.
    events.push_back({st.cursor, static_cast<uint8_t>(item.key), static_cast<uint8_t>(item.length),
                      static_cast<uint8_t>(item.volume), static_cast<uint8_t>(item.pan)});
    return true;
}
}  // namespace

bool CompileScore(std::string_view text, CompiledSong* song, ScoreError* error) {
    // An empty song record's header, until the score says otherwise.
    *song = CompiledSong{};
    // These defaults must be set before compiling starts, since the score's own settings overwrite
    // them. If the compile fails, song is left holding whatever had been filled in up to the
    // error.
    song->clickMs = 128;
    song->clicksPerBeat = 4;
    Compiler compiler(LexScore(text), song);
    return compiler.Compile(error);
}

std::string FormatScoreError(std::string_view file, const ScoreError& error) {
    // Puts file, line and column first in the form compilers use, as in "tune.txt:3:7: message",
    // which many editors can jump to.
    return std::string(file) + ":" + std::to_string(error.line) + ":" +
           std::to_string(error.column) + ": " + error.message;
}

}  // namespace songc
