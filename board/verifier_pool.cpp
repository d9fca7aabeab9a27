#include "board/verifier_pool.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

VerifierPool::VerifierPool(Store& s, const VerifierSet& g, const PoolOptions& o)
    : store(s), games(g), options(o) {
    if (options.leaseSeconds <= 0) options.leaseSeconds = options.limits.wallSeconds + 30;
    for (int i = 0; i < options.verifiers; ++i) threads.emplace_back([this] { Serve(); });
}

VerifierPool::~VerifierPool() {
    stopping = true;
    queued.notify_all();
    for (std::thread& t : threads) t.join();
}

void VerifierPool::Wake() {
    queued.notify_one();
}

void VerifierPool::Serve() {
    const std::vector<std::string> versions = games.Versions();
    // Each game this thread verifies with, started once and kept for its replays.
    std::map<std::string, std::unique_ptr<VerifierSession>> sessions;
    while (!stopping) {
        std::optional<Claim> claim;
        try {
            const int64_t now = NowSeconds();
            claim = store.ClaimNext(versions, now, now + options.leaseSeconds);
        } catch (const DatabaseError& e) {
            std::fprintf(stderr, "tobble-board: the queue cannot be read: %s\n", e.what());
        }
        if (!claim) {
            // Other processes queue replays too (workers share the database): look again soon.
            std::unique_lock<std::mutex> hold(lock);
            queued.wait_for(hold, std::chrono::milliseconds(500));
            continue;
        }
        const std::string& game = games.byVersion.at(claim->version);
        std::unique_ptr<VerifierSession>& session = sessions[game];
        if (!session) session = std::make_unique<VerifierSession>(game);
        const Verdict verdict = session->Verify(claim->bytes, options.folder, options.limits);
        try {
            if (!store.Finish(*claim, verdict))
                std::fprintf(stderr,
                             "tobble-board: replay %s was verified elsewhere after its lease "
                             "ran out; this result is dropped\n",
                             claim->id.c_str());
        } catch (const DatabaseError& e) {
            std::fprintf(stderr, "tobble-board: replay %s: its result cannot be kept: %s\n",
                         claim->id.c_str(), e.what());
        }
    }
}
