#pragma once
// A tiny HTTP server on 127.0.0.1 and an ephemeral port, for the web request tests.
//
// It serves one connection at a time on its own thread: reads the request head (and a body of
// Content-Length bytes), looks the path up in its routes (404 for anything unknown) and
// answers with the route's status, headers and body, then closes. A "hang" route reads the
// request and never answers, until the client gives up or the server stops. A scripted route
// answers with its replies in turn and keeps answering with the last one. Every request is
// recorded (method, path, body) for the test to read.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_device {

class LoopbackServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // full lines without CRLF, e.g. "Location: /ok"
        bool hang = false;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    struct Received {
        std::string method;
        std::string path;
        std::string contentType;
        std::string body;
        int status = 0;  // what it was answered (0: not answered)
    };

    void route(const std::string& path, Reply reply);
    void script(const std::string& path, std::vector<Reply> replies);
    std::vector<Received> received() const;
    int port() const { return port_; }
    std::string url(std::string_view path) const;
    // Requests whose head was read, answered or not.
    int requests() const { return requests_.load(); }
    // The head (request line and header lines) of the last request read.
    std::string lastHead();

    // A loopback port with nothing listening on it.
    static int refusedPort();

  private:
    void serve();
    void handle(int connection);
    bool waitReadable(int fd);  // false when the server is stopping

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Reply>> routes_;
    std::vector<Received> received_;
    std::string lastHead_;
    std::thread thread_;
};

}  // namespace testing_device
