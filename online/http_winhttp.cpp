// Windows: an exchange by WinHTTP, the system's own HTTP client (winhttp.dll
// is part of every Windows, so nothing goes beside the executable).
//
// WinHTTP runs in its asynchronous mode, and the sender's thread waits for
// each step (sent, headers, a piece of the body) on an event, beside the
// cancel event and the exchange's deadline. So HttpCancel from another thread
// ends the wait at once, whatever the network is doing, and a board that
// drips its answer slowly still ends at the deadline. The state WinHTTP's
// callbacks write into is shared by the waiting thread and the request
// handle, and freed by whichever lets go of it last: the handle lets go only
// at its closing callback, which may come after an abandoned exchange.
#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "online/http.h"
#include "platform/wide_text_windows.h"

namespace {
// A callback status that no step ends with: the wait is still on.
constexpr DWORD StepPending = 0;
constexpr DWORD RetryAfterCapSeconds = 24 * 60 * 60;

struct Exchange {
    std::atomic<int> holders{2};  // the waiting thread and the request handle
    HANDLE stepDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD step = StepPending;  // the status that ended the last step
    DWORD error = 0;           // of a request error
    bool untrusted = false;    // the board's certificate was refused
    DWORD bytesHeld = 0;       // what WinHTTP has of the body, ready to read
    DWORD bytesRead = 0;
    std::vector<uint8_t> requestBody;  // WinHTTP reads it until the request is sent
    char piece[16 * 1024];
};

void LetGo(Exchange* exchange) {
    if (exchange->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (exchange->stepDone) CloseHandle(exchange->stepDone);
        delete exchange;
    }
}

void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information,
                       DWORD length) {
    auto* exchange = reinterpret_cast<Exchange*>(context);
    if (!exchange) return;
    switch (status) {
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
            break;
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
            exchange->bytesHeld = *static_cast<DWORD*>(information);
            break;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
            exchange->bytesRead = length;
            break;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            exchange->error = static_cast<WINHTTP_ASYNC_RESULT*>(information)->dwError;
            break;
        case WINHTTP_CALLBACK_STATUS_SECURE_FAILURE:
            // Comes before the request's error, whose code does not always
            // say it was the certificate (Wine's says nothing).
            exchange->untrusted = true;
            return;
        case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
            LetGo(exchange);
            return;
        default:
            return;  // progress reports: resolving, connecting, sending
    }
    exchange->step = status;
    SetEvent(exchange->stepDone);
}

// Set by HttpCancel from any thread, cleared as an exchange starts.
HANDLE CancelEvent() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

struct Finished {
    bool pending = false;
    HttpAnswer answer;
} finished;

// A line for the player from WinHTTP's error, in the words of the other
// platforms' exchanges.
const char* FailureFor(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_TIMEOUT:
        case WSAETIMEDOUT:
            return "timed out";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "no network: the board's name is not known";
        case ERROR_WINHTTP_CANNOT_CONNECT:
        // Wine's WinHTTP hands on the socket's own error where a connection
        // cannot be made.
        case WSAECONNREFUSED:
        case WSAEWOULDBLOCK:
        case WSAENETUNREACH:
        case WSAEHOSTUNREACH:
            return "no network: the board cannot be reached";
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return "no network: the connection broke";
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
            return "the board's certificate is not trusted";
        // Wine's, for a certificate it does not trust among others.
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
            return "no secure connection to the board";
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        case ERROR_WINHTTP_HEADER_NOT_FOUND:
            return "not an answer from a board";
        default:
            return "no network";
    }
}

