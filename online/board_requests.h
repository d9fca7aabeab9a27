#pragma once
// The board's requests as the client makes them, and one exchange done to
// its end for the callers that may wait (the sender's own thread, tobble
// --send). The transport is reached through HttpCalls, so the state
// machine's tests can answer for a board.
#include <string>
#include <vector>

#include "online/http.h"

struct HttpCalls {
    bool (*start)(const HttpRequest& request);
    bool (*poll)(HttpAnswer* answer);
    void (*cancel)();
};
extern const HttpCalls PlatformHttp;  // http.h's functions

inline constexpr int ShortExchangeMs = 15000;   // a read, a registration
inline constexpr int UploadExchangeMs = 30000;  // a replay's bytes up

// The board's address as the settings give it: http:// or https://, a host,
// no space or control character; the trailing slashes taken off. Empty when
// it cannot be a board's.
std::string BoardAddress(const std::string& url);
// A board-url or board-name setting without the spaces and tabs around it.
std::string TrimmedSetting(const std::string& value);

HttpRequest RegistrationRequest(const std::string& board, const std::string& name);
HttpRequest UploadRequest(const std::string& board, const std::string& key,
                          const std::vector<unsigned char>& bytes);
HttpRequest VerdictRequest(const std::string& board, const std::string& replayId);
HttpRequest ReplayFileRequest(const std::string& board, const std::string& replayId);
// The top of a table, and the rows around the player's entry in it.
HttpRequest TableRequest(const std::string& board, int table, int rows);
HttpRequest AroundRequest(const std::string& board, int table, const std::string& playerId);
HttpRequest DayRequest(const std::string& board);

// Starts the exchange and polls it to its end, sleeping a little between
// polls where the transport answers later (the browser). A start that cannot
// be made answers status 0, "no network".
HttpAnswer ExchangeToEnd(const HttpCalls& http, const HttpRequest& request);
