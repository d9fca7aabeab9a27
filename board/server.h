#pragma once
// The three ways tobble-board runs: serving (HTTP, the store and a pool of
// verifiers), a worker (verifiers on a shared PostgreSQL queue), and the
// operator's commands. Each returns the exit status.
#include <signal.h>

#include <memory>

#include "board/options.h"

namespace httplib {
class Server;
}

class BoardServer {
  public:
    // Makes the HTTP(S) server and binds it, before privileges are dropped.
    explicit BoardServer(const BoardOptions& options);
    ~BoardServer();
    int Run(BoardOptions& options, const sigset_t& stops);

  private:
    std::unique_ptr<httplib::Server> http;
    int port = 0;
};

int RunWorker(BoardOptions& options, const sigset_t& stops);
int RunOperatorCommand(const BoardOptions& options);
