/*
 * Runs the board as a server, as a worker or for a single operator command. A server is used in
 * two steps: the constructor makes and binds the socket, and Run, called once privileges are
 * dropped, opens the database, starts the verifier pool, adds the routes and listens until a
 * signal comes. A worker sets up the same store and pool but has no HTTP side. Problems during
 * setup are thrown as exceptions, which main prints.
 */
#include "board/server.h"

#include <httplib.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "board/api.h"
#include "board/verifier_pool.h"

namespace {
// Debian's cpp-httplib listens with a backlog of 5, which drops the
// connections of a crowd; the socket is asked to listen again with the
// system's own limit once it is bound.
struct Backlog : httplib::Server {
    // svr_sock_ is protected in httplib::Server. Naming it through a derived struct gives a member
    // pointer that works on any Server, so no Backlog object is ever made.
    static void Widen(httplib::Server& server) {
        ::listen(server.*(&Backlog::svr_sock_), SOMAXCONN);
    }
};

// A folder only this user reads, where replays wait for their verifier.
struct PrivateFolder {
    std::string path;
    PrivateFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/tobble-board-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable string, and it makes the folder with mode 0700.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a private folder in " + pattern);
        path = pattern;
    }
    ~PrivateFolder() {
        // The error code keeps remove_all from throwing for file system errors, which would end
        // the process from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

int VerifierThreads(const BoardOptions& o) {
    if (o.verifierCount < 0) return 0;
    if (o.verifierCount > 0) return o.verifierCount;
    // One core is left for other work: 8 cores give 7 verifiers. An unknown count is reported as 0
    // and gives 1.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 2 ? static_cast<int>(cores) - 1 : 1;
}

PoolOptions Pool(const BoardOptions& o, const std::string& folder) {
    PoolOptions p;
    p.verifiers = VerifierThreads(o);
    p.limits = o.verifierLimits;
    p.leaseSeconds = o.leaseSeconds;
    p.folder = folder;
    return p;
}

VerifierSet Versions(const BoardOptions& o) {
    VerifierSet set;
    const std::string why = FindVersions(o.verifiers, &set);
    if (!why.empty()) throw std::runtime_error(why);
    return set;
}

void WaitForStop(const sigset_t& stops) {
    int sig = 0;
    // Takes a signal that is pending or waits for one; this relies on main having blocked them.
    sigwait(&stops, &sig);
}
}  // namespace

BoardServer::BoardServer(const BoardOptions& o) {
    if (!o.tlsCert.empty()) {
        http = std::make_unique<httplib::SSLServer>(o.tlsCert.c_str(), o.tlsKey.c_str());
        if (!http->is_valid())
            throw std::runtime_error("cannot read the TLS certificate " + o.tlsCert + " and key " +
                                     o.tlsKey);
    } else {
        http = std::make_unique<httplib::Server>();
    }
    const int threads = o.threads;
    // httplib calls this when it starts to listen and owns the pool it gets, so the count is
    // copied into the lambda.
    http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // For port 0 the system picks the port and a negative result means failure. A fixed port is
    // bound inside the condition below.
    port = o.port == 0 ? http->bind_to_any_port(o.host) : o.port;
    if (port < 0 || (o.port != 0 && !http->bind_to_port(o.host, o.port)))
        throw std::runtime_error("cannot listen on " + o.host + ":" + std::to_string(o.port));
    Backlog::Widen(*http);
}

BoardServer::~BoardServer() = default;

int BoardServer::Run(BoardOptions& o, const sigset_t& stops) {
    // Declared first so that it is destroyed last, after the pool that was given its path. The
    // database likewise has to outlive the store, and the store the pool.
    PrivateFolder folder;
    const std::unique_ptr<Database> db = OpenDatabase(o.db);
    Store store(*db);
    const VerifierSet versions = Versions(o);
    const PoolOptions pool = Pool(o, folder.path);
    ApiContext context{store,   versions, o.limits,       o.web, o.allowOrigin,
                       nullptr, {},       store.Secret(), {}};
    std::unique_ptr<VerifierPool> verifiers;
    // Without local verifiers, queued stays unset and no pool is started here.
    if (pool.verifiers > 0) {
        verifiers = std::make_unique<VerifierPool>(store, versions, pool);
        // This holds a reference to the local pointer, so the pool may be reset only when no
        // request can still call it, that is, after listening has ended.
        context.queued = [&verifiers] { verifiers->Wake(); };
    }
    AddRoutes(*http, context);
    // Listening occupies the main thread, so a second one waits for the signal and then makes
    // listen_after_bind return.
    std::thread stopper([&] {
        WaitForStop(stops);
        http->stop();
    });
    // The port printed is the one bound, even when 0 was asked for, and an IPv6 host gets its
    // brackets back: "::1" shows as "[::1]".
    std::printf(
        "tobble-board: listening on %s://%s:%d (%s, %d verifiers, version %s)\n",
        o.tlsCert.empty() ? "http" : "https",
        o.host.find(':') != std::string::npos ? ("[" + o.host + "]").c_str() : o.host.c_str(), port,
        db->Engine(), pool.verifiers, versions.Newest().c_str());
    // Output to a pipe or file is buffered in full, so without this the line could stay unseen
    // while the server runs.
    std::fflush(stdout);
    const bool served = http->listen_after_bind();
    // After an ordinary stop this extra signal finds no waiter and, being blocked, does not end
    // the process.
    kill(getpid(), SIGTERM);  // the stopper waits for it if the server ended by itself
    stopper.join();
    // The pool goes before the closing message and while the store it uses still exists.
    verifiers.reset();
    std::printf("tobble-board: stopped\n");
    return served ? 0 : 1;
}

int RunWorker(BoardOptions& o, const sigset_t& stops) {
    PrivateFolder folder;
    const std::unique_ptr<Database> db = OpenDatabase(o.db);
    Store store(*db);
    const VerifierSet versions = Versions(o);
    PoolOptions pool = Pool(o, folder.path);
    // A worker exists to verify, so "--verifiers 0", stored as -1 and turned into 0 threads, still
    // gives one.
    if (pool.verifiers == 0) pool.verifiers = 1;
    {
        // The inner scope destroys the pool before "stopped" is printed.
        VerifierPool verifiers(store, versions, pool);
        std::printf("tobble-board: worker with %d verifiers for version %s\n", pool.verifiers,
                    versions.Newest().c_str());
        std::fflush(stdout);
        WaitForStop(stops);
    }
    std::printf("tobble-board: stopped\n");
    return 0;
}

int RunOperatorCommand(const BoardOptions& o) {
    const std::unique_ptr<Database> db = OpenDatabase(o.db);
    Store store(*db);
    if (o.command == Command::Hide) {
        // A target that matches nothing gives exit status 1, so scripts can tell it from success.
        if (!store.Hide(o.target)) {
            std::fprintf(stderr, "tobble-board: no verified game %s\n", o.target.c_str());
            return 1;
        }
        std::printf("tobble-board: %s is off the boards\n", o.target.c_str());
        return 0;
    }
    // main passes only Hide and Forget here, so what is left is Forget.
    if (!store.RemovePlayer(o.target)) {
        std::fprintf(stderr, "tobble-board: no player %s\n", o.target.c_str());
        return 1;
    }
    std::printf("tobble-board: player %s and their games are gone\n", o.target.c_str());
    return 0;
}
