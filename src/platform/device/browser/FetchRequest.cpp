// WebRequest in the browser (the WebAssembly build): each request is one fetch of the browser
// (emscripten_fetch), with no worker thread. The browser calls back on the page's one thread
// between frames; the answer is then posted to the frame thread like a worker's, so a
// completion runs in the world's input step as on the desktop.
//
// What the browser decides for itself: it follows redirects (a POST's too), applies its own
// cross-origin rules (a page may read only answers that allow it: anything else ends as a
// network error, status 0) and sends its own User-Agent (a page cannot set one).
#include <emscripten/fetch.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#include "platform/core/FrameThread.h"
#include "platform/device/WebAddress.h"
#include "platform/device/WebRequest.h"
#include "platform/device/WebRequestCommon.h"

namespace platform {

struct WebRequest::State : WebRequest::Common {
    Settings settings;
    std::string body;
    std::string contentType;
    bool cancelled = false;
};

namespace {

// Every request the browser has not answered yet: its callbacks hold a plain pointer.
std::vector<std::shared_ptr<WebRequest::State>>& live() {
    static std::vector<std::shared_ptr<WebRequest::State>> states;
    return states;
}

std::string& userAgent() {
    static std::string agent;
    return agent;
}

}  // namespace

namespace {

// Takes the browser's answer into the request's state; the state, unless it was cancelled.
std::shared_ptr<WebRequest::State> answered(emscripten_fetch_t* fetch) {
    auto* raw = static_cast<WebRequest::State*>(fetch->userData);
    auto& states = live();
    auto it = std::find_if(states.begin(), states.end(), [raw](const auto& s) { return s.get() == raw; });
    assert(it != states.end() && "a fetch answered twice");
    std::shared_ptr<WebRequest::State> state = *it;
    states.erase(it);
    WebResponse& r = state->response;
    r.statusCode = fetch->status;
    if (fetch->status == 0) {
        r.isNetworkError = true;
        r.error = "no answer (the browser refused or could not reach it)";
    } else {
        r.isProtocolError = fetch->status >= 400;
        const size_t size = static_cast<size_t>(fetch->numBytes);
        if (size > state->settings.maxBodyBytes) {
            r.isNetworkError = true;
            r.error = "the answer is larger than " + std::to_string(state->settings.maxBodyBytes) + " bytes";
        } else if (fetch->data) {
            r.body.assign(fetch->data, size);
        }
    }
    emscripten_fetch_close(fetch);
    return state->cancelled ? nullptr : state;
}

}  // namespace

WebRequest WebRequest::start(std::string_view url, std::optional<std::pair<std::string, std::string>> post,
                             Completion onDone, Settings settings) {
    std::string whyNot;
    std::optional<WebAddress> address = WebAddress::parse(url, &whyNot);
    auto state = std::make_shared<State>();
    prepare(*state, address ? address->text() : WebAddress::printable(url), post.has_value(),
            std::move(onDone), settings);
    state->settings = settings;
    if (post) {
        state->body = std::move(post->first);
        state->contentType = std::move(post->second);
    }
    if (refuse(*state, address.has_value(), whyNot)) {
        FrameThread::post([state] { deliver(state); });
        return WebRequest(std::move(state));
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, state->post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, settings.timeoutMs));
    // The browser calls one of these once (an HTTP error status is an answer too).
    auto onAnswer = [](emscripten_fetch_t* fetch) {
        if (std::shared_ptr<State> s = answered(fetch)) FrameThread::post([s] { deliver(s); });
    };
    attr.onsuccess = onAnswer;
    attr.onerror = onAnswer;
    attr.userData = state.get();
    const char* headers[] = {"Content-Type", state->contentType.c_str(), nullptr};
    if (state->post) {
        attr.requestHeaders = headers;
        attr.requestData = state->body.data();
        attr.requestDataSize = state->body.size();
    }
    live().push_back(state);
    emscripten_fetch(&attr, state->url.c_str());
    return WebRequest(std::move(state));
}

void WebRequest::deliver(const std::shared_ptr<State>& state) {
    if (state->delivered || state->cancelled) return;
    complete(*state);
}

void WebRequest::stop(Common& state) {
    static_cast<State&>(state).cancelled = true;  // the browser's answer, when it comes, is dropped
}

void WebRequest::shutdown() {
    for (auto& s : live()) {
        s->cancelled = true;
        s->completion = nullptr;
    }
}

void WebRequest::setUserAgent(std::string agent) {
    userAgent() = std::move(agent);  // kept for parity; the browser sends its own
}

int WebRequest::inFlight() {
    return static_cast<int>(live().size());
}

}  // namespace platform
