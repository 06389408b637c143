#pragma once
// Sends the analytics queue to a collector: batches of the oldest queued events, each batch
// one HTTP POST of OTLP/HTTP JSON logs (OtlpLogs), one POST at a time.
//
// An event leaves the queue only once the collector answered the POST that carried it with a
// 2xx status; any other answer, or none, keeps the batch queued and waits before the next try:
// retryBase seconds after the first failure, doubling after each further one up to retryCap,
// back to no wait after a success. Every failed try writes one log line. The same events may
// reach the collector more than once (an answer lost on the way), always with the same ids.
//
// On the frame thread, once a frame: when due(now) (no POST in flight, no wait running) and
// sending is allowed (collection on, device online), send(now) POSTs the next batch; now is in
// unscaled seconds. The POST runs on a worker thread and its answer comes back on the frame
// thread. Destroying the uploader abandons a POST in flight
// (its events stay queued).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/WebRequest.h"
#include "platform/sdk/AnalyticsQueue.h"

namespace platform {

class AnalyticsUploader {
  public:
    struct Settings {
        std::string url;          // the collector's logs address
        std::string serviceName;  // the resource's service.name
        std::size_t batchSize = 100;
        double retryBase = 1;     // seconds
        double retryCap = 300;    // seconds
        long timeoutMs = 30'000;  // one POST, connection included
    };

    AnalyticsUploader(AnalyticsQueue& queue, Settings settings);
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // The time of this frame, which a failure's wait counts from.
    void setTime(double now) { now_ = now; }
    bool due(double now) const { return !inFlight() && now >= nextAttemptAt_; }
    // Sends the next batch, if any; true when a POST started.
    bool send(double now);

    bool inFlight() const { return request_.valid(); }
    int attempts() const { return attempts_; }
    int consecutiveFailures() const { return failures_; }
    std::size_t sentTotal() const { return sentTotal_; }
    double nextAttemptAt() const { return nextAttemptAt_; }
    const Settings& settings() const { return settings_; }

  private:
    void finished(const WebResponse& response, const std::vector<std::string>& ids);

    AnalyticsQueue& queue_;
    Settings settings_;
    WebRequest request_;
    double now_ = 0;
    double nextAttemptAt_ = 0;
    int attempts_ = 0;
    int failures_ = 0;
    std::size_t sentTotal_ = 0;
};

}  // namespace platform
