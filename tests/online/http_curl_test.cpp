// libcurl's exchanges against a real HTTP server of the test's own on
// 127.0.0.1 (cpp-httplib): what comes back as it came (statuses,
// Retry-After, the body, a redirect not followed), what is refused (an
// answer past the limit, another protocol), and a cancel from another
// thread ending an exchange the server holds.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "online/http.h"

namespace {
// Gives each test a server on a free port, serving from a thread of its own while the exchanges
// run on the test's side. The handlers run on the server's threads, so what they share with a test
// is either atomic (targetHits) or guarded by lock (held and released). A handler that is held
// waits on changed until TearDown releases it.
class HttpCurlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_header("Retry-After", "120");
            res.set_content(R"({"error":"busy"})", "application/json");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/target");
        });
        server.Get("/target", [this](const httplib::Request&, httplib::Response& res) {
            ++targetHits;
            res.set_content("followed", "text/plain");
        });
        // The longest body still taken. Together with the next route, one byte longer, it pins the
        // limit from both sides.
        server.Get("/limit", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpAnswerLimit, 'x'), "application/json");
        });
        server.Get("/long", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpAnswerLimit + 1, 'x'), "application/json");
        });
        // Eight blocks of 64 KiB, 512 KiB in all, sent without a Content-Length. The length is not
        // known beforehand, so the client has to count the bytes as they come. write gives false
        // once the client has hung up, and the handler then stops.
        server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json",
                                             [](size_t, httplib::DataSink& sink) {
                                                 const std::string block(64 * 1024, 'y');
                                                 for (int i = 0; i < 8; ++i)
                                                     if (!sink.write(block.data(), block.size()))
                                                         return false;
                                                 sink.done();
                                                 return true;
                                             });
        });
        // Sends back the two headers and the body with bars between them, so one comparison shows
        // all that arrived.
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            res.set_content(req.get_header_value("Authorization") + "|" +
                                req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        });
        server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> hold(lock);
            held = true;
            changed.notify_all();
            // Waiting gives up the lock, so the test can see held and TearDown can set released.
            // The minute is a bound in case no release comes.
            changed.wait_for(hold, std::chrono::seconds(60), [this] { return released; });
            res.set_content("late", "text/plain");
        });
        // Bound here and not on the thread, so the port is known before a test builds its first
        // url.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serving = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override {
        {
            // Frees a held handler before the server is stopped, or the join below could wait out
            // the rest of its minute. The block ends first because the handler needs the lock to
            // wake.
            std::lock_guard<std::mutex> hold(lock);
            released = true;
            changed.notify_all();
        }
        server.stop();
        serving.join();
    }
    std::string Url(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    HttpAnswer Exchange(const HttpRequest& request) {
        // Starts with -1 in both numbers, which no check expects, so the values seen later were
        // written by HttpPoll. The poll succeeds at once because HttpStart returns only when the
        // exchange is over.
        HttpAnswer answer{-1, "", -1, ""};
        EXPECT_TRUE(HttpStart(request));
        EXPECT_TRUE(HttpPoll(&answer));
        return answer;
    }
    HttpAnswer Get(const std::string& path, int timeoutMs = 15000) {
        return Exchange({"GET", Url(path), "", nullptr, {}, timeoutMs});
    }

    httplib::Server server;
    std::thread serving;
    int port = 0;
    std::atomic<int> targetHits{0};
    std::mutex lock;
    std::condition_variable changed;
    bool held = false, released = false;
};

TEST_F(HttpCurlTest, AnAnswerComesBackAsItCameRedirectsIncluded) {
    HttpAnswer a = Get("/busy");
    EXPECT_EQ(a.status, 503);
    EXPECT_EQ(a.retryAfterSeconds, 120);
    EXPECT_EQ(a.body, R"({"error":"busy"})");

    a = Get("/moved");
    EXPECT_EQ(a.status, 302);
    // The status alone would not show that the target was left alone, so the target counts its
    // visits.
    EXPECT_EQ(targetHits.load(), 0) << "the redirect was followed";

    a = Exchange(
        {"POST", Url("/echo"), "the-key", "application/octet-stream", {'a', 0, 'b'}, 15000});
    EXPECT_EQ(a.status, 201);
    // The length is given because the body holds a zero byte, at which a plain literal would end:
    // 14 for the bearer and key, 1, 24 for the type, 1 and 3 for the body make 43.
    EXPECT_EQ(a.body, std::string("Bearer the-key|application/octet-stream|a\0b", 43));
    EXPECT_EQ(a.retryAfterSeconds, 0);
}

TEST_F(HttpCurlTest, AnAnswerPastTheLimitIsNoAnswer) {
    HttpAnswer a = Get("/limit");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body.size(), HttpAnswerLimit);
    // An answer too long is dropped whole and not cut to the limit: the status is 0 and the body
    // empty, whether the length was announced or not.
    for (const char* path : {"/long", "/chunked"}) {
        a = Get(path);
        EXPECT_EQ(a.status, 0) << path;
        EXPECT_TRUE(a.body.empty()) << path;
        EXPECT_NE(a.failure.find("too long"), std::string::npos) << path << ": " << a.failure;
    }
}

TEST_F(HttpCurlTest, NoBoardThereATimeoutAndAnotherProtocolAreSaidInALine) {
    // A port nothing listens on: this server's, once it is stopped.
    const struct {
        HttpRequest request;
        const char* says;
    } cases[] = {
        {{"GET", Url("/held"), "", nullptr, {}, 300}, "timed out"},
        {{"GET", "ftp://127.0.0.1/x", "", nullptr, {}, 3000}, "neither http nor https"},
        {{"GET", "file:///etc/passwd", "", nullptr, {}, 3000}, "neither http nor https"},
        {{"GET", "http://127.0.0.1:1/", "", nullptr, {}, 3000}, "no network"},
    };
    // The first case allows 300 ms against a handler that holds for up to a minute, so the
    // client's own time-out ends it. Each message is looked for as a part of the failure, which
    // leaves room for detail around it.
    for (const auto& c : cases) {
        const HttpAnswer a = Exchange(c.request);
        EXPECT_EQ(a.status, 0) << c.request.url;
        EXPECT_NE(a.failure.find(c.says), std::string::npos) << c.request.url << ": " << a.failure;
    }
}

TEST_F(HttpCurlTest, ACancelFromAnotherThreadEndsAnExchangeTheServerHolds) {
    HttpAnswer answer{-1, "", 0, ""};
    // Start and Poll both run on this thread, as in the sender. answer is read by the test only
    // after the join, so it needs no lock.
    std::thread sender([&] {
        HttpStart({"GET", Url("/held"), "", nullptr, {}, 60000});
        HttpPoll(&answer);
    });
    {
        std::unique_lock<std::mutex> hold(lock);
        // Waits until the handler has the request; a cancel sent earlier might find no exchange to
        // end.
        ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(60), [this] { return held; }))
            << "the request never reached the server";
    }
    HttpCancel();
    sender.join();
    std::lock_guard<std::mutex> hold(lock);
    // Still false, so the handler had not been let go when the exchange ended: the cancel did it.
    EXPECT_FALSE(released) << "the exchange ended only when the server let it";
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.failure, "cancelled");
}
}  // namespace
