#pragma once
// Threads that take queued replays from the store, the highest claim first,
// and re-run each in a verifier child: each thread keeps one long-lived
// `--verify-each` a game and hands it the replays one at a time. The store's
// lease keeps a replay whose verifier died for another, and only the holder
// of the lease writes the result.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/store.h"
#include "board/verifier.h"
#include "board/versions.h"

struct PoolOptions {
    int verifiers = 1;
    VerifierLimits limits;
    int leaseSeconds = 0;  // 0: the wall limit and half a minute
    std::string folder;    // where replays wait for their verifier, private
};

class VerifierPool {
  public:
    VerifierPool(Store& store, const VerifierSet& games, const PoolOptions& options);
    ~VerifierPool();  // waits for the runs under way
    void Wake();      // a replay was queued

  private:
    void Serve();
    Store& store;
    const VerifierSet& games;
    PoolOptions options;
    std::atomic<bool> stopping{false};
    std::mutex lock;
    std::condition_variable queued;
    std::vector<std::thread> threads;
};

int64_t NowSeconds();
