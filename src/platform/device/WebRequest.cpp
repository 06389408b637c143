#include "platform/device/WebRequest.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/FrameThread.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/WebAddress.h"

namespace platform {

// Shared by the handle, the worker, the delivery posted to the frame thread and the
// registry. The registry keeps it until its worker is joined, so the worker never drops the
// last reference and the completion is only ever destroyed on the frame thread.
struct WebRequest::State {
    State(std::string url, Settings settings) : transfer(std::move(url), settings) {}

    WebTransfer transfer;
    Completion completion;              // frame thread
    WebResponse response;               // written by the worker before it posts the delivery
    bool failureIsAnswer = false;       // its failure line is a message (Settings::failureIsAnswer)
    bool logNetworkError = true;        // Settings::logNetworkError
    bool delivered = false;             // frame thread
    std::atomic<bool> finished{false};  // the worker has nothing left to do
    std::thread worker;
};

namespace {

// Every request not yet both joined and delivered (or cancelled).
class Registry {
  public:
    ~Registry() { shutdown(); }

    void add(std::shared_ptr<WebRequest::State> s);
    void reap();
    void shutdown();
    int inFlight();

  private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<WebRequest::State>> states_;
};

// Created on first use, after the frame-thread queue, so it is destroyed (and joins every
// worker) before that queue is.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void Registry::add(std::shared_ptr<WebRequest::State> s) {
    std::lock_guard lock(mutex_);
    states_.push_back(std::move(s));
}

void Registry::reap() {
    std::lock_guard lock(mutex_);
    std::erase_if(states_, [](const std::shared_ptr<WebRequest::State>& s) {
        if (!s->finished.load(std::memory_order_acquire)) return false;
        if (s->worker.joinable()) s->worker.join();  // its last step is done; returns at once
        return s->delivered || s->transfer.cancelled();
    });
}

void Registry::shutdown() {
    std::vector<std::shared_ptr<WebRequest::State>> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(states_);
    }
    for (auto& s : all) s->transfer.cancel();
    for (auto& s : all) {
        if (s->worker.joinable()) s->worker.join();
        s->completion = nullptr;
    }
}

int Registry::inFlight() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const auto& s) {
        return !s->finished.load(std::memory_order_acquire);
    }));
}

// WebRequest ------------------------------------------------------------------------------------

WebRequest WebRequest::get(std::string_view url, Completion onDone, Settings settings) {
    return start(url, std::nullopt, std::move(onDone), settings);
}

WebRequest WebRequest::post(std::string_view url, std::string body, std::string contentType,
                            Completion onDone, Settings settings) {
    return start(url, std::make_pair(std::move(body), std::move(contentType)), std::move(onDone), settings);
}

WebRequest WebRequest::start(std::string_view url, std::optional<std::pair<std::string, std::string>> post,
                             Completion onDone, Settings settings) {
    registry().reap();
    std::string whyNot;
    std::optional<WebAddress> address = WebAddress::parse(url, &whyNot);
    auto state = std::make_shared<State>(address ? address->text() : WebAddress::printable(url), settings);
    state->completion = std::move(onDone);
    state->failureIsAnswer = settings.failureIsAnswer;
    state->logNetworkError = settings.logNetworkError;
    if (post) state->transfer.setPost(std::move(post->first), std::move(post->second));
    registry().add(state);

    // Under --offline the whole device plays offline: nothing leaves the machine.
    if (!address || Device::offlineOverride()) {
        state->response.isNetworkError = true;
        state->response.error = address ? "the device is offline" : "address refused (" + whyNot + ")";
        if (address) state->failureIsAnswer = true;  // nothing left the machine, as asked
        state->finished.store(true, std::memory_order_release);
        FrameThread::post([state] { deliver(state); });
        return WebRequest(std::move(state));
    }
    try {
        state->worker = std::thread(&WebRequest::work, state);
    } catch (const std::system_error& e) {
        state->response.isNetworkError = true;
        state->response.error = std::string("cannot start a worker thread: ") + e.what();
        state->finished.store(true, std::memory_order_release);
        FrameThread::post([state] { deliver(state); });
    }
    return WebRequest(std::move(state));
}

void WebRequest::work(std::shared_ptr<State> state) {
    WebResponse response = state->transfer.run();
    if (!state->transfer.cancelled()) {
        state->response = std::move(response);
        FrameThread::post([state] { deliver(state); });
    }
    state->finished.store(true, std::memory_order_release);
}

void WebRequest::deliver(const std::shared_ptr<State>& state) {
    if (state->delivered || state->transfer.cancelled()) return;
    state->delivered = true;
    const WebResponse& r = state->response;
    if (r.isNetworkError && state->logNetworkError)
        Log::write(state->failureIsAnswer ? LogKind::Info : LogKind::Error,
                   std::string(state->transfer.isPost() ? "web POST " : "web GET ") +
                       WebAddress::forLog(state->transfer.url()) + " failed: " + r.error);
    Completion completion = std::move(state->completion);
    state->completion = nullptr;
    if (completion) completion(r);
    registry().reap();
}

WebRequest::~WebRequest() {
    cancel();
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

bool WebRequest::isDone() const {
    return state_ && state_->delivered;
}

const WebResponse& WebRequest::response() const {
    assert(isDone() && "response() before the request is done");
    return state_->response;
}

const std::string& WebRequest::url() const {
    static const std::string kNone;
    return state_ ? state_->transfer.url() : kNone;
}

void WebRequest::cancel() {
    if (!state_) return;
    // A delivered request has nothing left to stop.
    if (!state_->delivered) {
        state_->transfer.cancel();
        state_->completion = nullptr;
    }
    state_.reset();
}

void WebRequest::detach() {
    state_.reset();
}

void WebRequest::shutdown() {
    registry().shutdown();
}

void WebRequest::setUserAgent(std::string agent) {
    WebTransfer::defaultUserAgent() = std::move(agent);
}

int WebRequest::inFlight() {
    return registry().inFlight();
}

}  // namespace platform
