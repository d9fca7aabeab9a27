// How the board meets the system it serves on: HTTPS with the operator's
// certificate, and never serving as root.
#include <httplib.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "testing/board/board_process.h"

namespace {
// The certificate names the IP address because the client connects by address, and being
// self-signed it serves as its own authority.
TEST(ServiceTest, ServesHttpsWithTheCertificateGiven) {
    TempFolder folder;
    const std::string cert = folder.path + "/cert.pem", key = folder.path + "/key.pem";
    std::string out;
    ASSERT_TRUE(RunQuietly({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                            "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1",
                            "-addext", "subjectAltName=IP:127.0.0.1"},
                           &out))
        << out;
    BoardProcess board(folder.path + "/board.sqlite",
                       {"--verifiers", "0", "--tls-cert", cert, "--tls-key", key});
    httplib::SSLClient tls("127.0.0.1", board.port());
    tls.set_ca_cert_path(cert.c_str());
    tls.enable_server_certificate_verification(true);
    const auto r = tls.Get("/healthz");
    ASSERT_TRUE(r) << httplib::to_string(r.error()) << board.Output();
    EXPECT_EQ(r->status, 200);
    httplib::Client plain("127.0.0.1", board.port());
    const auto refused = plain.Get("/healthz");
    // Either outcome will do: the connection may fail outright or bring an answer, as long as it
    // is not a 200.
    EXPECT_TRUE(!refused || refused->status != 200) << "plain HTTP on the TLS port";
}

// The copy can be read but has no execute bit, so starting it fails with "Permission denied", even
// for root. The board must then exit with an error that names the file and the reason, instead of
// serving without a verifier.
TEST(ServiceTest, AVerifierItCannotStartStopsItWithExecsReason) {
    TempFolder folder;
    const std::string game = folder.path + "/tobble";
    std::filesystem::copy_file(TestGame(), game);
    using std::filesystem::perms;
    std::filesystem::permissions(
        game, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
    std::string out;
    EXPECT_FALSE(RunQuietly({TOBBLE_BOARD, "serve", "--db", folder.path + "/a.sqlite", "--listen",
                             "127.0.0.1:0", "--verifier", game},
                            &out))
        << out;
    EXPECT_NE(out.find(game + " cannot be started: Permission denied (the user "),
              std::string::npos)
        << out;
}

// Started as root without a user to change to, the board must refuse to serve; with one, it must
// have given root up completely.
TEST(ServiceTest, StartedAsRootItServesOnlyAsTheUserNamed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can become another user";
    TempFolder folder;
    std::string out;
    EXPECT_FALSE(RunQuietly({TOBBLE_BOARD, "serve", "--db", folder.path + "/a.sqlite", "--listen",
                             "127.0.0.1:0", "--verifier", TestGame()},
                            &out, true))
        << out;
    EXPECT_NE(out.find("started as root: give --user NAME"), std::string::npos) << out;
    BoardProcess board(folder.path + "/b.sqlite",
                       {"--verifiers", "0", "--user", UnprivilegedUser()}, true);
    std::ifstream status("/proc/" + std::to_string(board.id()) + "/status");
    std::string line;
    // The empty body is meant: the condition reads on until the line starts with "Uid:". Without
    // such a line the match below fails.
    while (std::getline(status, line) && line.rfind("Uid:", 0) != 0) {
    }
    const passwd* pw = getpwnam(UnprivilegedUser().c_str());
    ASSERT_NE(pw, nullptr);
    const std::string uid = std::to_string(pw->pw_uid);
    // Linux lists the real, effective, saved and filesystem user ids here. All four must be the
    // named user's, since a saved id of 0 would let the process become root again.
    EXPECT_TRUE(std::regex_match(
        line, std::regex("Uid:\\s+" + uid + "\\s+" + uid + "\\s+" + uid + "\\s+" + uid)))
        << line;
}
}  // namespace
