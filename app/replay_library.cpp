#include "app/replay_library.h"

#include <algorithm>
#include <functional>
#include <new>
#include <vector>

#include "game/scores.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/file_read.h"
#include "platform/paths.h"
#include "platform/storage.h"

namespace {
Replay scratch;  // for reading the kept games one by one

// What a look at one file found, kept while the file stays the same size
// and age. Fixed records (the path by its hash), so that keeping them holds
// no memory that grows from game to game.
struct LookedAt {
    size_t pathHash;
    uint64_t size;
    int64_t modified;
    bool kept;  // a replay of this version whose scores fit the game
    int32_t score;
    int32_t roundScores[3];
    int64_t finishedAt;
};
LookedAt looked[KeptGamesLooked];
size_t lookedCount = 0;

// Best first; an equal score: the earlier game first.
bool Better(const KeptGame& a, const KeptGame& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.finishedAt != b.finishedAt) return a.finishedAt < b.finishedAt;
    return a.path < b.path;
}

bool ScoresFit(const Replay& r) {
    int64_t sum = 0;
    for (int32_t s : r.roundScores) {
        if (s < LowestRoundScore || s > HighestRoundScore) return false;
        sum += s;
    }
    return sum == r.finalScore;
}

LookedAt Look(const std::string& path, size_t pathHash, const FolderFile& file) {
    LookedAt seen{pathHash, file.size, file.modified, false, 0, {0, 0, 0}, 0};
    std::string version;
    bool unreadable = false;
    if (ReadReplayFile(path, &scratch, &version, &unreadable) != ReplayFault::None ||
        !ScoresFit(scratch))
        return seen;
    seen.kept = true;
    seen.score = scratch.finalScore;
    for (int i = 0; i < 3; ++i) seen.roundScores[i] = scratch.roundScores[i];
    seen.finishedAt = scratch.finishedAt;
    return seen;
}

// Every replay of this version in the folder whose scores fit the game;
// files that are not are left alone. Only files no larger than a kept game
// may be are looked at, the newest KeptGamesLooked of them, and a file
// looked at before is read again only when its size or time changed.
std::vector<KeptGame> KeptGames(const std::string& folder) {
    std::vector<FolderFile> files = ListFolderFileSizes(folder, ReplaySuffix);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const FolderFile& f) { return f.size > KeptGameSizeLimit; }),
                files.end());
    std::sort(files.begin(), files.end(), [](const FolderFile& a, const FolderFile& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
    });
    if (files.size() > KeptGamesLooked) files.resize(KeptGamesLooked);
    LookedAt now[KeptGamesLooked];
    std::vector<KeptGame> games;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = JoinPath(folder, files[i].name);
        const size_t hash = std::hash<std::string>{}(path);
        const LookedAt* before = std::find_if(looked, looked + lookedCount, [&](const LookedAt& l) {
            return l.pathHash == hash && l.size == files[i].size && l.modified == files[i].modified;
        });
        now[i] = before != looked + lookedCount ? *before : Look(path, hash, files[i]);
        if (now[i].kept)
            games.push_back({path,
                             now[i].score,
                             {now[i].roundScores[0], now[i].roundScores[1], now[i].roundScores[2]},
                             now[i].finishedAt});
    }
    std::copy(now, now + files.size(), looked);
    lookedCount = files.size();
    std::sort(games.begin(), games.end(), Better);
    return games;
}

std::string NewName(const std::string& folder, int64_t finishedAt) {
    for (int n = 0;; ++n) {
        std::string name = "game-" + std::to_string(finishedAt);
        if (n > 0) name += "-" + std::to_string(n);
        const std::string path = JoinPath(folder, name + ReplaySuffix);
        if (!FileIsReadable(path.c_str())) return path;
    }
}

void Keep(const Replay& replay) {
    const std::string folder = ReplayFolder();
    if (!MakeReplayFolder(folder)) return;
    const std::vector<unsigned char> bytes = EncodeReplay(replay);
    // Too long a game to be looked at again is not written, so never left unremoved.
    if (bytes.size() > KeptGameSizeLimit) return;
    // Earlier saves' temporaries, each under a name of its own that no save reuses.
    RemoveStaleTemporariesIn(folder.c_str(), ReplaySuffix);
    const std::string written = NewName(folder, replay.finishedAt);
    if (!ReplaceFileAtomically(written.c_str(), bytes.data(), bytes.size())) return;
    const std::vector<KeptGame> games = KeptGames(folder);
    for (size_t i = BestGamesKept; i < games.size(); ++i)
        if (games[i].path != written) RemoveFolderFile(games[i].path);
    PersistFiles();
}
}  // namespace

void KeepFinishedGame(const Replay& replay) {
    try {
        Keep(replay);
    } catch (const std::bad_alloc&) {
        // Short of memory the game goes unkept; the play goes on.
    }
}

int ListBestGames(KeptGame out[BestGamesKept]) {
    try {
        const std::string folder = ReplayFolder();
        // A folder that writing would refuse is not read either.
        if (!ReplayFolderIsPrivate(folder)) return 0;
        const std::vector<KeptGame> games = KeptGames(folder);
        const int count = static_cast<int>(std::min<size_t>(games.size(), BestGamesKept));
        for (int i = 0; i < count; ++i) out[i] = games[i];
        return count;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool KeptGamesFolderIsPrivate() {
    try {
        return ReplayFolderIsPrivate(ReplayFolder());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

ReplayFault ReadReplayFile(const std::string& path, Replay* out, std::string* version,
                           bool* unreadable) {
    std::vector<unsigned char> bytes;
    *unreadable = false;
    // One byte more than a replay may have: a longer file reads as too large.
    if (ReadWholeFile(path.c_str(), ReplayFileLimit + 1, &bytes) != FileRead::Done) {
        *unreadable = true;
        return ReplayFault::NotAReplay;
    }
    const ReplayFault fault = DecodeReplay(bytes.data(), bytes.size(), out);
    if (fault == ReplayFault::OtherVersion) *version = out->version;
    return fault;
}
