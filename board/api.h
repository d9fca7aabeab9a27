#pragma once
// The board's HTTP API under /v1, its page at /, and /healthz, on a
// cpp-httplib server. JSON through nlohmann-json; nothing here sets a cookie
// or writes an address down.
#include <functional>
#include <string>

#include "board/board_cache.h"
#include "board/rate_limit.h"
#include "board/store.h"
#include "board/versions.h"

namespace httplib {
class Server;
}

struct ApiContext {
    Store& store;
    const VerifierSet& versions;
    bool limits = true;
    std::string webFolder;         // the browser build, served at /play/ when set
    std::string allowOrigin;       // a page of another site that may use /v1, or empty
    std::function<void()> queued;  // a replay joined the queue
    RateLimiter limiter;
    std::string secret;  // for the day's start
    BoardCache boards;
};

inline constexpr int ForgedLimit = 3;  // a key whose claims were forged this often sends no more

void AddRoutes(httplib::Server& server, ApiContext& context);
