#pragma once
// Answers for a page of another site: with --allow-origin ORIGIN, a browser
// page served from ORIGIN may read and write /v1 (the game's browser build
// hosted elsewhere than the board). Exactly that origin is named back,
// never "*", and no credentials are allowed: the key travels in the
// Authorization header, which the page sends itself.
#include <string>

namespace httplib {
class Server;
}

// "" when text is an origin a page can have (scheme://host[:port], http or
// https, nothing after); otherwise why not.
std::string CheckOrigin(const std::string& text);

// The preflight for /v1 and the headers on every answer to ORIGIN's requests.
void AddCors(httplib::Server& server, const std::string& origin);
