/*
 * Talks to the board one exchange at a time, as a state machine driven by SenderStep. Each step
 * either collects the answer in flight and hands it to the finisher for its job, or takes new
 * requests from the mailbox and starts the next exchange due; it returns the time of the next
 * step. What the rest of the program asks and sees goes through the mailbox under its lock, while
 * the sender's own state has none, so calls that use it must not overlap. SenderBegin has to come
 * first, and the games and checks themselves stay in the outbox's files.
 */
#include "online/sender.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

#include "online/board_answers.h"
#include "online/key_file.h"
#include "online/outbox.h"
#include "online/view_copy.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/paths.h"
#include "replay/replay_format.h"

namespace {
// A quarter of the range still lies beyond any real time, yet leaves room to add a wait without
// overflow. In outboxDueAt it also means idle, as opposed to waiting out a failure.
constexpr int64_t Never = INT64_MAX / 4;
constexpr int64_t PollEveryMs = 15;  // an exchange in flight, asked about again
// One hour, the most that a board's retry-after is followed.
constexpr int64_t RetryAfterLastMs = 60 * 60 * 1000;

// NextJob looks for work in this order, so what the player is waiting to see goes before the
// outbox. None means that no answer is expected.
enum class Job : uint8_t { None, Fetch, Refresh, Register, Upload, Verdict };

// The refresh's exchanges in turn: the three tables, the player's rows
// around their entries (when the player has a key), the day's game.
constexpr int RefreshParts = 2 * BoardTableCount + 1;
// With three tables, parts 0 to 2 are the tables, 3 to 5 the rows around the player in the same
// tables, and 6 the day's game.
constexpr int DayPart = 2 * BoardTableCount;

int64_t SystemWallClock() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Everything one run knows, replaced as a whole by SenderBegin. The job says which finisher gets
// the answer, and the fields after it say what that answer is about.
struct Sender {
    SenderSetup setup;
    const HttpCalls* http = &PlatformHttp;
    int64_t (*wallClock)() = SystemWallClock;
    PlayerKey key;
    bool hasKey = false;
    bool nameRefused = false;  // until the name or the board changes
    Job job = Job::None;
    bool inFlight = false;
    // What the job in flight is about.
    std::string fetchId;
    // Asked for but not yet started; another ask before then replaces fetchId, so only the latest
    // is fetched.
    bool fetchWaiting = false;
    bool refreshing = false;
    // The part to ask for next. It moves on only when a part was read or skipped.
    int refreshPart = 0;
    OutboxEntry subject;
    // The tables as they come, and the last whole copy.
    ViewAnswers answers;
    // Stays as it was through a failed refresh, so the status can still tell the age of the last
    // whole copy.
    ViewAnswers copy;
    // The outbox's pace.
    int failures = 0;
    int64_t outboxDueAt = 0;
    int64_t verdictDelay = VerdictFirstMs;
    int64_t verdictDueAt = Never;
    // Counts on without a limit; NextJob takes it modulo the number of checks, so one slow verdict
    // does not hold up the others.
    size_t verdictTurn = 0;
};
Sender sender;
// Taken up by SenderBegin only, so an exchange is never started with one set of calls and polled
// with another.
const HttpCalls* chosenHttp = &PlatformHttp;
int64_t (*chosenWallClock)() = SystemWallClock;

std::string ViewCopyPath() {
    return JoinPath(sender.setup.outbox, ViewCopyName);
}

// "10:41" in the local time, or "?" when the system cannot tell it.
std::string ClockText(int64_t when) {
    std::tm local{};
    if (!GetLocalTime(when, &local)) return "?";
    char text[8];
    // The remainders keep both numbers to two digits, so the text fits in the eight bytes.
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour % 24, local.tm_min % 60);
    return text;
}

// A line the player hears of once; the oldest goes when they are not taken.
void Notice(const std::string& text) {
    SenderMailbox& box = Mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    if (box.noticeCount == SenderNoticeSlots) {
        // Moves each line one slot down over the oldest, which frees the last slot for the new
        // line.
        for (int i = 1; i < SenderNoticeSlots; ++i)
            std::memcpy(box.notices[i - 1], box.notices[i], SenderNoticeRoom);
        --box.noticeCount;
    }
    CopyText(box.notices[box.noticeCount++], SenderNoticeRoom, text);
}

