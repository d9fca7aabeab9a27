// Linux: one exchange at a time through a libcurl easy handle, driven by a
// multi handle so that a cancel is seen within a few milliseconds, whatever
// the exchange is waiting for (a name, a connection, an answer). Only http
// and https, no redirect followed (a 3xx is handed back as it came), no
// cookies, at most HttpAnswerLimit bytes. libcurl is set up on the first
// exchange, on the thread that makes it: a game with the board off never
// reaches here.
#include <curl/curl.h>

#include <strings.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "online/http.h"

namespace {
// Atomic because HttpCancel may set it from another thread while Perform's loop reads it.
std::atomic<bool> cancelled{false};
std::once_flag setUp;
// Written only inside the call_once, so each later HttpStart sees the outcome of the one set-up,
// failure included.
bool usable = false;

struct Exchange {
    HttpAnswer answer;
    bool tooLong = false;
    bool ready = false;
} exchange;

size_t TakeBody(char* data, size_t size, size_t count, void* context) {
    Exchange* e = static_cast<Exchange*>(context);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit; an answer of exactly
    // HttpAnswerLimit bytes still passes. Returning 0 makes libcurl fail with a general write
    // error, and tooLong is what lets Perform name the real cause.
    if (e->answer.body.size() + n > HttpAnswerLimit) {
        e->tooLong = true;
        return 0;  // ends the transfer
    }
    e->answer.body.append(data, n);
    return n;
}

// Retry-After in seconds (the board sends seconds; a date is not read).
size_t TakeHeader(char* data, size_t size, size_t count, void* context) {
    // libcurl hands over one header line at a time without a terminating zero, so every read here
    // is bounded by n. Returning anything but n would end the transfer.
    Exchange* e = static_cast<Exchange*>(context);
    const size_t n = size * count;
    constexpr const char name[] = "retry-after:";
    constexpr size_t nameLength = sizeof name - 1;
    if (n > nameLength && strncasecmp(data, name, nameLength) == 0) {
        long seconds = 0;
        size_t i = nameLength;
        while (i < n && (data[i] == ' ' || data[i] == '\t')) ++i;
        // Stopping once seconds reaches 86400 keeps a long run of digits from overflowing:
        // "999999" stops at 99999 and is then cut to 86400, one day. A date has no leading digit
        // and leaves 0.
        for (; i < n && data[i] >= '0' && data[i] <= '9' && seconds < 86400; ++i)
            seconds = seconds * 10 + (data[i] - '0');
        e->answer.retryAfterSeconds = static_cast<int>(seconds > 86400 ? 86400 : seconds);
    }
    return n;
}

const char* FailureText(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "no network: the board's name is not known";
        case CURLE_COULDNT_CONNECT:
            return "no network: the board cannot be reached";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            return "the board's certificate is not trusted";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "the board's address is neither http nor https";
        default:
            return "no network";
    }
}

// Runs the whole exchange on the calling thread and leaves its outcome in e->answer: a status from
// the board, or status 0 with a failure line.
void Perform(const HttpRequest& request, Exchange* e) {
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        e->answer.failure = "no network";
        return;
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/json");
    headers = curl_slist_append(headers, "Expect:");  // no wait for a 100 Continue
    std::string authorization, type;
    // libcurl copies each string into the list, but not the list itself when it is set as an
    // option, so the list is freed only after the easy handle is gone.
    if (!request.bearer.empty()) {
        authorization = "Authorization: Bearer " + request.bearer;
        headers = curl_slist_append(headers, authorization.c_str());
    }
    if (request.contentType) {
        type = std::string("Content-Type: ") + request.contentType;
        headers = curl_slist_append(headers, type.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe on a thread beside
    // the game's.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutMs));
    // Refuses an answer whose announced length is over the limit before its body is read; TakeBody
    // catches one that announces no length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpAnswerLimit));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "tobble/" TOBBLE_VERSION);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, e);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, TakeHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, e);
    if (std::strcmp(request.method, "POST") == 0) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size is given because a replay's bytes may contain zeros, where libcurl would
        // otherwise stop counting. The body is not copied, so request must stay alive until
        // Perform returns. An empty vector may have a null pointer, which libcurl would take as a
        // call for its read callback, hence the "".
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(
            easy, CURLOPT_POSTFIELDS,
            request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
    } else if (std::strcmp(request.method, "GET") != 0) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method);
    }

    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        // Looked at on each pass. Leaving by break keeps done false, so the result is not read
        // below and the status stays 0 with this failure.
        if (cancelled.load()) {
            e->answer.failure = "cancelled";
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            e->answer.failure = "no network";
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                // The message belongs to libcurl and does not outlive the handle's removal, so the
                // code is copied out now.
                result = message->data.result;
                done = true;
            }
        }
        if (!done && running == 0) done = true;
        // Sleeps until a socket is ready or 20 ms have passed, which bounds how long a cancel goes
        // unseen here.
        if (!done) curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }
    if (done) {
        if (result == CURLE_OK) {
            // The status is read only after a complete transfer. A 404 or 503 counts as one, and
            // reaches the caller with its body and Retry-After.
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            e->answer.status = static_cast<int>(status);
        } else if (e->tooLong || result == CURLE_FILESIZE_EXCEEDED) {
            e->answer.failure = "the board's answer is too long";
        } else {
            e->answer.failure = FailureText(result);
        }
    }
    // A connection that breaks halfway has already left part of a body and perhaps a Retry-After;
    // both are dropped, so status 0 never comes with half an answer.
    if (e->answer.status == 0) {
        e->answer.body.clear();
        e->answer.retryAfterSeconds = 0;
    }
    // The easy handle must leave the multi handle before either is cleaned up.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
}
}  // namespace

bool HttpStart(const HttpRequest& request) {
    std::call_once(setUp, [] { usable = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    if (!usable) return false;
    // A cancel left from an earlier exchange would otherwise end this one on its first pass.
    cancelled = false;
    exchange = Exchange{};
    exchange.answer = HttpAnswer{0, "", 0, ""};
    try {
        Perform(request, &exchange);
    } catch (const std::exception&) {
        exchange.answer = HttpAnswer{0, "", 0, "no network"};
    }
    // Set after a failure too, so a caller that polls until true always gets an answer once
    // HttpStart has returned true.
    exchange.ready = true;
    return true;
}

bool HttpPoll(HttpAnswer* answer) {
    if (!exchange.ready) return false;
    // Each answer is handed out once; the next poll returns false until another HttpStart.
    exchange.ready = false;
    *answer = std::move(exchange.answer);
    return true;
}

void HttpCancel() {
    // Only raises the flag; the thread inside Perform ends the transfer and frees the handles
    // itself.
    cancelled = true;
}
