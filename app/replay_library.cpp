#include "app/replay_library.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/file_read.h"
#include "platform/paths.h"
#include "platform/storage.h"

namespace {
Replay scratch;  // for reading the kept games one by one

// Best first; an equal score: the earlier game first.
bool Better(const KeptGame& a, const KeptGame& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.finishedAt != b.finishedAt) return a.finishedAt < b.finishedAt;
    return a.path < b.path;
}

// Every replay of this version in the folder; files that are not are left alone.
std::vector<KeptGame> KeptGames(const std::string& folder) {
    std::vector<KeptGame> games;
    for (const std::string& name : ListFolderFiles(folder, ReplaySuffix)) {
        const std::string path = JoinPath(folder, name);
        std::string version;
        bool unreadable = false;
        if (ReadReplayFile(path, &scratch, &version, &unreadable) != ReplayFault::None) continue;
        games.push_back({path,
                         scratch.finalScore,
                         {scratch.roundScores[0], scratch.roundScores[1], scratch.roundScores[2]},
                         scratch.finishedAt});
    }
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
    const std::string written = NewName(folder, replay.finishedAt);
    if (!ReplaceFileAtomically(written.c_str(), bytes.data(), bytes.size())) return;
    std::vector<KeptGame> games = KeptGames(folder);
    std::sort(games.begin(), games.end(), Better);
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
        if (folder.empty()) return 0;
        std::vector<KeptGame> games = KeptGames(folder);
        std::sort(games.begin(), games.end(), Better);
        const int count = static_cast<int>(std::min<size_t>(games.size(), BestGamesKept));
        for (int i = 0; i < count; ++i) out[i] = games[i];
        return count;
    } catch (const std::bad_alloc&) {
        return 0;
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
