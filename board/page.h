#pragma once
// The board's page at / (page/index.html, board.css, board.js), built into
// the executable by embed_page.cmake so a board is one file to deploy.
namespace httplib {
class Server;
}

struct PageFile {
    const char* path;  // "/", "/board.css", "/board.js"
    const char* type;
    const char* text;
};
extern const PageFile PageFiles[];
extern const int PageFileCount;

// canPlay: the browser build is served at /play/, so the page links to it.
void AddPage(httplib::Server& server, bool canPlay);
