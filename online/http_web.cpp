// The browser: one exchange at a time through the page's fetch
// (http_web.js). HttpStart hands the request over and returns at once; the
// answer arrives between frames, and HttpPoll takes it in the frame after.
// The page has one thread, so there is nothing to lock.
#include <cstdint>
#include <string>

#include "online/http.h"

extern "C" {
int tobble_http_start(const char* method, const char* url, const char* bearer, const char* type,
                      const uint8_t* body, int size, int timeoutMs, int limit);
int tobble_http_outcome();
int tobble_http_status();
int tobble_http_retry_after();
int tobble_http_body_size();
void tobble_http_take(char* to);
void tobble_http_cancel();
}

namespace {
enum Outcome : int { OnItsWay, Answered, NoNetwork, TimedOut, Redirected, TooLong };

bool inFlight = false;

const char* FailureText(int outcome) {
    switch (outcome) {
        case TimedOut:
            return "timed out";
        case Redirected:
            return "the board answered with a redirect, which is not followed";
        case TooLong:
            return "the board's answer is too long";
        default:
            return "no network: the board cannot be reached";
    }
}
}  // namespace

bool HttpStart(const HttpRequest& request) {
    const char* type = request.contentType ? request.contentType : nullptr;
    inFlight = tobble_http_start(request.method, request.url.c_str(), request.bearer.c_str(), type,
                                 request.body.data(), static_cast<int>(request.body.size()),
                                 request.timeoutMs, static_cast<int>(HttpAnswerLimit)) != 0;
    return inFlight;
}

bool HttpPoll(HttpAnswer* answer) {
    if (!inFlight) return false;
    const int outcome = tobble_http_outcome();
    if (outcome == OnItsWay) return false;
    inFlight = false;
    *answer = HttpAnswer{0, "", 0, ""};
    if (outcome == Answered) {
        answer->status = tobble_http_status();
        answer->retryAfterSeconds = tobble_http_retry_after();
        answer->body.resize(static_cast<size_t>(tobble_http_body_size()));
        tobble_http_take(answer->body.data());
    } else {
        answer->failure = FailureText(outcome);
        tobble_http_take(nullptr);
    }
    return true;
}

void HttpCancel() {
    inFlight = false;
    tobble_http_cancel();
}
