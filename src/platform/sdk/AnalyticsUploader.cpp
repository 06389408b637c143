/*
 * Posts the oldest queued events as one batch and settles the outcome when the answer arrives.
 * send() stores the batch's ids in the completion callback; finished() uses them to mark those
 * events sent, or else pushes nextAttemptAt_ into the future. Both paths free request_ first,
 * which due() needs before another batch can start.
 */
#include "platform/sdk/AnalyticsUploader.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/device/WebAddress.h"
#include "platform/sdk/OtlpLogs.h"

namespace platform {

namespace {

std::int64_t wallNowNano() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string seconds(double s) {
    // %g leaves out trailing zeros: 0.5 gives "0.5" and 300 gives "300".
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, Settings settings)
    : queue_(queue), settings_(std::move(settings)) {
    assert(settings_.batchSize > 0 && settings_.retryBase > 0 && settings_.retryCap >= settings_.retryBase);
}

bool AnalyticsUploader::send(double now) {
    now_ = now;
    if (!due(now)) return false;
    std::vector<AnalyticsEvent> batch = queue_.peek(settings_.batchSize);
    if (batch.empty()) return false;
    std::vector<std::string> ids;
    ids.reserve(batch.size());
    for (const AnalyticsEvent& e : batch) ids.push_back(e.id);

    ++attempts_;
    WebRequest::Settings web;
    // Keeps the connection limit from exceeding the limit for the whole POST.
    web.connectTimeoutMs = std::min(web.connectTimeoutMs, settings_.timeoutMs);
    web.timeoutMs = settings_.timeoutMs;
    web.maxBodyBytes = 1u << 20;
    web.logNetworkError = false;  // finished() says it, with what becomes of the batch
    request_ = WebRequest::post(
        settings_.url, OtlpLogs::encode(batch, settings_.serviceName), std::string(OtlpLogs::kContentType),
        [this, ids = std::move(ids)](const WebResponse& r) { finished(r, ids); }, web);
    return true;
}

void AnalyticsUploader::finished(const WebResponse& r, const std::vector<std::string>& ids) {
    // The handle is done with; clear it so the next step may send again.
    WebRequest done = std::move(request_);
    done.detach();
    if (!r.isNetworkError && r.statusCode >= 200 && r.statusCode < 300) {
        // Counts only events still queued; any dropped while the POST ran are not in the total.
        sentTotal_ += queue_.markSent(ids, wallNowNano());
        failures_ = 0;
        nextAttemptAt_ = 0;
        return;
    }
    ++failures_;
    // With a base of 1 and a cap of 300 the waits run 1, 2, 4 and so on to 256 after the ninth
    // failure; the tenth would give 512 and is held at 300.
    double wait = std::min(settings_.retryCap, settings_.retryBase * std::pow(2.0, failures_ - 1));
    nextAttemptAt_ = now_ + wait;
    std::string why = r.isNetworkError ? r.error : "status " + std::to_string(r.statusCode);
    Log::error("analytics upload to " + WebAddress::forLog(settings_.url) + " failed (" + why + "): " +
               std::to_string(ids.size()) + " events stay queued, next try in " + seconds(wait) + " s");
}

}  // namespace platform
