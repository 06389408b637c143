#pragma once
// Asynchronous web GET and POST.
//
//   request_ = WebRequest::get(Device::probeUrl(), [](const WebResponse& r) { ... });
//   upload_ = WebRequest::post(url, body, "application/json", [](const WebResponse& r) { ... });
//   // or poll from a timed sequence: while (!request_.isDone()) co_await nextFrame;
//
// Each request runs on its own worker thread (the game sends a handful, never a stream).
// The answer is delivered on the frame thread: the worker posts it with FrameThread::post and
// the world runs it in its input step (tests call FrameThread::drain()). Only then does
// isDone() turn true and the completion run, with the response: status code, body and the
// two flags isNetworkError (no answer at all) and isProtocolError (status 400 or above).
// A network error also writes one log line: an error, but a message where nothing was sent
// because the device is forced offline, or where the caller takes failure as an answer
// (Settings::failureIsAnswer, the connectivity probe); none when Settings::logNetworkError is
// off (the caller says it in its own words).
//
// The handle owns the request: destroying it, or cancel(), abandons the request and its
// completion never runs, so a completion may safely touch the object that holds the handle.
// detach() lets the request finish without a handle. An address that is not plain http or
// https (see WebAddress) is never fetched: it completes, on the frame thread like any other,
// as a network error. Neither is anything fetched while the device is forced offline
// (Device::setOfflineOverride, --offline): every request then ends as a network error.
//
// shutdown() cancels every request still running and joins its worker; completions of
// requests cut short this way never run. It runs by itself at exit, before the frame-thread
// queue goes away, so requests in flight at the end of the program are harmless.
//
// get, cancel, detach, isDone and shutdown belong to the frame thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/device/WebTransfer.h"

namespace platform {

class WebRequest {
  public:
    using Settings = WebTransfer::Settings;
    using Completion = std::function<void(const WebResponse&)>;

    [[nodiscard]] static WebRequest get(std::string_view url, Completion onDone = {}, Settings settings = {});
    // POSTs `body` with the given Content-Type; redirects are not followed.
    [[nodiscard]] static WebRequest post(std::string_view url, std::string body, std::string contentType,
                                         Completion onDone = {}, Settings settings = {});

    WebRequest() = default;  // no request
    ~WebRequest();
    WebRequest(WebRequest&& other) noexcept = default;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool valid() const { return state_ != nullptr; }
    // True once the response has been delivered on the frame thread.
    bool isDone() const;
    const WebResponse& response() const;  // only once isDone()
    const std::string& url() const;

    void cancel();
    void detach();

    static void shutdown();
    // The User-Agent every request sends unless its settings name another; the app gives its
    // own at start-up, before any request (none is sent until then).
    static void setUserAgent(std::string agent);
    // Requests whose worker has not finished yet.
    static int inFlight();

    // What the handle and the delivery read, the same on every backend (WebRequestCommon.h);
    // each backend's State adds its own (WebRequest.cpp on the desktop, browser/FetchRequest.cpp).
    struct Common;
    struct State;

  private:
    explicit WebRequest(std::shared_ptr<Common> state) : state_(std::move(state)) {}
    // Each backend's own: sends the request, or refuses it (refuse) and delivers at once.
    static WebRequest start(std::string_view url, std::optional<std::pair<std::string, std::string>> post,
                            Completion onDone, Settings settings);
    // Each backend's own: ends the transfer, whose answer, should one come, is dropped.
    static void stop(Common& state);
    // Shared: fills the common part of a new request's state.
    static void prepare(Common& state, std::string url, bool post, Completion onDone,
                        const Settings& settings);
    // Shared: true, with the response filled as a network error, when nothing may be sent (an
    // address that is not plain http or https, a device forced offline).
    static bool refuse(Common& state, bool addressAccepted, const std::string& whyNot);
    // Each backend's own: the delivery posted to the frame thread, which calls complete.
    static void deliver(const std::shared_ptr<State>& state);
    static void work(std::shared_ptr<State> state);  // the desktop's worker thread
    // Shared: the delivery proper: the failure's log line, then the completion.
    static void complete(Common& state);

    std::shared_ptr<Common> state_;
};

}  // namespace platform
