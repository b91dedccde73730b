#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {
// A tiny blocking HTTP/1.1 server on 127.0.0.1, one connection at a time. With answer=false it
// listens but never accepts: the kernel completes the handshake and the client waits for nothing.
class TestHttpServer {
  public:
    explicit TestHttpServer(bool answer = true) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
        addr.sin_port = 0;
        // A server that could not take a loopback port would make every test below fail for another reason.
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << "no loopback port";
        EXPECT_EQ(listen(fd_, 16), 0);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket is already listening. A client may connect as soon as the
        // constructor returns, since the connection waits in the queue until Serve accepts it.
        if (answer) thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the thread is told to stop, then joined, and only then is the socket
    // closed. Closed earlier, its number could be reused while Serve still polls it. Without an
    // answering thread there is nothing to join.
    ~TestHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 20 ms at a time, so the loop gets back to stop_ even when nobody
            // connects; a bare accept would block the destructor's join.
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            Handle(client);
            close(client);
        }
    }

    static void Handle(int client) {
        std::string request;
        char buf[1024];
        // One recv may return only part of the request, so it reads on to the blank line that ends
        // the headers. The size limit ends the loop for a request that never gets there.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            const ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, size_t(n));
        }
        // The path stands between the first two spaces: in "GET /date HTTP/1.1" start is 4, the
        // next space is at 9, and the five characters between are "/date".
        const auto start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        const std::string reply = Reply(path);
        // A client that has read enough may close early, as with the capped body. Without
        // MSG_NOSIGNAL, writing to that closed connection would raise SIGPIPE and end the whole
        // test program.
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    // Each line in headers must bring its own \r\n, because the Content-Length line follows
    // directly. "Connection: close" tells the client what Serve does after each reply.
    static std::string Answer(int status, const std::string& headers, const std::string& body) {
        return "HTTP/1.1 " + std::to_string(status) + " Test\r\n" + headers +
               "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    static std::string Reply(const std::string& path) {
        // "/status/" has eight characters, so "/status/404" leaves "404". What follows must be a
        // number, or std::stoi throws on the server's thread.
        if (path.rfind("/status/", 0) == 0) return Answer(std::stoi(path.substr(8)), "", "status page");
        if (path == "/date")
            return Answer(200, "date: Wed, 23 Dec 2026 08:30:00 GMT\r\nX-Extra: one\r\n",
                          "<html><title>mergefront probe marker</title>" + std::string(500, '.') + "</html>");
        if (path == "/big") return Answer(200, "", std::string(200000, 'x'));
        if (path == "/moved") return Answer(302, "Location: /date\r\n", "");
        // Points at itself, so only the client's own limit on redirects ends it.
        if (path == "/loop") return Answer(302, "Location: /loop\r\n", "");
        return Answer(404, "", "not here");
    }

    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it on the test's thread while Serve reads it on another.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Well above the short time-outs the tests set and below the 5 s default, so a test only passes
// when its own time-out was honoured; it never fails for being a little slow.
bool WaitDone(const mf::HttpRequest& request,
              std::chrono::milliseconds limit = std::chrono::milliseconds(4000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!request.IsDone() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Asked once more, so a request that finishes during the last sleep still counts as done.
    return request.IsDone();
}

// Binds a port to learn a free number, never listens on it and closes it again, so a connection to
// it is refused.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << "no loopback port";
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}
} // namespace

TEST(HttpClient, AnswerGivesStatusHeaderAndBodyPrefix) {
    TestHttpServer server;
    mf::HttpClient client;
    auto request = client.Get(server.Url("/date"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->Ok()) << request->Error();
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Header("Date"), "Wed, 23 Dec 2026 08:30:00 GMT");
    // The server sends "date" and "X-Extra", the test asks for "Date" and "x-extra": header names
    // match whatever their case.
    EXPECT_EQ(request->Header("x-extra"), "one");
    EXPECT_EQ(request->Header("X-Missing"), std::nullopt);
    const std::string prefix = request->BodyPrefix(80);
    EXPECT_EQ(prefix.size(), 80u);
    EXPECT_NE(prefix.find("probe marker"), std::string::npos);
    EXPECT_EQ(request->Error(), "");
}

TEST(HttpClient, EveryStatusIsAnAnswer) {
    TestHttpServer server;
    mf::HttpClient client;
    // Ok() means that an answer arrived, not that it was a good one, so 404 and 500 pass just like
    // 200.
    for (int status : {200, 298, 299, 404, 500}) {
        auto request = client.Get(server.Url("/status/" + std::to_string(status)));
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_TRUE(request->Ok()) << status << ": " << request->Error();
        EXPECT_EQ(request->Status(), status);
        EXPECT_EQ(request->BodyPrefix(100), "status page");
    }
}

