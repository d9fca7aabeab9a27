/*
 * Keeps games, checks and one best score as files in a single folder, with no state in memory
 * between calls. A game is put in under a free name made from its finish time, listed oldest first
 * and read for sending; once it is taken, a check under the same name holds its replay id until
 * the verdict. The file names carry the order, so listing parses them and passes over names it
 * does not know. Memory running out ends in false or an empty list, which leaves the files for a
 * later call.
 */
#include "online/outbox.h"

#include <algorithm>
#include <new>

#include "online/board_answers.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/file_read.h"
#include "platform/paths.h"

namespace {
constexpr const char* BestFileName = "best";
constexpr size_t BestFileLimit = 4096;

// game-<digits>, or game-<digits>-<n>: the finish time; -1 for another name.
int64_t FinishedAtOf(const std::string& name) {
    if (name.compare(0, 5, "game-") != 0) return -1;
    int64_t at = 0;
    size_t i = 5;
    // At most 18 digits are read, which always fits in int64_t. With a 19th digit the loop stops
    // on that digit, and the test below turns the name down because it is not a '-'.
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && i < 5 + 18; ++i)
        at = at * 10 + (name[i] - '0');
    // Needs at least one digit, then the end or a '-'. "game-1700000000-2" gives 1700000000, while
    // "game-" and "game-12x" give -1. What follows the '-' is not looked at.
    if (i == 5 || (i < name.size() && name[i] != '-')) return -1;
    return at;
}

std::vector<OutboxEntry> Listed(const std::string& folder, const char* suffix) {
    std::vector<OutboxEntry> out;
    const std::string end(suffix);
    for (const std::string& file : ListFolderFiles(folder, suffix)) {
        // Relies on ListFolderFiles returning only names that end in the suffix; a shorter name
        // would make the length wrap round.
        const std::string name = file.substr(0, file.size() - end.size());
        const int64_t at = FinishedAtOf(name);
        if (at < 0) continue;
        out.push_back({JoinPath(folder, file), name, at, ""});
    }
    // The name settles equal times, so the order does not depend on how the folder happens to list
    // its files.
    std::stable_sort(out.begin(), out.end(), [](const OutboxEntry& a, const OutboxEntry& b) {
        return a.finishedAt != b.finishedAt ? a.finishedAt < b.finishedAt : a.name < b.name;
    });
    return out;
}

bool ReadText(const std::string& path, size_t limit, std::string* text) {
    std::vector<unsigned char> bytes;
    if (ReadWholeFile(path.c_str(), limit, &bytes) != FileRead::Done) return false;
    text->assign(bytes.begin(), bytes.end());
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    return ReplaceFileAtomically(path.c_str(), text.data(), text.size());
}
}  // namespace

bool OutboxPut(const std::string& folder, const std::vector<unsigned char>& bytes,
               int64_t finishedAt) {
    try {
        // The size is tested first, so a game too large to send does not even create the folder.
        if (bytes.size() > OutboxGameLimit || !MakeReplayFolder(folder)) return false;
        RemoveStaleTemporariesIn(folder.c_str(), OutboxGameSuffix);
        for (int n = 0; n < 1000; ++n) {
            // A time below zero becomes 0, since "game--5" has no digit after the first dash and
            // FinishedAtOf would never list it. Later tries add a number: game-1700000000, then
            // game-1700000000-1, up to -999.
            std::string name = "game-" + std::to_string(finishedAt < 0 ? 0 : finishedAt);
            if (n > 0) name += "-" + std::to_string(n);
            const std::string path = JoinPath(folder, name + OutboxGameSuffix);
            // A name a waiting game or a check still has is never taken again.
            if (FileIsReadable(path.c_str()) ||
                FileIsReadable(JoinPath(folder, name + OutboxCheckSuffix).c_str()))
                continue;
            // The first free name is the only one written to; a failed write is returned as it is,
            // without trying the next number.
            return ReplaceFileAtomically(path.c_str(), bytes.data(), bytes.size());
        }
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::vector<OutboxEntry> OutboxGames(const std::string& folder) {
    try {
        if (!ReplayFolderIsPrivate(folder)) return {};
        return Listed(folder, OutboxGameSuffix);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool OutboxReadGame(const std::string& path, std::vector<unsigned char>* bytes) {
    try {
        return ReadWholeFile(path.c_str(), OutboxGameLimit, bytes) == FileRead::Done;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool OutboxPutCheck(const std::string& folder, const std::string& name, const std::string& id) {
    try {
        // The id is tested before writing, because OutboxChecks deletes a check whose id does not
        // pass the same test.
        return IsReplayId(id) && WriteText(JoinPath(folder, name + OutboxCheckSuffix), id + "\n");
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::vector<OutboxEntry> OutboxChecks(const std::string& folder) {
    try {
        if (!ReplayFolderIsPrivate(folder)) return {};
        std::vector<OutboxEntry> checks = Listed(folder, OutboxCheckSuffix);
        std::vector<OutboxEntry> out;
        for (OutboxEntry& check : checks) {
            std::string text;
            if (ReadText(check.path, 256, &text)) {
                // OutboxPutCheck ends the id with a line break, which IsReplayId should not be
                // given.
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.pop_back();
                if (IsReplayId(text)) {
                    check.id = text;
                    out.push_back(std::move(check));
                    continue;
                }
            }
            RemoveFolderFile(check.path);
        }
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool OutboxRemove(const std::string& path) {
    return RemoveFolderFile(path);
}

bool OutboxBest(const std::string& folder, const std::string& board, const std::string& name,
                int32_t* score) {
    try {
        std::string text;
        if (!ReadText(JoinPath(folder, BestFileName), BestFileLimit, &text)) return false;
        const std::string head = board + "\n" + name + "\n";
        // The file holds one board and name only, so a best kept for another pair counts as none.
        // For Anna the text is the address, "Anna" and "1500" on a line each, and what is left
        // after the head is "1500\n".
        if (text.compare(0, head.size(), head) != 0) return false;
        const std::string rest = text.substr(head.size());
        size_t used = 0;
        // Throws when there is no number or it is too large for long long; the catch below turns
        // both into false.
        const long long value = std::stoll(rest, &used);
        if (used == 0 || value < INT32_MIN || value > INT32_MAX) return false;
        *score = static_cast<int32_t>(value);
        return true;
    } catch (const std::exception&) {  // no number there, or no memory
        return false;
    }
}

bool OutboxSetBest(const std::string& folder, const std::string& board, const std::string& name,
                   int32_t score) {
    try {
        // A break would shift the lines: board "a\nb" with name "c" would give the same head as
        // board "a" with name "b\nc".
        if (board.find('\n') != std::string::npos || name.find('\n') != std::string::npos)
            return false;
        if (!MakeReplayFolder(folder)) return false;
        // Replaces the earlier record whatever its board, name or score; no comparison is made
        // here.
        return WriteText(JoinPath(folder, BestFileName),
                         board + "\n" + name + "\n" + std::to_string(score) + "\n");
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void OutboxForgetBest(const std::string& folder) {
    try {
        RemoveFolderFile(JoinPath(folder, BestFileName));
    } catch (const std::bad_alloc&) {
        // the next refusal tries again
    }
}
