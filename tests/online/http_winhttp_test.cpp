// The WinHTTP exchange against a scripted server on loopback, which answers
// each request with the bytes a case gives it: a board's answers, and the
// bad answers a board or something in its place could give (a redirect
// elsewhere, a cookie, a flood, a drip, bytes that are not HTTP, silence).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>
#include <winhttp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/http.h"

namespace {
using namespace std::chrono_literals;

// Listens on 127.0.0.1 at a free port; for each connection reads one request
// (its head and a Content-Length body) and hands the socket to the script.
class ScriptedServer {
  public:
    using Script = std::function<void(SOCKET, const std::string& request)>;

    // The thread is started in the body and not in the initialiser list, because the mutex and the
    // flags it uses are declared after it and would not exist yet.
    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        // Port 0 in the zeroed address lets the system choose a free one, and getsockname reads it
        // back for the urls. The steps run in this order and stop at the first that fails.
        // ADD_FAILURE is used since a constructor cannot return from an ASSERT.
        if (listener_ == INVALID_SOCKET ||
            bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen on loopback: " << WSAGetLastError();
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: Stop wakes a waiting script and ends the loop, the join waits for both,
    // and only then is the listener closed, as the thread may be using it until then. A test may
    // have called Stop already; a second call changes nothing.
    ~ScriptedServer() {
        Stop();
        thread_.join();
        closesocket(listener_);
    }

    int Port() const { return port_; }
    std::string Url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Ends every script that waits for it, and the accepting.
    void Stop() {
        // The flag is set under the lock so that a script between its check and its wait cannot
        // miss the wake-up. It is never cleared: a stopped server stays stopped.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    // A script's wait that ends when the test stops the server.
    void WaitForStop() {
        // Called from a script, on the server's thread. Serve holds no lock while a script runs,
        // or this would hang.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_; });
    }
    bool WaitForRequests(size_t count) {
        // Gives false after a minute, so a request that never comes fails a test and does not hang
        // it.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 60s, [&] { return requests_.size() >= count; });
    }
    std::vector<std::string> Requests() {
        // Gives a copy, so a test can walk through it while the server's thread adds to the
        // original.
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Counts connections as they are accepted, before anything is read, so even a client that
    // connects and says nothing is seen.
    int Connections() { return connections_.load(); }

  private:
    // Serves one connection after another on a single thread: while a script holds its peer, no
    // other is accepted. The lock is held only to look at the flag and to note the request, never
    // during select, reading or the script.
    void Serve() {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
            }
            // Filled anew in each round, as select changes the set it is given.
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(listener_, &readable);
            // 50,000 microseconds, or 50 ms: how long the loop may take to notice a stop. A bare
            // accept would block for good with no client, and the destructor's join with it.
            timeval tick{0, 50'000};
            // Windows ignores the first argument. Both a time-out (0) and an error lead back to
            // the check of the flag.
            if (select(0, &readable, nullptr, nullptr, &tick) != 1) continue;
            const SOCKET peer = accept(listener_, nullptr, nullptr);
            if (peer == INVALID_SOCKET) continue;
            ++connections_;
            const std::string request = ReadRequest(peer);
            {
                // Noted before the script runs, so a test can wait for a request which the script
                // then holds, and any answer a client gets is to a request already in the list.
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                changed_.notify_all();
            }
            script_(peer, request);
            // Ends the sending side before the close, so the client sees a proper end of the
            // stream. A body sent without a length is finished only by that.
            shutdown(peer, SD_SEND);
            closesocket(peer);
        }
    }
    // Reads until the head and the announced body are there. With a head of 50 bytes and a
    // Content-Length of 3 it is done at 50 + 4 + 3 = 57 bytes. If the client closes early or the
    // read fails, what came so far is returned.
    static std::string ReadRequest(SOCKET peer) {
        std::string text;
        char piece[4096];
        size_t headEnd = std::string::npos, wanted = 0;
        for (;;) {
            if (headEnd != std::string::npos && text.size() >= headEnd + 4 + wanted) return text;
            const int got = recv(peer, piece, sizeof piece, 0);
            if (got <= 0) return text;
            text.append(piece, static_cast<size_t>(got));
            // Searches all the text so far and not just the new piece, as the empty line that ends
            // the head may be split between two reads.
            if (headEnd == std::string::npos &&
                (headEnd = text.find("\r\n\r\n")) != std::string::npos) {
                std::string head = text.substr(0, headEnd);
                // Header names may come in any case, so the head is lowered in a copy and the
                // request itself stays as sent. The cast to unsigned char is needed because
                // tolower is undefined for negative values.
                for (char& c : head) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
                const size_t at = head.find("\r\ncontent-length:");
                // 17 is the length of the text searched for, line break included; stoul skips the
                // space after it. Without this header wanted stays 0 and the request ends with its
                // head.
                if (at != std::string::npos) wanted = std::stoul(head.substr(at + 17));
            }
        }
    }

    Script script_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<std::string> requests_;
    // Atomic, as the server's thread counts while a test reads it without the mutex.
    std::atomic<int> connections_{0};
};

// Goes by the size and not by a closing zero, so answers with zero bytes in them are sent whole.
void Send(SOCKET peer, const std::string& bytes) {
    send(peer, bytes.data(), static_cast<int>(bytes.size()), 0);
}

// The script keeps its own copy of the bytes, since it runs on the server's thread after this call
// has returned.
ScriptedServer::Script Answering(std::string bytes) {
    return [bytes](SOCKET peer, const std::string&) { Send(peer, bytes); };
}

// headers is either empty or a run of lines that each end in \r\n, because Content-Length follows
// it directly. The length is counted from the body, so a case that needs a wrong or missing one
// writes its bytes by hand. "Connection: close" fits the server, which closes after one answer.
std::string Answer(const char* statusLine, const std::string& headers, const std::string& body) {
    return std::string("HTTP/1.1 ") + statusLine + "\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

HttpAnswer Exchange(HttpRequest request) {
    EXPECT_TRUE(HttpStart(request));
    // The -1 values are no result a check expects, so a field that HttpPoll left alone would show.
    HttpAnswer answer{-1, {}, -1, {}};
    EXPECT_TRUE(HttpPoll(&answer)) << "the desktop's exchange is over once HttpStart returns";
    HttpAnswer again{};
    EXPECT_FALSE(HttpPoll(&again)) << "an answer is taken once";
    return answer;
}

HttpRequest Get(const std::string& url, int timeoutMs = 20000) {
    return HttpRequest{"GET", url, "", nullptr, {}, timeoutMs};
}

// The head of a request in lower case, to look for a header by name.
std::string LowerHead(const std::string& request) {
    // The head is cut before its empty line, but each header still has a line break in front of
    // it. That is why searches start with \r\n: they then match a header's name and not text
    // inside a value. With no empty line the whole request is taken.
    std::string head = request.substr(0, request.find("\r\n\r\n"));
    for (char& c : head) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return head;
}

class HttpWinHttpTest : public ::testing::Test {
  protected:
    // The test's own sockets need Winsock started. It is done once for the suite, and each
    // successful start is paired with a cleanup.
    static void SetUpTestSuite() {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    static void TearDownTestSuite() { WSACleanup(); }
};

TEST_F(HttpWinHttpTest, GetGivesTheStatusAndBodyAndSendsNoKeyWithoutOne) {
    const std::string body = R"({"day":"2026-12-19","seed":123456})";
    ScriptedServer server(Answering(Answer("200 OK", "Content-Type: application/json\r\n", body)));
    const HttpAnswer answer = Exchange(Get(server.Url("/v1/day?version=1.0.0")));
    EXPECT_EQ(answer.status, 200) << answer.failure;
    EXPECT_EQ(answer.body, body);
    EXPECT_EQ(answer.retryAfterSeconds, 0);
    EXPECT_EQ(answer.failure, "");
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind from position 0 checks how the request begins, so the query must have been passed on
    // unchanged in the first line.
    EXPECT_EQ(requests[0].rfind("GET /v1/day?version=1.0.0 HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_EQ(LowerHead(requests[0]).find("\r\nauthorization:"), std::string::npos) << requests[0];
}

TEST_F(HttpWinHttpTest, PostCarriesTheKeyTheTypeAndEveryByteOfTheBody) {
    ScriptedServer server(Answering(Answer("202 Accepted", "", R"({"state":"queued"})")));
    std::vector<uint8_t> replay(40000);
    // i * 7 alone repeats every 256 bytes, and i >> 8 moves each block on by one: byte 1 is 7 and
    // byte 257 is 8. A block lost, doubled or out of place is therefore seen. At 40000 bytes the
    // body also needs many reads of 4096.
    for (size_t i = 0; i < replay.size(); ++i) replay[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    replay[10] = 0;  // a zero byte ends nothing
    const HttpAnswer answer = Exchange(HttpRequest{"POST", server.Url("/v1/replays"), "k3y-Abc_123",
                                                   "application/octet-stream", replay, 20000});
    EXPECT_EQ(answer.status, 202) << answer.failure;
    // The server notes a request before it answers, so after an answer it is there; at would
    // throw, and fail the test, if it were not.
    const std::string request = server.Requests().at(0);
    EXPECT_EQ(request.rfind("POST /v1/replays HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nAuthorization: Bearer k3y-Abc_123\r\n"), std::string::npos)
        << request;
    EXPECT_NE(request.find("\r\nContent-Type: application/octet-stream\r\n"), std::string::npos)
        << request;
    const size_t bodyAt = request.find("\r\n\r\n") + 4;
    EXPECT_EQ(request.substr(bodyAt), std::string(replay.begin(), replay.end()));
}

TEST_F(HttpWinHttpTest, DeleteIsSentWithItsMethod) {
    ScriptedServer server(Answering(Answer("200 OK", "", R"({"removed":true})")));
    const HttpAnswer answer =
        Exchange(HttpRequest{"DELETE", server.Url("/v1/players/me"), "key", nullptr, {}, 20000});
    EXPECT_EQ(answer.status, 200) << answer.failure;
    EXPECT_EQ(server.Requests().at(0).rfind("DELETE /v1/players/me HTTP/1.1\r\n", 0), 0u);
}

TEST_F(HttpWinHttpTest, ARedirectIsHandedBackAndNeverFollowed) {
    // Would give a good table with a 200, so a client that followed the redirect would show by its
    // status as well as by this server's count.
    ScriptedServer elsewhere(Answering(Answer("200 OK", "", R"({"entries":[]})")));
    for (const char* status : {"301 Moved Permanently", "302 Found", "307 Temporary Redirect",
                               "308 Permanent Redirect"}) {
        ScriptedServer server(Answering(
            Answer(status, "Location: " + elsewhere.Url("/v1/boards/day") + "\r\n", "moved")));
        const HttpAnswer answer = Exchange(Get(server.Url("/v1/boards/day")));
        // stoi stops at the space, so "301 Moved Permanently" gives 301.
        EXPECT_EQ(answer.status, std::stoi(status)) << status << ": " << answer.failure;
        EXPECT_EQ(answer.body, "moved") << status;
    }
    EXPECT_EQ(elsewhere.Connections(), 0) << "a redirect was followed";
}

TEST_F(HttpWinHttpTest, ACookieIsNeitherKeptNorSent) {
    ScriptedServer server(
        Answering(Answer("200 OK", "Set-Cookie: session=abc; Path=/\r\n", R"({"ok":true})")));
    EXPECT_EQ(Exchange(Get(server.Url("/healthz"))).status, 200);
    // The second request is the one that matters: the cookie from the first answer covers this
    // path and would be sent back if it had been kept.
    EXPECT_EQ(Exchange(Get(server.Url("/healthz"))).status, 200);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const std::string& request : requests)
        EXPECT_EQ(LowerHead(request).find("\r\ncookie:"), std::string::npos) << request;
}

TEST_F(HttpWinHttpTest, RetryAfterIsReadInSecondsOrAsADate) {
    // An HTTP date two minutes from now, as a busy board might give it.
    SYSTEMTIME later;
    FILETIME file;
    GetSystemTimeAsFileTime(&file);
    ULARGE_INTEGER ticks{{file.dwLowDateTime, file.dwHighDateTime}};
    // A FILETIME counts steps of 100 ns, ten million to the second, so this adds two minutes. The
    // sum is made in 64 bits because it may carry from the low half to the high one.
    ticks.QuadPart += 120ull * 10'000'000ull;
    file = FILETIME{ticks.LowPart, ticks.HighPart};
    FileTimeToSystemTime(&file, &later);
    // The constant is a size in bytes, so it is divided by the size of a character.
    wchar_t wide[WINHTTP_TIME_FORMAT_BUFSIZE / sizeof(wchar_t)];
    ASSERT_TRUE(WinHttpTimeFromSystemTime(&later, wide));
    std::string date;
    for (const wchar_t* c = wide; *c; ++c) date += static_cast<char>(*c);

    // A range and not one value, because a date has whole seconds and time passes before the
    // answer is read: 120 seconds ahead may come out as a little less. A plain number must come
    // out exactly.
    struct Case {
        std::string header;
        int least, most;
    };
    const Case cases[] = {
        {"Retry-After: 7\r\n", 7, 7},
        {"Retry-After: 0\r\n", 0, 0},
        {"Retry-After: " + date + "\r\n", 100, 121},
        {"Retry-After: Wed, 21 Oct 2015 07:28:00 GMT\r\n", 0, 0},  // past
        {"Retry-After: 99999999999999\r\n", 86400, 86400},         // a day at most
        {"Retry-After: soon\r\n", 0, 0},
        {"Retry-After: 12abc\r\n", 0, 0},
        {"", 0, 0},
    };
    // What cannot be read gives 0, the same as no header: "12abc" is not taken as 12, and a past
    // date gives no negative wait. The huge number is held to 86400, the seconds of a day.
    for (const Case& c : cases) {
        ScriptedServer server(
            Answering(Answer("429 Too Many Requests", c.header, R"({"error":"slow down"})")));
        const HttpAnswer answer = Exchange(Get(server.Url("/v1/boards/week")));
        EXPECT_EQ(answer.status, 429) << c.header << answer.failure;
        EXPECT_GE(answer.retryAfterSeconds, c.least) << c.header;
        EXPECT_LE(answer.retryAfterSeconds, c.most) << c.header;
    }
}

TEST_F(HttpWinHttpTest, AnAnswerLongerThanTheLimitIsNoAnswer) {
    const std::string whole(HttpAnswerLimit, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        bool taken;
    };
    const Case cases[] = {
        {"the limit exactly", Answer("200 OK", "", whole), true},
        {"announced one byte more", Answer("200 OK", "", whole + "x"), false},
        // No length given: the body runs to the connection's end.
        {"unannounced, one byte more", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + whole + "x",
         false},
        {"chunked, far more",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
             [&] {
                 // Chunk sizes are in hex: 8000 is 32768 bytes, and twenty of them make 655360.
                 // The chunk of size 0 ends the body, so the answer is well-formed and only too
                 // long.
                 std::string chunks;
                 for (int i = 0; i < 20; ++i)
                     chunks += "8000\r\n" + std::string(0x8000, 'y') + "\r\n";
                 return chunks + "0\r\n\r\n";
             }(),
         false},
    };
    for (const Case& c : cases) {
        ScriptedServer server(Answering(c.bytes));
        const HttpAnswer answer = Exchange(Get(server.Url("/v1/boards/all-time")));
        if (c.taken) {
            EXPECT_EQ(answer.status, 200) << c.what << ": " << answer.failure;
            EXPECT_EQ(answer.body.size(), HttpAnswerLimit) << c.what;
        } else {
            // Nothing of a long answer is kept, neither its 200 nor the part that would have
            // fitted, so a caller cannot take a cut body for a whole one.
            EXPECT_EQ(answer.status, 0) << c.what;
            EXPECT_EQ(answer.body, "") << c.what;
            EXPECT_EQ(answer.failure, "the board's answer is too long") << c.what;
        }
    }
}

TEST_F(HttpWinHttpTest, BytesThatAreNotHttpAreNoAnswer) {
    // The second case gives its length because it holds zero bytes, and the last is empty: the
    // server reads the request and closes without a word. Only some reason is asked for, not a
    // certain one.
    for (const std::string& bytes : {std::string("SSH-2.0-OpenSSH_9.2\r\n"),
                                     std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc", 9),
                                     std::string("HTTP/1.1 abc\r\n\r\n"), std::string()}) {
        ScriptedServer server(Answering(bytes));
        const HttpAnswer answer = Exchange(Get(server.Url("/v1/day")));
        EXPECT_EQ(answer.status, 0) << "answered " << bytes.size() << " bytes: " << answer.body;
        EXPECT_NE(answer.failure, "") << bytes.size() << " bytes";
    }
}

TEST_F(HttpWinHttpTest, ADripOrSilenceEndsAtTheDeadline) {
    struct Case {
        const char* what;
        ScriptedServer::Script script;
    };
    // The drip sends its head and then a byte at a time, each well within
    // any one stage's time-out: only the exchange's own deadline ends it.
    std::atomic<bool> dripping{true};
    const Case cases[] = {
        {"silence", nullptr},
        {"a drip",
         [&](SOCKET peer, const std::string&) {
             Send(peer, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
             // A byte every 100 ms would need almost three hours for the announced 100000, against
             // a deadline of 1500 ms.
             while (dripping) {
                 Send(peer, "x");
                 std::this_thread::sleep_for(100ms);
             }
         }},
    };
    for (const Case& c : cases) {
        dripping = true;
        // The script needs the server it belongs to, which does not exist while the script is
        // being made, so it goes through this pointer. It is set before the Exchange below, and
        // the script runs only once a request has come.
        ScriptedServer* at = nullptr;
        ScriptedServer server([&](SOCKET peer, const std::string& request) {
            if (c.script)
                c.script(peer, request);
            else
                at->WaitForStop();
        });
        at = &server;
        const HttpAnswer answer = Exchange(Get(server.Url("/v1/day"), 1500));
        // Must be cleared before the server goes out of scope: Stop does not end the drip's loop,
        // and the destructor's join would wait for it for ever.
        dripping = false;
        server.Stop();
        EXPECT_EQ(answer.status, 0) << c.what;
        EXPECT_EQ(answer.failure, "timed out") << c.what;
    }
}

TEST_F(HttpWinHttpTest, CancelFromAnotherThreadEndsTheExchangeAtOnce) {
    ScriptedServer* at = nullptr;
    ScriptedServer server([&](SOCKET, const std::string&) { at->WaitForStop(); });
    at = &server;
    // The exchange blocks this thread until it is over, so the cancel has to come from another. It
    // waits for the request to arrive, which makes sure that there is an exchange to end.
    std::thread quitter([&] {
        // Once the board has the request and is sitting on it.
        if (server.WaitForRequests(1)) HttpCancel();
    });
    const HttpAnswer answer = Exchange(Get(server.Url("/v1/boards/day"), 120000));
    quitter.join();
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.failure, "cancelled");
    // A cancel with nothing in flight leaves the next exchange alone.
    server.Stop();
    // The cancel must not be remembered: if it were kept for later, the exchange with the next
    // server would end as cancelled and not give 200.
    HttpCancel();
    ScriptedServer next(Answering(Answer("200 OK", "", "{}")));
    EXPECT_EQ(Exchange(Get(next.Url("/healthz"))).status, 200);
}

TEST_F(HttpWinHttpTest, OnlyHttpAndHttpsAddressesAreAsked) {
    ScriptedServer server(Answering(Answer("200 OK", "", "{}")));
    const std::string port = std::to_string(server.Port());
    // The kinds refused are another protocol, no protocol, no host, nothing at all, and bytes that
    // are not UTF-8. Three of the six name the port of the running server, so its count of
    // connections would show an attempt.
    for (const std::string& url :
         {"ftp://127.0.0.1:" + port + "/v1/day", std::string("file:///C:/windows/win.ini"),
          std::string("127.0.0.1:") + port + "/v1/day", std::string("http://"), std::string(""),
          std::string("http://127.0.0.1:") + port + "/\xff\xfe"}) {
        const HttpAnswer answer = Exchange(Get(url));
        EXPECT_EQ(answer.status, 0) << url;
        EXPECT_EQ(answer.failure, "the board's address is neither http nor https") << url;
    }
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HttpWinHttpTest, AKeyThatWouldEndItsLineIsNotSent) {
    ScriptedServer server(Answering(Answer("200 OK", "", "{}")));
    // The line break in the key would end the Authorization line and make the rest a header of its
    // own. The request must fail before a connection is made, not go out with the key cut.
    const HttpAnswer answer = Exchange(
        HttpRequest{"GET", server.Url("/v1/players/me"), "key\r\nX-Other: 1", nullptr, {}, 20000});
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HttpWinHttpTest, NoBoardListeningIsNoNetwork) {
    int port;
    {
        // Lives only long enough to be given a free port. Its destructor closes the listener at
        // the end of the block, so the exchange below finds nobody there.
        ScriptedServer gone(Answering(""));
        port = gone.Port();
    }
    const HttpAnswer answer = Exchange(Get("http://127.0.0.1:" + std::to_string(port) + "/v1/day"));
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.failure, "no network: the board cannot be reached");
}
}  // namespace