// One answer of the tables into the view; false when it cannot be read.
bool ApplyPart(int part, const std::string& body, BoardView* view) {
    // Wraps the bare body as a successful answer, so that a body from the saved copy and one just
    // received go through the same readers.
    const HttpAnswer answer{200, body, 0, ""};
    std::string why;
    const std::string ownId = sender.hasKey ? sender.key.id : "";
    if (part == DayPart) {
        DayAnswer day;
        if (!ReadDay(answer, &day, &why)) return false;
        view->dayKnown = true;
        view->daySeed = day.seed;
        std::memcpy(view->dayName, day.day, sizeof view->dayName);
        return true;
    }
    TableAnswer table;
    if (!ReadTable(answer, ownId, &table, &why)) return false;
    // Parts t and t + BoardTableCount concern the same table: of three tables, part 4 is the rows
    // around the player in table 1.
    const int t = part % BoardTableCount;
    if (part < BoardTableCount) {
        view->rows[t] = table.rows;
        std::copy(table.row, table.row + table.rows, view->row[t]);
        // A table without the player leaves the row shown before in place; the part that asks
        // around the player, further on, sets or clears it.
        if (table.hasOwn) {
            view->hasOwn[t] = true;
            view->own[t] = table.own;
        }
    } else {
        view->hasOwn[t] = table.hasOwn;
        if (table.hasOwn) view->own[t] = table.own;
    }
    return true;
}

const std::string& PartBody(const ViewAnswers& answers, int part) {
    if (part == DayPart) return answers.day;
    return part < BoardTableCount ? answers.table[part] : answers.around[part - BoardTableCount];
}
std::string& PartBody(ViewAnswers& answers, int part) {
    // The const overload does the choosing. Casting const away is valid because the object passed
    // in is not const.
    return const_cast<std::string&>(PartBody(const_cast<const ViewAnswers&>(answers), part));
}

void SetStatus(BoardView* view, const std::string& text) {
    CopyText(view->status, sizeof view->status, text);
}

// Changes the mailbox's view under its lock, and makes it a new generation.
template <typename Change>
void ChangeView(Change change) {
    // The change runs with the lock held, so it must not call Notice or ChangeView: both take the
    // same mutex, which cannot be locked twice by one thread. Raising the generation under that
    // lock lets a reader tell a new view by the number alone.
    SenderMailbox& box = Mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    change(&box.view);
    ++box.view.generation;
}

void EndRefresh(const std::string& status) {
    // Cleared on both sides: here so that the next request can start a refresh, in the view so
    // that the player sees it end.
    sender.refreshing = false;
    ChangeView([&](BoardView* view) {
        view->refreshing = false;
        SetStatus(view, status);
    });
}

std::string CopyAge() {
    return sender.copy.updated > 0 ? " - the copy of " + ClockText(sender.copy.updated) : "";
}

void BackOff(int64_t now, int retryAfterSeconds) {
    // Doubles with each failure in a row: the first waits BackoffFirstMs, the third four times
    // that, up to BackoffLastMs. The shift stops at 16 so that a long run of failures cannot
    // overflow it.
    int64_t wait = std::min(BackoffFirstMs << std::min(sender.failures, 16), BackoffLastMs);
    // The board's wish can lengthen the wait but not shorten it. 120 seconds ask for 120000 ms;
    // 7200 seconds are cut to the hour's 3600000.
    if (retryAfterSeconds > 0)
        wait =
            std::max(wait, std::min<int64_t>(retryAfterSeconds * int64_t{1000}, RetryAfterLastMs));
    ++sender.failures;
    sender.outboxDueAt = now + wait;
}

std::string GameText(const OutboxEntry& game) {
    return "Your game of " + ClockText(game.finishedAt);
}

void FinishFetch(const HttpAnswer& a) {
    SenderMailbox& box = Mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    // A body over the replay limit is not handed on, even with status 200.
    if (a.status == 200 && a.body.size() <= ReplayFileLimit) {
        box.fetchState = BoardFetchState::Ready;
        box.fetched.assign(a.body.begin(), a.body.end());
        box.fetchWhy.clear();
    } else {
        box.fetchState = BoardFetchState::Failed;
        box.fetched.clear();
        // Status 0 means that no answer came, so the transport's own words are shown in place of a
        // reason from the board.
        box.fetchWhy = a.status == 404 ? "the board has no such replay"
                       : a.status == 0 ? a.failure
                       : a.status < 400 && a.status >= 300
                           ? "the board answered with a redirect, which is not followed"
                           : RefusalReason(a);
    }
}