TEST(HttpClient, RedirectsAreFollowedButLimited) {
    TestHttpServer server;
    mf::HttpClient client;
    auto moved = client.Get(server.Url("/moved"));
    auto loop = client.Get(server.Url("/loop"));
    ASSERT_TRUE(WaitDone(*moved));
    ASSERT_TRUE(WaitDone(*loop));
    EXPECT_EQ(moved->Status(), 200);
    // Headers are those of the final answer, not of the redirect.
    EXPECT_TRUE(moved->Header("date").has_value());
    EXPECT_EQ(moved->Header("Location"), std::nullopt);
    EXPECT_FALSE(loop->Ok());
    EXPECT_EQ(loop->Status(), 0);
}

TEST(HttpClient, BodyIsCappedAndStillAnAnswer) {
    TestHttpServer server;
    mf::HttpClient client;
    mf::HttpOptions options;
    options.maxBodyBytes = 1000;
    auto request = client.Get(server.Url("/big"), options);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->Ok()) << request->Error();
    // Asks for far more than the cap, so the length shows how much was kept: 1000 of the 200000
    // bytes sent.
    EXPECT_EQ(request->BodyPrefix(1'000'000).size(), 1000u);
}

TEST(HttpClient, FailuresReadAsNoAnswer) {
    TestHttpServer silent(false);
    mf::HttpClient client;
    mf::HttpOptions options;
    // Below the 4 s that WaitDone allows, so the silent server's case ends by this time-out and
    // not by the test's limit.
    options.timeoutSeconds = 0.5;
    // Four different failures, a time-out, a refused connection, a scheme that is not HTTP and an
    // address without a host, must all look the same to the caller: status 0, no header, no body,
    // and an error text.
    const struct {
        const char* what;
        std::string url;
    } cases[] = {
        {"never answers", silent.Url("/date")},
        {"refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/date"},
        {"not http", "file:///etc/hostname"},
        {"malformed", "http://"},
    };
    for (const auto& c : cases) {
        auto request = client.Get(c.url, options);
        ASSERT_TRUE(WaitDone(*request)) << c.what;
        EXPECT_FALSE(request->Ok()) << c.what;
        EXPECT_EQ(request->Status(), 0) << c.what;
        EXPECT_EQ(request->Header("date"), std::nullopt) << c.what;
        EXPECT_EQ(request->BodyPrefix(80), "") << c.what;
        EXPECT_FALSE(request->Error().empty()) << c.what;
    }
}

// libcurl is opened when a client first goes online. A machine without it (or with another
// library under its name) still plays: the client is offline, and every request fails at once
// saying which library is missing, so the network clock falls back as it does without a network.
TEST(HttpClient, WithoutItsLibraryTheClientPlaysOfflineSayingWhy) {
    TestHttpServer server;
    struct Case {
        const char* library;
        const char* said;
    };
    for (const Case& c : {Case{"libcurl.so.999", "libcurl.so.999 cannot be loaded"},
                          Case{"libm.so.6", "libm.so.6 has no curl_global_init"}}) {
        SCOPED_TRACE(c.library);
        mf::HttpClient client(false, c.library);
        EXPECT_TRUE(client.offline());
        auto request = client.Get(server.Url("/status/200"));
        EXPECT_TRUE(request->IsDone()) << "failed the moment it was made";
        EXPECT_FALSE(request->Ok());
        EXPECT_EQ(request->Status(), 0);
        EXPECT_NE(request->Error().find(c.said), std::string::npos) << request->Error();
        EXPECT_EQ(client.InFlight(), 0);
    }
    // The library of the build is there, and a client of it answers.
    mf::HttpClient online;
    EXPECT_FALSE(online.offline());
    auto request = online.Get(server.Url("/status/200"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Status(), 200);
}

TEST(HttpClient, DroppedRequestIsSafeAndTheClientGoesOn) {
    TestHttpServer silent(false);
    TestHttpServer server;
    mf::HttpClient client;
    // Default five-second time-out: only the cancel can end this one in time for the test.
    client.Get(silent.Url("/date")).reset();
    auto next = client.Get(server.Url("/status/200"));
    // WaitDone gives up after 4 s. If the dropped request held up the next one for its full five
    // seconds, this would fail.
    ASSERT_TRUE(WaitDone(*next));
    EXPECT_EQ(next->Status(), 200);
}

TEST(HttpClient, StoppingTheClientFailsWhatIsInFlight) {
    TestHttpServer silent(false);
    // Declared outside the block so that it outlives the client and can be read after the client
    // is gone.
    std::shared_ptr<mf::HttpRequest> request;
    {
        mf::HttpClient client;
        request = client.Get(silent.Url("/date"));
    }
    // There is no wait here: the client's destructor must have finished the request before it
    // returns.
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Ok());
    EXPECT_EQ(request->Status(), 0);
}
