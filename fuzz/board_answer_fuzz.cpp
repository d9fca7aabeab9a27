// Feeds arbitrary answers to every reader of the board's answers: the first
// byte picks the status (a 2xx mostly, now and then a redirect, a refusal or
// none), the rest is the body. Whatever comes, a reader returns; what it
// takes holds only what a board may send (printable names that fit their
// rows, replay ids of 64 hexadecimal digits, states the board has), and a
// refusal always has its reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "online/board_answers.h"

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}

bool Printable(const char* s, size_t room) {
    const size_t n = strnlen(s, room);
    if (n == room) return false;
    for (size_t i = 0; i < n; ++i)
        if (s[i] < 0x20 || s[i] > 0x7E) return false;
    return true;
}

void CheckRow(const BoardRow& row) {
    Check(row.rank >= 1);
    Check(Printable(row.name, sizeof row.name) && row.name[0] != '\0');
    Check(IsReplayId(std::string(row.replay, strnlen(row.replay, sizeof row.replay))));
}

bool IsState(const std::string& s) {
    return s == "queued" || s == "verifying" || s == "verified" || s == "refused";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const int statuses[] = {200, 201, 202, 200, 200, 302, 400, 0};
    const HttpAnswer answer{statuses[data[0] % 8],
                            std::string(reinterpret_cast<const char*>(data + 1), size - 1), 0,
                            data[0] % 8 == 7 ? "no network" : ""};
    std::string why;

    Registration r;
    why.clear();  // each refusal gives its own reason
    if (ReadRegistration(answer, &r, &why)) {
        Check(IsBoardName(r.name) && !r.id.empty() && !r.key.empty());
        for (char c : r.id) Check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    } else {
        Check(!why.empty());
    }
    UploadReceipt u;
    why.clear();  // each refusal gives its own reason
    if (ReadUploadReceipt(answer, &u, &why))
        Check(IsReplayId(u.id) && IsState(u.state));
    else
        Check(!why.empty());
    ReplayVerdict v;
    why.clear();  // each refusal gives its own reason
    if (ReadReplayVerdict(answer, &v, &why))
        Check(IsState(v.state) && (v.state != "verified" || v.rerun));
    else
        Check(!why.empty());
    TableAnswer t;
    why.clear();  // each refusal gives its own reason
    if (ReadTable(answer, "00112233aabbccdd", &t, &why)) {
        Check(t.rows >= 0 && t.rows <= BoardRowsShown);
        for (int i = 0; i < t.rows; ++i) CheckRow(t.row[i]);
        if (t.hasOwn) CheckRow(t.own);
    } else {
        Check(!why.empty());
    }
    DayAnswer d;
    why.clear();  // each refusal gives its own reason
    if (ReadDay(answer, &d, &why))
        Check(strnlen(d.day, sizeof d.day) == 10);
    else
        Check(!why.empty());
    Check(!RefusalReason(answer).empty());
    return 0;
}
