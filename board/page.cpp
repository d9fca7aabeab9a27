/*
 * Registers a GET route for each built-in file, with the play marker filled in once beforehand so
 * that requests send finished text.
 */
#include "board/page.h"

#include <httplib.h>

#include <string>

void AddPage(httplib::Server& server, bool canPlay) {
    for (int i = 0; i < PageFileCount; ++i) {
        const std::string file = PageFiles[i].text;
        const std::string marker = "{{play}}";
        const size_t at = file.find(marker);
        // Only the first marker is replaced.
        const std::string text =
            at == std::string::npos
                ? file
                : file.substr(0, at) + (canPlay ? "1" : "0") + file.substr(at + marker.size());
        const std::string type = PageFiles[i].type;
        // Text and type are captured by copy, since the handler runs after these locals are gone.
        server.Get(PageFiles[i].path, [text, type](const httplib::Request&,
                                                   httplib::Response& res) {
            res.set_header("Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
            res.set_content(text, type.c_str());
        });
    }
}
