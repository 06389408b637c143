#include "platform/device/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cassert>
#include <cctype>
#include <cstdlib>

namespace testing_device {

namespace {

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

int boundLoopbackSocket(int* port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    assert(fd >= 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int rc = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    assert(rc == 0);
    socklen_t len = sizeof addr;
    rc = getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    assert(rc == 0);
    (void)rc;
    *port = ntohs(addr.sin_port);
    return fd;
}

void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listenFd_ = boundLoopbackSocket(&port_);
    int rc = listen(listenFd_, 16);
    assert(rc == 0);
    rc = pipe2(wakeFds_, O_CLOEXEC);
    assert(rc == 0);
    (void)rc;
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    char c = 'x';
    ssize_t n = write(wakeFds_[1], &c, 1);
    (void)n;
    thread_.join();
    close(listenFd_);
    close(wakeFds_[0]);
    close(wakeFds_[1]);
}

void LoopbackServer::route(const std::string& path, Reply reply) {
    script(path, {std::move(reply)});
}

void LoopbackServer::script(const std::string& path, std::vector<Reply> replies) {
    assert(!replies.empty());
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(replies);
}

std::vector<LoopbackServer::Received> LoopbackServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int LoopbackServer::refusedPort() {
    int port = 0;
    int fd = boundLoopbackSocket(&port);
    close(fd);  // bound, never listening: connecting is refused
    return port;
}

bool LoopbackServer::waitReadable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    for (;;) {
        int rc = poll(fds, 2, -1);
        if (rc < 0) continue;  // EINTR
        if (fds[1].revents) return false;
        if (fds[0].revents) return true;
    }
}

void LoopbackServer::serve() {
    while (waitReadable(listenFd_)) {
        int connection = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        handle(connection);
        close(connection);
    }
}

namespace {

// The value of header `name` (case-insensitive) in a request head, or "".
std::string headerValue(const std::string& head, const std::string& name) {
    size_t pos = 0;
    while ((pos = head.find("\r\n", pos)) != std::string::npos) {
        pos += 2;
        size_t colon = head.find(':', pos);
        size_t eol = head.find("\r\n", pos);
        if (colon == std::string::npos || eol == std::string::npos || colon > eol) continue;
        std::string key = head.substr(pos, colon - pos);
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(key[i])) ==
                               std::tolower(static_cast<unsigned char>(name[i]));
        if (!same) continue;
        size_t v = colon + 1;
        while (v < eol && head[v] == ' ') ++v;
        return head.substr(v, eol - v);
    }
    return "";
}

}  // namespace

std::string LoopbackServer::lastHead() {
    std::lock_guard lock(mutex_);
    return lastHead_;
}

void LoopbackServer::handle(int connection) {
    std::string data;
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (!waitReadable(connection)) return;
        char buf[1024];
        ssize_t n = recv(connection, buf, sizeof buf, 0);
        if (n <= 0) return;
        data.append(buf, static_cast<size_t>(n));
    }
    std::string head = data.substr(0, headEnd + 2);
    std::string body = data.substr(headEnd + 4);
    size_t length = static_cast<size_t>(std::atol(headerValue(head, "Content-Length").c_str()));
    while (body.size() < length) {
        if (!waitReadable(connection)) return;
        char buf[4096];
        ssize_t n = recv(connection, buf, sizeof buf, 0);
        if (n <= 0) return;
        body.append(buf, static_cast<size_t>(n));
    }
    {
        std::lock_guard lock(mutex_);
        lastHead_ = data.substr(0, headEnd + 4);
    }
    ++requests_;

    // "GET /path HTTP/1.1"
    size_t start = head.find(' ');
    size_t end = head.find(' ', start + 1);
    std::string method = start == std::string::npos ? "" : head.substr(0, start);
    std::string path = start == std::string::npos ? "" : head.substr(start + 1, end - start - 1);
    Reply reply{404, "not found", {}, false};
    {
        std::lock_guard lock(mutex_);
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            reply = it->second.front();
            if (it->second.size() > 1) it->second.erase(it->second.begin());
        }
        received_.push_back(
            {method, path, headerValue(head, "Content-Type"), body, reply.hang ? 0 : reply.status});
    }

    if (reply.hang) {
        // Hold the connection open without a word until the client leaves or we stop.
        char buf[256];
        while (waitReadable(connection) && recv(connection, buf, sizeof buf, 0) > 0) {
        }
        return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const std::string& h : reply.headers) out += h + "\r\n";
    out += "\r\n";
    out += reply.body;
    sendAll(connection, out);
}

}  // namespace testing_device
