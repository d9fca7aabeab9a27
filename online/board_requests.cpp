/*
 * Builds the board's requests from a base address and runs one exchange to its end. BoardAddress
 * leaves no slash at the end of the address, so the builders can append "/v1/..." to it directly.
 * The builders only fill in an HttpRequest; ids and keys go in as given, unescaped, and nothing is
 * sent until a transport's start gets the request.
 */
#include "online/board_requests.h"

#include <nlohmann/json.hpp>

#include "online/board_view.h"
#include "platform/clock.h"

const HttpCalls PlatformHttp{HttpStart, HttpPoll, HttpCancel};

namespace {
// Reads carry no key, body or content type.
HttpRequest Get(const std::string& url) {
    return {"GET", url, "", nullptr, {}, ShortExchangeMs};
}
}  // namespace

std::string BoardAddress(const std::string& url) {
    size_t rest = 0;
    if (url.compare(0, 7, "http://") == 0)
        rest = 7;
    else if (url.compare(0, 8, "https://") == 0)
        rest = 8;
    else
        return "";
    std::string address = url;
    while (address.size() > rest && address.back() == '/') address.pop_back();
    if (address.size() == rest || address.size() > 512) return "";
    for (unsigned char c : address)
        if (c <= 0x20 || c >= 0x7F) return "";
    // No query or fragment: the paths of the API follow the address.
    if (address.find_first_of("?#", rest) != std::string::npos) return "";
    return address;
}

std::string TrimmedSetting(const std::string& value) {
    const size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

HttpRequest RegistrationRequest(const std::string& board, const std::string& name) {
    // The JSON library escapes quotes and backslashes in the name, and throws if it is not valid
    // UTF-8.
    const std::string body = nlohmann::json{{"name", name}}.dump();
    return {
        "POST",         board + "/v1/players", "", "application/json", {body.begin(), body.end()},
        ShortExchangeMs};
}

HttpRequest UploadRequest(const std::string& board, const std::string& key,
                          const std::vector<unsigned char>& bytes) {
    return {"POST", board + "/v1/replays", key, "application/octet-stream",
            bytes,  UploadExchangeMs};
}

HttpRequest VerdictRequest(const std::string& board, const std::string& replayId) {
    return Get(board + "/v1/replays/" + replayId);
}

HttpRequest ReplayFileRequest(const std::string& board, const std::string& replayId) {
    return Get(board + "/v1/replays/" + replayId + "/file");
}

// The table must be below BoardTableCount, as it indexes the paths: table 1 with 10 rows asks for
// "/v1/boards/week?limit=10".
HttpRequest TableRequest(const std::string& board, int table, int rows) {
    return Get(board + "/v1/boards/" + BoardTablePaths[table] + "?limit=" + std::to_string(rows));
}

HttpRequest AroundRequest(const std::string& board, int table, const std::string& playerId) {
    return Get(board + "/v1/boards/" + BoardTablePaths[table] + "/around/" + playerId);
}

HttpRequest DayRequest(const std::string& board) {
    return Get(board + "/v1/day");
}

HttpAnswer ExchangeToEnd(const HttpCalls& http, const HttpRequest& request) {
    HttpAnswer answer{0, "", 0, "no network"};
    // Polling after a failed start would never end, since nothing is in flight.
    if (!http.start(request)) return answer;
    while (!http.poll(&answer)) SleepMs(10);
    return answer;
}