// Retry-After in seconds, or as an HTTP date; 0 when absent or unreadable.
int RetryAfterSeconds(HINTERNET request) {
    wchar_t text[64];
    DWORD size = sizeof text;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RETRY_AFTER, WINHTTP_HEADER_NAME_BY_INDEX, text,
                             &size, WINHTTP_NO_HEADER_INDEX))
        return 0;
    DWORD seconds = 0;
    const wchar_t* at = text;
    while (*at == L' ') ++at;
    if (*at >= L'0' && *at <= L'9') {
        for (; *at >= L'0' && *at <= L'9'; ++at) {
            seconds = seconds * 10 + static_cast<DWORD>(*at - L'0');
            if (seconds > RetryAfterCapSeconds) return RetryAfterCapSeconds;
        }
        return *at == 0 || *at == L' ' ? static_cast<int>(seconds) : 0;
    }
    SYSTEMTIME when;
    FILETIME whenFile, nowFile;
    if (!WinHttpTimeToSystemTime(text, &when) || !SystemTimeToFileTime(&when, &whenFile)) return 0;
    GetSystemTimeAsFileTime(&nowFile);
    const auto ticks = [](FILETIME t) {
        return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    if (ticks(whenFile) <= ticks(nowFile)) return 0;
    const uint64_t later = (ticks(whenFile) - ticks(nowFile)) / 10'000'000u;
    return static_cast<int>(later > RetryAfterCapSeconds ? RetryAfterCapSeconds : later);
}

// A header line's value must not end the line early.
bool OneLine(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos;
}

// The handles of one exchange, closed in the order WinHTTP wants.
struct Handles {
    HINTERNET session = nullptr, connection = nullptr, request = nullptr;
    Exchange* exchange = nullptr;
    bool requestHeld = false;  // the request's closing callback will let go of the exchange
    ~Handles() {
        if (request) WinHttpCloseHandle(request);
        if (exchange && !requestHeld) LetGo(exchange);
        if (connection) WinHttpCloseHandle(connection);
        if (session) WinHttpCloseHandle(session);
        if (exchange) LetGo(exchange);
    }
};

