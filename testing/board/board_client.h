#pragma once
// The API as the tests call it, through cpp-httplib's client.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "testing/board/replay_files.h"

struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string text;
    std::string retryAfter;
};

Answer Call(httplib::Client& c, const std::string& method, const std::string& path,
            const std::string& body = "", const std::string& key = "");
Answer SendReplay(httplib::Client& c, const std::string& key, const Bytes& bytes);

struct TestPlayer {
    std::string id, key, name;
};
TestPlayer MakePlayer(httplib::Client& c, const std::string& name);

// Asks for the board at path until test holds for its entries (a board is
// answered from memory for up to a second); the last answer.
nlohmann::json WaitForBoard(httplib::Client& c, const std::string& path,
                            const std::function<bool(const nlohmann::json& entries)>& test);

// Asks for the replay until it is verified or refused, or the deadline passes.
nlohmann::json WaitUntilDone(httplib::Client& c, const std::string& id,
                             std::chrono::seconds deadline = std::chrono::seconds(300));
