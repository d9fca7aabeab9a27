/*
 * Sends one replay file to the score board and waits a while for its verdict. The settings give
 * the board and the name; a stored key that fits both is used, or a new one is registered and
 * stored. The upload's receipt gives the id under which the verdict is then asked for. Verdicts
 * and refusals go to standard output, a missing board or a failed exchange to standard error, and
 * the return value is the exit code.
 */
#include "app/replay_send.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/settings.h"
#include "online/board_answers.h"
#include "online/board_client.h"
#include "online/board_requests.h"
#include "online/key_file.h"
#include "platform/clock.h"
#include "platform/config_folder.h"
#include "platform/file_read.h"
#include "platform/paths.h"
#include "replay/replay_format.h"

namespace {
int Refused(const std::string& why) {
    std::printf("refused: %s\n", why.c_str());
    std::fflush(stdout);
    return ExitSendRefused;
}

int NoBoard(const std::string& why) {
    std::fprintf(stderr, "tobble: %s\n", why.c_str());
    return ExitSendNoBoard;
}

// A failed exchange in words: no answer, or an answer that is none of the board's.
std::string Unanswered(const HttpAnswer& a, const std::string& board) {
    if (a.status == 0) return "no network: " + board + ": " + a.failure;
    return board + " answered as no board does: " + RefusalReason(a);
}

// Either status is -1 and the key can be used, or status is the exit code to return, its message
// already printed, and the key is empty.
struct Registering {
    int status;  // -1 while it went well
    PlayerKey key;
};

Registering Register(const std::string& board, const std::string& name, const std::string& path) {
    const HttpAnswer a = ExchangeToEnd(PlatformHttp, RegistrationRequest(board, name));
    Registration r;
    std::string why;
    if ((a.status == 200 || a.status == 201) && ReadRegistration(a, &r, &why)) {
        Registering done{-1, {board, name, r.id, r.key, r.name}};
        // A key that cannot be written only brings a warning: this run still sends with the one in
        // memory.
        if (!WriteKeyFile(path, done.key))
            std::fprintf(stderr, "tobble: the key could not be kept in %s\n", path.c_str());
        return done;
    }
    if (a.status == 400)
        return {Refused("the board refused the name " + name + ": " + RefusalReason(a)), {}};
    return {NoBoard(a.status >= 200 && a.status < 300 ? board + ": " + why : Unanswered(a, board)),
            {}};
}
}  // namespace

int SendReplayFile(const char* path) {
    LoadSettings();
    const std::string board = BoardAddress(TrimmedSetting(SavedSettings().boardUrl));
    const std::string name = TrimmedSetting(SavedSettings().boardName);
    if (board.empty() || name.empty())
        return NoBoard("no score board: the settings name no board-url and board-name");
    const std::string folder = SettingsFolder();
    if (folder.empty()) return NoBoard("no settings folder to keep the board's key in");
    const std::string keyPath = JoinPath(folder, KeyFileName);

    std::vector<unsigned char> bytes;
    // Read before the board is asked anything, so an unreadable file registers no name.
    if (ReadWholeFile(path, ReplayFileLimit, &bytes) != FileRead::Done)
        return Refused(std::string(path) + " cannot be read as a replay");

    PlayerKey key;
    const bool known = ReadKeyFile(keyPath, &key) && KeyFits(key, board, name);
    // At most two rounds. A stored key that fits skips registering in the first; a 401 there leads
    // to the second, which registers afresh and uploads the same bytes again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!known || attempt > 0) {
            Registering made = Register(board, name, keyPath);
            if (made.status >= 0) return made.status;
            key = made.key;
        }
        const HttpAnswer a = ExchangeToEnd(PlatformHttp, UploadRequest(board, key.key, bytes));
        if (a.status == 401 && attempt == 0) continue;  // a key the board no longer knows
        UploadReceipt receipt;
        std::string why;
        if ((a.status == 200 || a.status == 202) && ReadUploadReceipt(a, &receipt, &why)) {
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::seconds(SendVerdictWaitSeconds);
            // The time is checked after each request, so the verdict is asked for at least once.
            // An answer that is not 200, cannot be read or names another state only leads to the
            // next try, half a second later.
            for (;;) {
                const HttpAnswer v = ExchangeToEnd(PlatformHttp, VerdictRequest(board, receipt.id));
                ReplayVerdict verdict;
                if (v.status == 200 && ReadReplayVerdict(v, &verdict, &why)) {
                    if (verdict.state == "verified") {
                        std::printf("verified: score %d frames %u hash %s\n", verdict.score,
                                    verdict.frames, verdict.hash.c_str());
                        std::fflush(stdout);
                        return 0;
                    }
                    if (verdict.state == "refused")
                        return Refused(verdict.reason.empty() ? "no reason given" : verdict.reason);
                }
                if (std::chrono::steady_clock::now() >= deadline) break;
                SleepMs(500);
            }
            // Running out of time is no failure: the board took the upload, so the exit code is 0,
            // as for a verified game.
            std::printf("queued: %s (not verified within %d s)\n", receipt.id.c_str(),
                        SendVerdictWaitSeconds);
            std::fflush(stdout);
            return 0;
        }
        if (RefusedForGood(a.status)) return Refused(RefusalReason(a));
        return NoBoard(a.status >= 200 && a.status < 300 ? board + ": " + why
                                                         : Unanswered(a, board));
    }
    return NoBoard(board + " does not know the key it has just given");
}