void FinishRefresh(const HttpAnswer& a) {
    const int part = sender.refreshPart;
    // One failed part ends the whole refresh. Parts already read stay in the view, but sender.copy
    // is not touched.
    if (a.status != 200) {
        EndRefresh(
            (a.status == 0 ? std::string("No network") : "Not refreshed: " + RefusalReason(a)) +
            CopyAge());
        return;
    }
    // Tried on a scratch view first, since ChangeView would raise the generation even for a body
    // that cannot be read.
    BoardView scratch{};
    if (!ApplyPart(part, a.body, &scratch)) {
        // ApplyPart keeps its reason to itself, so the body is read once more just to get it.
        std::string why;
        TableAnswer table;
        DayAnswer day;
        if (part == DayPart)
            ReadDay(a, &day, &why);
        else
            ReadTable(a, "", &table, &why);
        EndRefresh("Not refreshed: " + why + CopyAge());
        return;
    }
    // The body is kept as it came, because the copy is stored as answers and read again by
    // ApplyPart at the next start.
    PartBody(sender.answers, part) = a.body;
    ChangeView([&](BoardView* view) { ApplyPart(part, a.body, view); });
    ++sender.refreshPart;
}

void FinishRegister(const HttpAnswer& a, int64_t now) {
    Registration r;
    std::string why;
    if ((a.status == 200 || a.status == 201) && ReadRegistration(a, &r, &why)) {
        // Both names are kept: the one asked for, which KeyFits compares at the next start, and
        // the one the board gave. The outbox is still due, so the waiting game follows in the next
        // step.
        sender.key = {sender.setup.board, sender.setup.name, r.id, r.key, r.name};
        sender.hasKey = true;
        sender.failures = 0;
        WriteKeyFile(sender.setup.keyPath, sender.key);  // kept for this run even when not
        return;
    }
    if (a.status == 400) {
        // Asking again with the same name would bring the same refusal, so there is no back-off;
        // NextJob parks the outbox until SenderBegin starts afresh.
        sender.nameRefused = true;
        Notice("The board refused the name " + sender.setup.name + ": " + RefusalReason(a));
        return;
    }
    // Also reached by a 200 or 201 whose body cannot be read as a registration.
    BackOff(now, a.retryAfterSeconds);
}

void FinishUpload(const HttpAnswer& a, int64_t now) {
    const OutboxEntry& game = sender.subject;
    UploadReceipt receipt;
    std::string why;
    if ((a.status == 200 || a.status == 202) && ReadUploadReceipt(a, &receipt, &why)) {
        sender.failures = 0;
        // Even a game sent before, whose verdict is in already: the check hears it.
        OutboxPutCheck(sender.setup.outbox, game.name, receipt.id);
        // Removed only after the check is written: a crash between the two leaves the game to be
        // sent again, not gone without a trace.
        OutboxRemove(game.path);
        sender.verdictDelay = VerdictFirstMs;
        // Brings the next question forward, from Never too, but does not put off one that is due
        // sooner.
        sender.verdictDueAt = std::min(sender.verdictDueAt, now + VerdictFirstMs);
        return;
    }
    if (RefusedForGood(a.status)) {
        Notice(GameText(game) + " was refused: " + RefusalReason(a));
        OutboxRemove(game.path);
        OutboxForgetBest(sender.setup.outbox);
        return;
    }
    // The game stays in the outbox, so once the wait is over NextJob finds it without a key and
    // registers first.
    if (a.status == 401) sender.hasKey = false;  // the board knows the key no more: a new one
    BackOff(now, a.retryAfterSeconds);
}

void FinishVerdict(const HttpAnswer& a, int64_t now) {
    const OutboxEntry& check = sender.subject;
    ReplayVerdict verdict;
    std::string why;
    if (a.status == 200 && ReadReplayVerdict(a, &verdict, &why)) {
        if (verdict.state == "refused") {
            Notice(GameText(check) + " was refused: " +
                   (verdict.reason.empty() ? "no reason given" : verdict.reason));
            OutboxRemove(check.path);
            OutboxForgetBest(sender.setup.outbox);
        } else if (verdict.state == "verified") {
            // The turn is not moved on after a removal, as the next check slides into the place:
            // at turn 1 of A, B, C, removing B puts C there.
            OutboxRemove(check.path);
        } else {
            ++sender.verdictTurn;
        }
    } else if (a.status == 404) {
        OutboxRemove(check.path);  // the board forgot it: nothing more to hear
    } else {
        ++sender.verdictTurn;
    }
    // Each answer doubles the wait, up to VerdictLastMs: twice VerdictFirstMs after the first,
    // then four times. The next upload taken sets it back.
    sender.verdictDelay = std::min(sender.verdictDelay * 2, VerdictLastMs);
    sender.verdictDueAt = now + sender.verdictDelay;
}

