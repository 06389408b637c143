#include "platform/device/WebRequest.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/FrameThread.h"
#include "platform/device/WebAddress.h"
#include "platform/device/WebRequestCommon.h"

namespace platform {

// Shared by the handle, the worker, the delivery posted to the frame thread and the
// registry. The registry keeps it until its worker is joined, so the worker never drops the
// last reference and the completion is only ever destroyed on the frame thread.
struct WebRequest::State : WebRequest::Common {
    State(std::string address, Settings settings) : transfer(std::move(address), settings) {}

    WebTransfer transfer;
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

WebRequest WebRequest::start(std::string_view url, std::optional<std::pair<std::string, std::string>> post,
                             Completion onDone, Settings settings) {
    registry().reap();
    std::string whyNot;
    std::optional<WebAddress> address = WebAddress::parse(url, &whyNot);
    std::string text = address ? address->text() : WebAddress::printable(url);
    auto state = std::make_shared<State>(text, settings);
    prepare(*state, std::move(text), post.has_value(), std::move(onDone), settings);
    if (post) state->transfer.setPost(std::move(post->first), std::move(post->second));
    registry().add(state);

    if (refuse(*state, address.has_value(), whyNot)) {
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
    complete(*state);
    registry().reap();
}

void WebRequest::stop(Common& state) {
    static_cast<State&>(state).transfer.cancel();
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
