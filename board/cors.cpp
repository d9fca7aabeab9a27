#include "board/cors.h"

#include <httplib.h>

#include <regex>

std::string CheckOrigin(const std::string& text) {
    // A page's origin as its browser sends it: lower case, no path, no user,
    // no trailing slash.
    static const std::regex origin(
        R"(https?://[a-z0-9.-]+(:[0-9]{1,5})?|https?://\[[0-9a-f:.]+\](:[0-9]{1,5})?)");
    if (!std::regex_match(text, origin))
        return "--allow-origin takes an origin such as https://games.example.org (scheme, host "
               "and port, lower case, nothing after)";
    return "";
}

void AddCors(httplib::Server& s, const std::string& allowed) {
    s.set_post_routing_handler([allowed](const httplib::Request& req, httplib::Response& res) {
        // The answer differs by the asking page, so caches must keep them apart.
        res.set_header("Vary", "Origin");
        if (req.path.rfind("/v1/", 0) != 0 || req.get_header_value("Origin") != allowed) return;
        res.set_header("Access-Control-Allow-Origin", allowed);
        // What the game reads besides the body: the wait a 429 asks for.
        res.set_header("Access-Control-Expose-Headers", "Retry-After, Location");
    });
    s.Options(R"(/v1/.*)", [allowed](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("Origin") != allowed) {
            res.status = 403;
            return;
        }
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
    });
}