// A refresh that has every answer is the new copy, on the disk too.
void EndRefreshWhenWhole() {
    // Called after every answer, so it must do nothing while parts are still to come or when a
    // failed part has ended the refresh.
    if (!sender.refreshing || sender.refreshPart < RefreshParts) return;
    sender.answers.updated = sender.wallClock();
    sender.copy = sender.answers;
    // The copy in memory is already replaced, so a folder that cannot be made costs only the copy
    // on disk.
    if (MakeReplayFolder(sender.setup.outbox))
        SaveViewCopy(ViewCopyPath(), sender.setup.board, sender.setup.name, sender.copy);
    EndRefresh("Updated " + ClockText(sender.copy.updated));
}

void Finish(const HttpAnswer& a, int64_t now) {
    const Job job = sender.job;
    // Cleared before the finisher runs, so the job is not left set if that throws.
    sender.job = Job::None;
    switch (job) {
        case Job::Fetch:
            FinishFetch(a);
            break;
        case Job::Refresh:
            FinishRefresh(a);
            break;
        case Job::Register:
            FinishRegister(a, now);
            break;
        case Job::Upload:
            FinishUpload(a, now);
            break;
        case Job::Verdict:
            FinishVerdict(a, now);
            break;
        case Job::None:
            break;
    }
    EndRefreshWhenWhole();
}

void TakeRequests(int64_t now) {
    SenderMailbox& box = Mailbox();
    // Each flag is cleared under the lock that covers reading it, so an ask that comes later is
    // kept for the next step.
    std::lock_guard<std::mutex> hold(box.lock);
    if (box.fetchAsked) {
        box.fetchAsked = false;
        sender.fetchId = box.fetchId;
        sender.fetchWaiting = true;
    }
    if (box.refreshAsked) {
        box.refreshAsked = false;
        // An ask during a refresh is dropped, as the running one answers it.
        if (!sender.refreshing) {
            sender.refreshing = true;
            sender.refreshPart = 0;
            // Starts empty, so parts skipped for want of a key are stored as empty bodies, which
            // SenderBegin passes over.
            sender.answers = ViewAnswers{};
            box.view.refreshing = true;
            ++box.view.generation;
        }
    }
    if (box.outboxChanged) {
        box.outboxChanged = false;
        // A new game goes when the last failure's wait is over, at once otherwise.
        if (sender.outboxDueAt == Never) sender.outboxDueAt = now;
    }
}

// The next exchange due, into *request; false when none is due.
bool NextJob(int64_t now, HttpRequest* request) {
    const std::string& board = sender.setup.board;
    if (sender.fetchWaiting) {
        // Cleared as the fetch is chosen: it gets one try, and its failure goes to the mailbox
        // with no repeat.
        sender.fetchWaiting = false;
        sender.job = Job::Fetch;
        *request = ReplayFileRequest(board, sender.fetchId);
        return true;
    }
    while (sender.refreshing && sender.refreshPart < RefreshParts) {
        const int part = sender.refreshPart;
        if (part >= BoardTableCount && part < DayPart && !sender.hasKey) {
            ++sender.refreshPart;  // no entry of the player's without a key
            continue;
        }
        sender.job = Job::Refresh;
        *request = part < BoardTableCount ? TableRequest(board, part, BoardRowsShown)
                   : part == DayPart      ? DayRequest(board)
                                     : AroundRequest(board, part - BoardTableCount, sender.key.id);
        return true;
    }
    EndRefreshWhenWhole();  // the last parts were skipped
    // Without a name the board accepts nothing can be sent. A new game makes the outbox due again,
    // and this line parks it again.
    if (now >= sender.outboxDueAt && sender.nameRefused) sender.outboxDueAt = Never;
    if (now >= sender.outboxDueAt) {
        // The list is read from the disk each time, and the first game that can be read ends the
        // loop; later ones wait for later steps.
        for (const OutboxEntry& game : OutboxGames(sender.setup.outbox)) {
            // Tested inside the loop, so the player is registered only when there is a game to
            // send.
            if (!sender.hasKey) {
                sender.job = Job::Register;
                *request = RegistrationRequest(board, sender.setup.name);
                return true;
            }
            std::vector<unsigned char> bytes;
            // What cannot be read cannot be sent; the game is among the replays.
            if (!OutboxReadGame(game.path, &bytes)) {
                OutboxRemove(game.path);
                continue;
            }
            sender.job = Job::Upload;
            // A copy, because the list is gone by the time FinishUpload needs the path and name.
            sender.subject = game;
            *request = UploadRequest(board, sender.key.key, bytes);
            return true;
        }
        sender.outboxDueAt = Never;  // until a game is put in
    }
    // Reached while the outbox is idle or waiting out a failure, so verdicts are still asked for
    // when uploads are held back.
    if (now >= sender.verdictDueAt) {
        const std::vector<OutboxEntry> checks = OutboxChecks(sender.setup.outbox);
        if (checks.empty()) {
            sender.verdictDueAt = Never;
            return false;
        }
        sender.job = Job::Verdict;
        // The list may have shrunk since the last turn, and the remainder keeps the index inside
        // it: turn 4 of 3 checks is index 1.
        sender.subject = checks[sender.verdictTurn % checks.size()];
        *request = VerdictRequest(board, sender.subject.id);
        return true;
    }
    return false;
}
}  // namespace