HINTERNET OpenSession() {
    // The system's proxy settings as Windows 8.1 and later give them; an
    // older Windows refuses the access type, and then its WinHTTP setting.
    const wchar_t* agent = L"Tobble/" TOBBLE_VERSION;
    HINTERNET session =
        WinHttpOpen(agent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                    WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (!session)
        session = WinHttpOpen(agent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    return session;
}

void SetDword(HINTERNET handle, DWORD option, DWORD value) {
    WinHttpSetOption(handle, option, &value, sizeof value);
}

// One exchange from start to end, on the calling thread; the answer's
// status stays 0 with a failure line when no answer came.
HttpAnswer Exchanged(const HttpRequest& in) {
    HttpAnswer answer{0, {}, 0, {}};
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(in.timeoutMs);
    const auto fail = [&answer](const char* why) {
        answer.status = 0;
        answer.body.clear();
        answer.retryAfterSeconds = 0;
        answer.failure = why;
        return answer;
    };

    const std::wstring url = WideFromUtf8(in.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (url.empty() || !WinHttpCrackUrl(url.c_str(), 0, 0, &parts) || parts.dwHostNameLength == 0 ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
        return fail("the board's address is neither http nor https");
    if (!OneLine(in.bearer) || (in.contentType && !OneLine(in.contentType)))
        return fail("a header that is not one line");
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    const wchar_t* acceptTypes[] = {L"application/json", nullptr};
    Handles handles;
    handles.session = OpenSession();
    if (!handles.session) return fail("no network");
    handles.connection = WinHttpConnect(handles.session, host.c_str(), parts.nPort, 0);
    if (!handles.connection) return fail("no network");
    handles.request =
        WinHttpOpenRequest(handles.connection, WideFromUtf8(in.method).c_str(), path.c_str(),
                           nullptr, WINHTTP_NO_REFERER, acceptTypes,
                           parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    if (!handles.request) return fail("no network");

    Exchange* exchange = handles.exchange = new Exchange;
    if (!exchange->stepDone) return fail("no network");
    if (WinHttpSetStatusCallback(handles.request, OnStatus,
                                 WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS |
                                     WINHTTP_CALLBACK_FLAG_SECURE_FAILURE |
                                     WINHTTP_CALLBACK_FLAG_HANDLES,
                                 0) == WINHTTP_INVALID_STATUS_CALLBACK)
        return fail("no network");
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(exchange);
    if (!WinHttpSetOption(handles.request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context))
        return fail("no network");
    handles.requestHeld = true;

    // An answer comes from the board asked, or it is none: no redirect is
    // followed (a 3xx is handed back as it came), no cookie kept or sent, no
    // Windows credentials offered to anyone.
    SetDword(handles.request, WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_NEVER);
    SetDword(handles.request, WINHTTP_OPTION_DISABLE_FEATURE,
             WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS);
    SetDword(handles.request, WINHTTP_OPTION_AUTOLOGON_POLICY,
             WINHTTP_AUTOLOGON_SECURITY_LEVEL_HIGH);
    // Each stage alone gives up by the deadline too, so a wait that is
    // abandoned does not keep a connection for WinHTTP's default minutes.
    WinHttpSetTimeouts(handles.request, in.timeoutMs, in.timeoutMs, in.timeoutMs, in.timeoutMs);

    // Waits for the step just asked for: false, with the answer failed, on
    // an error, the deadline or a cancel.
    const auto stepped = [&](DWORD expected) {
        const HANDLE waits[2] = {exchange->stepDone, CancelEvent()};
        const ULONGLONG now = GetTickCount64();
        // A step that ends at once still counts against the deadline.
        if (now >= deadline) {
            fail("timed out");
            return false;
        }
        switch (WaitForMultipleObjects(2, waits, FALSE, static_cast<DWORD>(deadline - now))) {
            case WAIT_OBJECT_0:
                if (exchange->step == expected) return true;
                fail(exchange->untrusted ? "the board's certificate is not trusted"
                                         : FailureFor(exchange->error));
                return false;
            case WAIT_OBJECT_0 + 1:
                fail("cancelled");
                return false;
            default:
                fail("timed out");
                return false;
        }
    };

    std::wstring headers;
    if (!in.bearer.empty())
        headers += L"Authorization: Bearer " + WideFromUtf8(in.bearer) + L"\r\n";
    if (in.contentType) headers += L"Content-Type: " + WideFromUtf8(in.contentType) + L"\r\n";
    exchange->requestBody = in.body;
    const DWORD bodySize = static_cast<DWORD>(exchange->requestBody.size());
    if (!WinHttpSendRequest(handles.request,
                            headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            headers.empty() ? 0 : DWORD(-1),
                            bodySize ? exchange->requestBody.data() : WINHTTP_NO_REQUEST_DATA,
                            bodySize, bodySize, context))
        return fail(FailureFor(GetLastError()));
    if (!stepped(WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE)) return answer;
    if (!WinHttpReceiveResponse(handles.request, nullptr)) return fail(FailureFor(GetLastError()));
    if (!stepped(WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE)) return answer;

    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(handles.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return fail("not an answer from a board");
    DWORD announced = 0;
    size = sizeof announced;
    if (WinHttpQueryHeaders(
            handles.request, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
            WINHTTP_HEADER_NAME_BY_INDEX, &announced, &size, WINHTTP_NO_HEADER_INDEX) &&
        announced > HttpAnswerLimit)
        return fail("the board's answer is too long");
    answer.retryAfterSeconds = RetryAfterSeconds(handles.request);

    // Each piece is asked for once WinHTTP holds it (a read of more than it
    // holds could block in the read itself, beyond the cancel's reach).
    for (;;) {
        if (!WinHttpQueryDataAvailable(handles.request, nullptr))
            return fail(FailureFor(GetLastError()));
        if (!stepped(WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE)) return answer;
        if (exchange->bytesHeld == 0) break;
        if (answer.body.size() + exchange->bytesHeld > HttpAnswerLimit)
            return fail("the board's answer is too long");
        const DWORD ask = exchange->bytesHeld < sizeof exchange->piece
                              ? exchange->bytesHeld
                              : DWORD(sizeof exchange->piece);
        if (!WinHttpReadData(handles.request, exchange->piece, ask, nullptr))
            return fail(FailureFor(GetLastError()));
        if (!stepped(WINHTTP_CALLBACK_STATUS_READ_COMPLETE)) return answer;
        if (exchange->bytesRead == 0) break;
        answer.body.append(exchange->piece, exchange->bytesRead);
    }
    answer.status = static_cast<int>(status);
    return answer;
}
}  // namespace

bool HttpStart(const HttpRequest& request) {
    const HANDLE cancel = CancelEvent();
    if (!cancel) return false;
    ResetEvent(cancel);
    finished.answer = Exchanged(request);
    finished.pending = true;
    return true;
}

bool HttpPoll(HttpAnswer* answer) {
    if (!finished.pending) return false;
    *answer = std::move(finished.answer);
    finished.pending = false;
    return true;
}

void HttpCancel() {
    if (const HANDLE cancel = CancelEvent()) SetEvent(cancel);
}
