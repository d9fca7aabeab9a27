#include "online/board_client.h"

#include <cstring>
#include <exception>
#include <mutex>

#include "online/board_answers.h"
#include "online/board_requests.h"
#include "online/key_file.h"
#include "online/outbox.h"
#include "online/sender_run.h"
#include "platform/config_folder.h"
#include "platform/data_folder.h"
#include "platform/paths.h"

namespace {
struct Client {
    bool on = false;
    SenderSetup setup;
    BoardView view{};  // the game's copy, taken when the sender's changed
};
Client client;

// Whether the game beats the player's best on this board: the best offered
// from here, and the own rows the last refresh found (a game played
// elsewhere counts). A table the player has no row in yet is beaten by
// any game once the tables were read this run.
bool BeatsBest(const Replay& replay) {
    int32_t best = 0;
    const bool offered =
        OutboxBest(client.setup.outbox, client.setup.board, client.setup.name, &best);
    if (!offered) return true;  // the first finished game always goes
    if (replay.finalScore > best) return true;
    const BoardView& view = client.view;
    for (int t = 0; t < BoardTableCount; ++t)
        if (view.hasOwn[t] && replay.finalScore > view.own[t].score && t != BoardAllTime)
            return true;
    return false;
}
}  // namespace

void BoardConfigure(const std::string& url, const std::string& name) {
    StopSender();
    client.on = false;
    client.view = BoardView{};
    const std::string board = BoardAddress(TrimmedSetting(url));
    const std::string player = TrimmedSetting(name);
    if (board.empty() || player.size() < static_cast<size_t>(BoardNameMin) ||
        player.size() > static_cast<size_t>(BoardNameMax) || !IsBoardName(player))
        return;
    try {
        const std::string settings = SettingsFolder();
        const std::string outbox = OutboxFolder();
        if (settings.empty() || outbox.empty()) return;  // nowhere to keep the key or the games
        client.setup = {board, player, JoinPath(settings, KeyFileName), outbox};
        StartSender(client.setup);
        client.on = true;
    } catch (const std::exception&) {
        // Short of memory the board stays off this run.
    }
}

bool BoardIsOn() {
    return client.on;
}

void BoardPoll() {
    if (!client.on) return;
    PollSender();
    SenderMailbox& box = Mailbox();
    // The sender holds the lock only to copy plain records; a frame that
    // finds it held takes the view at the next.
    std::unique_lock<std::mutex> hold(box.lock, std::try_to_lock);
    if (hold.owns_lock() && box.view.generation != client.view.generation) client.view = box.view;
}

void BoardShutdown() {
    StopSender();
    client.on = false;
}

void BoardOfferFinishedGame(const Replay& replay) {
    if (!client.on) return;
    try {
        if (!BeatsBest(replay)) return;
        const std::vector<unsigned char> bytes = EncodeReplay(replay);
        if (!OutboxPut(client.setup.outbox, bytes, replay.finishedAt)) return;
        int32_t best = 0;
        if (!OutboxBest(client.setup.outbox, client.setup.board, client.setup.name, &best) ||
            replay.finalScore > best)
            OutboxSetBest(client.setup.outbox, client.setup.board, client.setup.name,
                          replay.finalScore);
        {
            SenderMailbox& box = Mailbox();
            std::lock_guard<std::mutex> hold(box.lock);
            box.outboxChanged = true;
        }
        WakeSender();
    } catch (const std::exception&) {
        // Short of memory the game is not offered; it is among the kept replays.
    }
}

void BoardRefresh() {
    if (!client.on) return;
    {
        SenderMailbox& box = Mailbox();
        std::lock_guard<std::mutex> hold(box.lock);
        box.refreshAsked = true;
    }
    WakeSender();
}

const BoardView& BoardCurrentView() {
    return client.view;
}

bool BoardTakeNotice(char* text, size_t size) {
    if (!client.on) return false;
    SenderMailbox& box = Mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    if (box.noticeCount == 0) return false;
    CopyText(text, size, box.notices[0]);
    for (int i = 1; i < box.noticeCount; ++i)
        std::memcpy(box.notices[i - 1], box.notices[i], SenderNoticeRoom);
    --box.noticeCount;
    return true;
}

void BoardFetchReplay(const char* replayId) {
    {
        SenderMailbox& box = Mailbox();
        std::lock_guard<std::mutex> hold(box.lock);
        box.fetched.clear();
        if (!client.on || !replayId || !IsReplayId(replayId)) {
            box.fetchState = BoardFetchState::Failed;
            box.fetchWhy = client.on ? "no such replay" : "the score board is off";
            return;
        }
        std::memcpy(box.fetchId, replayId, sizeof box.fetchId);
        box.fetchAsked = true;
        box.fetchState = BoardFetchState::Waiting;
    }
    WakeSender();
}

BoardFetchState BoardTakeFetchedReplay(Replay* out, char* why, size_t whySize) {
    std::vector<unsigned char> bytes;
    std::string reason;
    {
        SenderMailbox& box = Mailbox();
        std::lock_guard<std::mutex> hold(box.lock);
        const BoardFetchState state = box.fetchState;
        if (state == BoardFetchState::None || state == BoardFetchState::Waiting) return state;
        box.fetchState = BoardFetchState::None;
        bytes.swap(box.fetched);
        reason = box.fetchWhy;
        if (state == BoardFetchState::Failed) {
            CopyText(why, whySize, reason);
            return state;
        }
    }
    const ReplayFault fault = DecodeReplay(bytes.data(), bytes.size(), out);
    if (fault != ReplayFault::None) {
        CopyText(why, whySize,
                 std::string("the board's replay cannot be played: ") + ReplayFaultText(fault));
        return BoardFetchState::Failed;
    }
    return BoardFetchState::Ready;
}