void CopyText(char* to, size_t room, const std::string& text) {
    if (room == 0) return;
    // Cuts the text to leave room for the closing zero: "Anna#4821" into 5 bytes becomes "Anna".
    const size_t n = std::min(text.size(), room - 1);
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

SenderMailbox& Mailbox() {
    // Made on the first call, and only once even when two threads get here together.
    static SenderMailbox box;
    return box;
}

void SetSenderHttp(const HttpCalls* http) {
    // Null goes back to the platform's calls. The choice counts from the next SenderBegin.
    chosenHttp = http ? http : &PlatformHttp;
}

void SetSenderWallClock(int64_t (*wallClock)()) {
    chosenWallClock = wallClock ? wallClock : SystemWallClock;
}

void SenderBegin(const SenderSetup& setup, int64_t now) {
    // Forgets failures, a refused name and an exchange in flight, but does not cancel that
    // exchange, so it has to be over before this call.
    sender = Sender{};
    sender.setup = setup;
    sender.http = chosenHttp;
    sender.wallClock = chosenWallClock;
    PlayerKey key;
    // A key for another board or name is passed over, and its file stays until a new registration
    // replaces it. This comes before the copy is read, since ApplyPart looks for the player's rows
    // by the key's id.
    if (ReadKeyFile(setup.keyPath, &key) && KeyFits(key, setup.board, setup.name)) {
        sender.key = key;
        sender.hasKey = true;
    }
    // Games left from an earlier run are tried at once; their checks are first asked about after
    // VerdictFirstMs.
    sender.outboxDueAt = now;
    sender.verdictDueAt = now + VerdictFirstMs;
    BoardView view{};
    if (LoadViewCopy(ViewCopyPath(), setup.board, setup.name, &sender.copy)) {
        // In the order of a refresh, so the rows around the player have the last word on the
        // player's own entry.
        for (int part = 0; part < RefreshParts; ++part) {
            const std::string& body = PartBody(sender.copy, part);
            if (!body.empty()) ApplyPart(part, body, &view);
        }
        SetStatus(&view, "The copy of " + ClockText(sender.copy.updated));
    }
    SenderMailbox& box = Mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    // Counts on from the old view, so a reader who remembers its number notices the change.
    view.generation = box.view.generation + 1;
    box.view = view;
    box.refreshAsked = true;  // a board just turned on is read at once
    // What was asked or fetched under the earlier setup is dropped here, unread notices included.
    box.fetchAsked = false;
    box.outboxChanged = false;
    box.noticeCount = 0;
    box.fetchState = BoardFetchState::None;
    box.fetched.clear();
}

int64_t SenderStep(int64_t now) {
    try {
        if (sender.inFlight) {
            HttpAnswer answer{0, "", 0, ""};
            // Requests in the mailbox wait while an exchange runs, since TakeRequests is not
            // reached until its answer is in.
            if (!sender.http->poll(&answer)) return now + PollEveryMs;
            sender.inFlight = false;
            Finish(answer, now);
            return now;
        }
        TakeRequests(now);
        HttpRequest request{"GET", "", "", nullptr, {}, ShortExchangeMs};
        if (NextJob(now, &request)) {
            sender.inFlight = true;
            if (!sender.http->start(request)) {
                sender.inFlight = false;
                // A start that fails is treated as an answer with status 0, so each job takes its
                // usual path for a lost network.
                Finish(HttpAnswer{0, "", 0, "no network"}, now);
            }
            return now;
        }
        // With both at Never this is a time that does not come, so a new request in the mailbox
        // needs a step of its own to be noticed.
        return std::min(sender.outboxDueAt, sender.verdictDueAt);
    } catch (const std::exception&) {
        // Short of memory: nothing is lost (the files are the state); later.
        sender.job = Job::None;
        return now + BackoffFirstMs;
    }
}

bool SenderBusy() {
    return sender.inFlight;
}

void SenderCancel() {
    // Leaves inFlight and the job as they are; they are cleared when a later SenderStep polls an
    // answer.
    sender.http->cancel();
}
