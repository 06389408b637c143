#pragma once
// One web GET or POST through libcurl, run to its end on the calling thread and cancellable
// from any other. WebRequest runs these on worker threads; nothing else should need it. A POST
// follows no redirect (its answer is the one that counts, and a redirected POST would
// silently turn into a GET).
//
// The transfer follows redirects only to http and https (a Location that names any other
// scheme ends it as a network error), verifies TLS peers and host names, gives up after the
// connect and total timeouts, and stops reading a body larger than maxBodyBytes. It uses the
// multi interface so that cancel() wakes a waiting transfer at once.
#include <atomic>
#include <cstddef>
#include <string>

namespace platform {

struct WebResponse {
    long statusCode = 0;           // the HTTP status of the last answer; 0 without one
    bool isNetworkError = false;   // no answer: refused, unresolved, timed out, broken, refused address
    bool isProtocolError = false;  // an answer with status 400 or above
    std::string body;
    std::string error;  // why there was no answer; empty otherwise
};

class WebTransfer {
  public:
    struct Settings {
        std::string userAgent;  // the User-Agent header; empty: the program's default (below)
        long connectTimeoutMs = 10'000;
        long timeoutMs = 30'000;  // the whole transfer, redirects included
        long maxRedirects = 5;
        size_t maxBodyBytes = 8u << 20;
        // The caller takes a failure as an answer (a connectivity probe: no answer means
        // offline), so WebRequest writes its line as a message, not an error.
        bool failureIsAnswer = false;
        // WebRequest writes no line at all when the request ends without an answer; for
        // callers that report the outcome in their own words.
        bool logNetworkError = true;
    };

    WebTransfer(std::string url, Settings settings);
    // Makes the transfer a POST of `body` with the given Content-Type; call before run().
    void setPost(std::string body, std::string contentType);
    bool isPost() const { return post_; }
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    // Performs the request; call once. A cancelled transfer ends as a network error "cancelled".
    WebResponse run();
    // Any thread, any time during the object's life.
    void cancel();
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }

    const std::string& url() const { return url_; }

    // The User-Agent of transfers whose settings name none; none is sent while it is empty.
    // The program sets it once at start-up, before any transfer (WebRequest::setUserAgent).
    static std::string& defaultUserAgent();

  private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);

    std::string url_;
    Settings settings_;
    void* easy_ = nullptr;   // CURL*
    void* multi_ = nullptr;  // CURLM*
    std::atomic<bool> cancelled_{false};
    std::string body_;
    bool bodyTooLarge_ = false;
    bool post_ = false;
    std::string postBody_;
    std::string contentType_;
};

}  // namespace platform
