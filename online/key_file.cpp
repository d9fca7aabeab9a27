/*
 * Keeps one registration as a small text of "name = value" lines and tells whether it still
 * serves. WriteKeyFile builds the whole text before swapping it in, ReadKeyFile splits it back
 * into a PlayerKey and hands it out only when complete, and KeyFits compares that key with the
 * board and name in use. Running out of memory is reported as false, like the other failures.
 */
#include "online/key_file.h"

#include <new>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace {
std::string_view Trim(std::string_view s) {
    // Taking '\r' too makes a file with CRLF line ends read the same as one with plain breaks.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

bool ReadKeyFile(const std::string& path, PlayerKey* out) {
    try {
        std::vector<unsigned char> bytes;
        if (ReadWholeFile(path.c_str(), KeyFileLimit, &bytes) != FileRead::Done) return false;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        PlayerKey key;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            // For a last line without a break, end is text.size(), so start lands one past it and
            // the loop stops.
            start = end + 1;
            // The first '=' alone splits the line, so "key = a=b" gives the value a=b.
            const size_t equals = line.find('=');
            if (equals == std::string_view::npos) continue;
            const std::string_view name = Trim(line.substr(0, equals));
            const std::string value(Trim(line.substr(equals + 1)));
            if (name == "board")
                key.board = value;
            else if (name == "asked")
                key.asked = value;
            else if (name == "id")
                key.id = value;
            else if (name == "key")
                key.key = value;
            else if (name == "name")
                key.name = value;
        }
        // An empty asked or name is let through. *out is not written before this check, so a
        // failed read leaves the caller's key as it was.
        if (key.board.empty() || key.id.empty() || key.key.empty()) return false;
        *out = std::move(key);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WriteKeyFile(const std::string& path, const PlayerKey& key) {
    try {
        // A value with a line break in it would be read back as another line.
        for (const std::string* v : {&key.board, &key.asked, &key.id, &key.key, &key.name})
            if (v->find_first_of("\r\n") != std::string::npos) return false;
        const std::string text = "board = " + key.board + "\nasked = " + key.asked +
                                 "\nid = " + key.id + "\nkey = " + key.key +
                                 "\nname = " + key.name + "\n";
        return ReplacePrivateFileAtomically(path.c_str(), text.data(), text.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool KeyFits(const PlayerKey& key, const std::string& board, const std::string& name) {
    // The name asked for is compared, not the one given: a key asked for as Anna and given as
    // Anna#4821 still fits Anna.
    return !key.key.empty() && key.board == board && key.asked == name;
}
