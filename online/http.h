#pragma once
// One exchange with a score board over HTTP or HTTPS. One implementation per
// platform is chosen by the build: libcurl on Linux (http_curl.cpp), WinHTTP
// on Windows (http_winhttp.cpp), the page's fetch in the browser
// (http_web.cpp). An exchange follows no redirect, sends no cookie, reads at
// most HttpAnswerLimit bytes of an answer and gives up after its deadline.
//
// Only the sender's state machine (online/sender.*) calls these, one exchange
// at a time. On the desktop it runs on the sender's own thread and
// HttpStart does the whole exchange before it returns; in the browser it runs
// from the frame loop, HttpStart only starts the page's fetch, and HttpPoll
// answers false until the answer has come. Either way the main thread never
// waits here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t HttpAnswerLimit = 256u * 1024u;  // a longer answer is no answer

struct HttpRequest {
    const char* method;       // "GET", "POST" or "DELETE"
    std::string url;          // absolute: http:// or https://
    std::string bearer;       // the player's key for "Authorization: Bearer", or empty
    const char* contentType;  // of the body, or null when there is none
    std::vector<uint8_t> body;
    int timeoutMs;  // the whole exchange, connecting included
};

struct HttpAnswer {
    int status;             // the HTTP status; 0 when no answer came
    std::string body;       // the answer's body, at most HttpAnswerLimit bytes
    int retryAfterSeconds;  // from Retry-After; 0 when none was given
    std::string failure;    // for status 0, in a line for the player ("no network", "timed out")
};

// Starts the exchange; false when this build or machine can make none (then
// nothing is in flight). Never called while an exchange is in flight.
bool HttpStart(const HttpRequest& request);
// True once the exchange in flight has ended, with its answer in *answer
// (and then nothing is in flight any more).
bool HttpPoll(HttpAnswer* answer);
// Ends the exchange in flight, if any, without waiting for its answer; from
// any thread (the quit, a changed board address).
void HttpCancel();
