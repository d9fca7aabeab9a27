#include "app/settings_text.h"

#include <cstddef>

#include "app/settings_words.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The entry of the table whose line this is, with its value; null for every other line.
const OptionEntry* ReadLine(std::string_view line, std::string_view* value) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return nullptr;
    const std::string_view name = Trim(line.substr(0, equals));
    for (int k = 0; k < OptionEntryCount; ++k) {
        const OptionEntry& entry = OptionEntries[k];
        if (!entry.key || !SameWord(name, entry.key)) continue;
        *value = Trim(line.substr(equals + 1));
        return &entry;
    }
    return nullptr;
}

std::string Line(const OptionEntry& entry, const Settings& s) {
    return std::string(entry.key) + " = " + entry.write(s);
}

constexpr const char* FileHeader =
    "# Tobble's settings. The game rewrites this file when they change in\n"
    "# its Options menu; lines it does not know are kept.\n";

// A byte-order mark some editors put before the first line: kept, never read
// as part of the first key.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutMark(std::string_view text) {
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    return text;
}

// Calls each(line, start, end) for every line; end is where its line break starts.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        each(text.substr(start, end - start), start, end);
        start = end + 1;
    }
}

constexpr int MaxEntries = MaxOptionEntries;

// The old text with the lines of the changed entries set to the settings,
// and the lines it lacks added where asked: a changed one with its new
// value, any other with the default, which is what its absence meant.
std::string Rewrite(std::string_view oldText, const Settings& settings, const bool changed[],
                    const bool added[]) {
    const std::string_view body = WithoutMark(oldText);
    std::string text(oldText.substr(0, oldText.size() - body.size()));
    text.reserve(oldText.size() + 96);
    bool written[MaxEntries] = {};
    ForEachLine(body, [&](std::string_view line, size_t start, size_t end) {
        std::string_view value;
        const OptionEntry* entry = ReadLine(line, &value);
        const int index = entry ? static_cast<int>(entry - OptionEntries) : -1;
        if (!entry || !changed[index]) {
            text.append(body.substr(start, end - start));
        } else {
            text += Line(*entry, settings);
            if (!line.empty() && line.back() == '\r') text += '\r';  // the file's own line ends
        }
        if (entry) written[index] = true;
        if (end < body.size()) text += '\n';
    });
    if (!text.empty() && text.back() != '\n' && !body.empty()) text += '\n';
    if (body.empty()) text += FileHeader;
    for (int k = 0; k < OptionEntryCount; ++k) {
        const OptionEntry& entry = OptionEntries[k];
        if (!entry.key || written[k] || !added[k]) continue;
        text += Line(entry, changed[k] ? settings : DefaultSettings) + "\n";
    }
    return text;
}
}  // namespace

Settings ParseSettings(std::string_view text) {
    Settings settings = DefaultSettings;
    ForEachLine(WithoutMark(text), [&](std::string_view line, size_t, size_t) {
        std::string_view value;
        if (const OptionEntry* entry = ReadLine(line, &value)) entry->read(value, &settings);
    });
    SettleSettings(&settings);
    return settings;
}

// Every line of ours is rewritten; of those the text lacks, the ones a new
// file lists are added, and the others where they differ from the default.
std::string FormatSettings(std::string_view oldText, const Settings& settings) {
    bool changed[MaxEntries] = {}, added[MaxEntries] = {};
    for (int k = 0; k < OptionEntryCount && k < MaxEntries; ++k) {
        const OptionEntry& entry = OptionEntries[k];
        changed[k] = entry.key != nullptr;
        added[k] = entry.key &&
                   (entry.listedWhenNew || entry.write(settings) != entry.write(DefaultSettings));
    }
    return Rewrite(oldText, settings, changed, added);
}

std::string FormatSettings(std::string_view oldText, const Settings& before,
                           const Settings& after) {
    bool changed[MaxEntries] = {}, added[MaxEntries] = {};
    bool listedChanged = false, othersChanged = false;
    for (int k = 0; k < OptionEntryCount && k < MaxEntries; ++k) {
        const OptionEntry& entry = OptionEntries[k];
        changed[k] = entry.key && entry.write(before) != entry.write(after);
        (entry.listedWhenNew ? listedChanged : othersChanged) |= changed[k];
    }
    // A change of lines a new file does not list (the controls, the
    // volumes) writes those alone; any other also lists what a new file does.
    const bool listing = listedChanged || !othersChanged;
    bool boundChanged = false;
    for (int k = 0; k < OptionEntryCount && k < MaxEntries; ++k) {
        added[k] =
            changed[k] || (listing && OptionEntries[k].key && OptionEntries[k].listedWhenNew);
        boundChanged = boundChanged || (changed[k] && OptionEntries[k].settledTogether);
    }
    // The key and button lines the file has are all written again once one
    // of them changes: a line kept as it was could take a key the change set
    // free, and read back otherwise than the change meant.
    for (int k = 0; k < OptionEntryCount && k < MaxEntries; ++k)
        changed[k] = changed[k] || (boundChanged && OptionEntries[k].settledTogether);
    return Rewrite(oldText, after, changed, added);
}
