/*
 * Holds the steps of a web request that do not depend on how it travels. Both get() and post() go
 * through the backend's start(); in the browser that fills the state with prepare(), lets refuse()
 * decide whether to send at all, and later has complete() hand over the answer. The handle and the
 * delivery share one state object, and its delivered flag tells cancel() whether there is still
 * something to stop.
 */
#include "platform/device/WebRequestCommon.h"

#include <cassert>
#include <utility>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/WebAddress.h"

namespace platform {

WebRequest WebRequest::get(std::string_view url, Completion onDone, Settings settings) {
    return start(url, std::nullopt, std::move(onDone), settings);
}

WebRequest WebRequest::post(std::string_view url, std::string body, std::string contentType,
                            Completion onDone, Settings settings) {
    return start(url, std::make_pair(std::move(body), std::move(contentType)), std::move(onDone), settings);
}

void WebRequest::prepare(Common& state, std::string url, bool post, Completion onDone,
                         const Settings& settings) {
    state.url = std::move(url);
    state.post = post;
    state.completion = std::move(onDone);
    state.failureIsAnswer = settings.failureIsAnswer;
    state.logNetworkError = settings.logNetworkError;
}

// Returns true when nothing may be sent; the response is then already filled in, and the caller
// still has to deliver it so that the completion runs.
bool WebRequest::refuse(Common& state, bool addressAccepted, const std::string& whyNot) {
    // Under --offline the whole device plays offline: nothing leaves the machine.
    if (addressAccepted && !Device::offlineOverride()) return false;
    state.response.isNetworkError = true;
    state.response.error = addressAccepted ? "the device is offline" : "address refused (" + whyNot + ")";
    if (addressAccepted) state.failureIsAnswer = true;  // nothing left the machine, as asked
    return true;
}

void WebRequest::complete(Common& state) {
    // Set before the completion runs, so isDone() is true inside it and a cancel() made there
    // skips stop().
    state.delivered = true;
    const WebResponse& r = state.response;
    if (r.isNetworkError && state.logNetworkError)
        Log::write(state.failureIsAnswer ? LogKind::Info : LogKind::Error,
                   std::string(state.post ? "web POST " : "web GET ") + WebAddress::forLog(state.url) +
                       " failed: " + r.error);
    // Moved out first, so the state no longer holds the callback or its captures, and a second
    // call would find nothing to run.
    Completion completion = std::move(state.completion);
    state.completion = nullptr;
    if (completion) completion(r);
}

WebRequest::~WebRequest() {
    cancel();
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // The request held so far is stopped before its state is replaced; otherwise its
        // completion could still run with no handle left to cancel it.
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
    return state_ ? state_->url : kNone;
}

void WebRequest::cancel() {
    if (!state_) return;
    // A delivered request has nothing left to stop.
    if (!state_->delivered) {
        stop(*state_);
        // The backend may keep the state alive until its answer comes, so the callback and its
        // captures are released now.
        state_->completion = nullptr;
    }
    state_.reset();
}

// Lets go without stopping: the request runs on and its completion still fires, but this handle is
// empty and isDone() is false from here on.
void WebRequest::detach() {
    state_.reset();
}

}  // namespace platform
