/*
 * Sends the tests' HTTP requests to the board and turns each reply into an Answer. Call does the
 * single exchange that the other functions build on. MakePlayer throws unless the board answers
 * 201, and the two waiting functions repeat a GET every 50 ms until a state or a test holds. When
 * time runs out WaitUntilDone throws, but WaitForBoard hands back its last body, so its caller
 * must check the result.
 */
#include "testing/board/board_client.h"

#include <thread>

Answer Call(httplib::Client& c, const std::string& method, const std::string& path,
            const std::string& body, const std::string& key) {
    httplib::Headers headers;
    if (!key.empty()) headers.emplace("Authorization", "Bearer " + key);
    // Whatever is neither GET nor DELETE goes out as a POST, the one case that sends body.
    httplib::Result r = method == "GET" ? c.Get(path.c_str(), headers)
                        : method == "DELETE"
                            ? c.Delete(path.c_str(), headers)
                            : c.Post(path.c_str(), headers, body, "application/octet-stream");
    Answer a;
    // Without a response, status stays 0 and body null, so a comparison with an expected status
    // fails and text says why.
    if (!r) {
        a.text = "no answer: " + httplib::to_string(r.error());
        return a;
    }
    a.status = r->status;
    a.text = r->body;
    a.retryAfter = r->get_header_value("Retry-After");
    // The false turns parse exceptions off: a reply that is not JSON gives a discarded value, and
    // text still holds it as it came.
    a.body = nlohmann::json::parse(r->body, nullptr, false);
    return a;
}

Answer SendReplay(httplib::Client& c, const std::string& key, const Bytes& bytes) {
    return Call(c, "POST", "/v1/replays", std::string(bytes.begin(), bytes.end()), key);
}

TestPlayer MakePlayer(httplib::Client& c, const std::string& name) {
    const Answer a = Call(c, "POST", "/v1/players", nlohmann::json{{"name", name}}.dump());
    if (a.status != 201) throw std::runtime_error("POST /v1/players: " + a.text);
    return {a.body["id"], a.body["key"], a.body["name"]};
}

nlohmann::json WaitUntilDone(httplib::Client& c, const std::string& id,
                             std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    Answer a;
    while (std::chrono::steady_clock::now() < end) {
        a = Call(c, "GET", "/v1/replays/" + id);
        if (a.status == 200 && (a.body["state"] == "verified" || a.body["state"] == "refused"))
            return a.body;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("replay " + id + " still not done after " +
                             std::to_string(deadline.count()) + " s: " + a.text);
}

nlohmann::json WaitForBoard(httplib::Client& c, const std::string& path,
                            const std::function<bool(const nlohmann::json& entries)>& test) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Answer a;
    // The request comes before the look at the clock, so there is at least one answer to return.
    do {
        a = Call(c, "GET", path);
        if (a.status == 200 && test(a.body["entries"])) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return a.body;
}
