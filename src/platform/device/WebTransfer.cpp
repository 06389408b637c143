/*
 * Carries out one blocking HTTP GET or POST with libcurl and turns every ending into a
 * WebResponse. The constructor makes an easy and a multi handle, setPost() may then add a body,
 * and run() drives the transfer while onBody() gathers the answer. cancel() may come from another
 * thread meanwhile: it shares an atomic flag with run() and onBody() and wakes the poll. Failures
 * and cancellation come back as network errors, while an HTTP error status is still an answer.
 */
#include "platform/device/WebTransfer.h"

#include <curl/curl.h>
#include <mutex>

namespace platform {

namespace {

constexpr int kPollMs = 1000;  // curl shortens this to its own next deadline

// curl_global_init once for the program; the global state lives until exit.
bool curlReady() {
    // Concurrent first callers wait in call_once until the initialisation is over, so none reads
    // ready too early. A failure is kept and not retried.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

WebResponse networkError(std::string why) {
    WebResponse r;
    r.isNetworkError = true;
    r.error = std::move(why);
    return r;
}

}  // namespace

// No lock guards this string. The constructor copies it, so a later change does not reach
// transfers that already exist.
std::string& WebTransfer::defaultUserAgent() {
    static std::string agent;
    return agent;
}

WebTransfer::WebTransfer(std::string url, Settings settings) : url_(std::move(url)), settings_(settings) {
    if (settings_.userAgent.empty()) settings_.userAgent = defaultUserAgent();
    if (!curlReady()) return;
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
}

WebTransfer::~WebTransfer() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Call before run(), which reads these fields without a lock.
void WebTransfer::setPost(std::string body, std::string contentType) {
    post_ = true;
    postBody_ = std::move(body);
    contentType_ = std::move(contentType);
}

void WebTransfer::cancel() {
    // The flag is set before the wakeup so that the woken loop sees it. A wakeup sent just before
    // the poll starts still makes that poll return at once.
    cancelled_.store(true, std::memory_order_release);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Returning anything but n makes curl abort the transfer. With a limit of 1000 and 900 bytes held,
// a chunk of 100 is kept and one of 101 is refused whole.
size_t WebTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<WebTransfer*>(self);
    size_t n = size * count;
    if (t->cancelled() || t->body_.size() + n > t->settings_.maxBodyBytes) {
        // Tells run() whether the limit or a cancellation caused the abort, as curl reports both
        // as the same write error.
        t->bodyTooLarge_ = !t->cancelled();
        return CURL_WRITEFUNC_ERROR;
    }
    t->body_.append(data, n);
    return n;
}

WebResponse WebTransfer::run() {
    if (!easy_ || !multi_) return networkError("cannot set up the web client");
    if (cancelled()) return networkError("cancelled");
    CURL* easy = static_cast<CURL*>(easy_);
    CURLM* multi = static_cast<CURLM*>(multi_);
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_slist* headers = nullptr;
    if (post_) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so postBody_ must stay unchanged until the
        // transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody_.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
        std::string type = "Content-Type: " + contentType_;
        headers = curl_slist_append(headers, type.c_str());
        headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A POST answered with 302 therefore ends as a normal response with statusCode 302.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, post_ ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings_.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (!settings_.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

    // Frees the header list on every way out; curl holds it only during the transfer.
    struct HeaderList {
        curl_slist* list;
        ~HeaderList() { curl_slist_free_all(list); }
    } headerList{headers};
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return networkError("cannot start the web request");

    CURLcode result = CURLE_OK;
    bool ended = false;
    std::string failure;
    while (!ended) {
        if (cancelled()) {
            failure = "cancelled";
            break;
        }
        int running = 0;
        CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc != CURLM_OK) {
            failure = curl_multi_strerror(mc);
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                result = msg->data.result;
                ended = true;
            }
        }
        // Leaves before the poll, which could otherwise wait up to kPollMs with nothing left to
        // do.
        if (ended) break;
        mc = curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        if (mc != CURLM_OK) {
            failure = curl_multi_strerror(mc);
            break;
        }
    }
    // A cancelled transfer (the game closing, or a request dropped) does not wait for a name
    // lookup still under way: curl lets the lookup's thread go, and it cleans up after itself
    // when the lookup returns. Otherwise closing the game waits out an unanswered DNS server
    // (5 s and more).
    if (cancelled()) curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_multi_remove_handle(multi, easy);
    // The easy handle outlives this call, but errorText and the header list do not, so it must let
    // go of both.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);

    // Checked first because result still reads CURLE_OK when the loop was broken off.
    if (!failure.empty()) return networkError(failure);
    if (result != CURLE_OK) {
        if (bodyTooLarge_)
            return networkError("answer larger than " + std::to_string(settings_.maxBodyBytes) + " bytes");
        return networkError(errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result)));
    }
    WebResponse r;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
    // A 404 sets this flag and keeps its body; a 399 does not set it.
    r.isProtocolError = r.statusCode >= 400;
    r.body = std::move(body_);
    return r;
}

}  // namespace platform
