#pragma once
// The analytics SDK's durable queue: events waiting to be sent, and a record of those sent.
//
// One SQLite file of its own (the app puts it beside the save), readable and writable by the
// user only. It runs like the save: a write-ahead journal with synchronous=NORMAL, every push
// and every removal its own commit, so an event that push() returned for survives the process
// being killed at any moment; a file that is not a database, or a damaged one, is moved aside
// (never deleted) with one log line and a fresh queue starts; a place that cannot be opened
// gives one log line and a queue in memory for this run.
//
// The queue is bounded: a push beyond `maxQueued` drops the oldest queued events; the number
// dropped is returned, and kept in the file as a running total. Sent events are moved to the
// record of sent events (bounded the same way) in one commit with their removal from the
// queue, so an event is either waiting or sent, never both and never neither.
//
// Single-threaded: the frame thread owns it.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsTypes.h"

namespace platform {

class AnalyticsQueue {
  public:
    static constexpr int kSchemaVersion = 1;
    static constexpr std::size_t kDefaultMaxQueued = 10'000;

    struct SentEvent {
        AnalyticsEvent event;
        std::int64_t sentUnixNano = 0;
    };

    // A queue in `path` (created, with its folder, when absent); an empty path keeps it in
    // memory.
    static std::unique_ptr<AnalyticsQueue> open(const std::string& path,
                                                std::size_t maxQueued = kDefaultMaxQueued);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Appends `event`; returns how many of the oldest were dropped to make room. A failed
    // write keeps the event in nothing but writes one log line (the event is lost, like one
    // logged on a full disk).
    std::size_t push(const AnalyticsEvent& event);
    // The oldest `limit` events, oldest first.
    std::vector<AnalyticsEvent> peek(std::size_t limit) const;
    std::vector<AnalyticsEvent> queued() const { return peek(SIZE_MAX); }
    std::size_t size() const { return size_; }
    // Moves the events with these ids from the queue to the sent record; ids no longer queued
    // (dropped meanwhile) are skipped. Returns how many moved.
    std::size_t markSent(const std::vector<std::string>& ids, std::int64_t sentUnixNano);
    std::vector<SentEvent> sent() const;
    // Events dropped from the full queue over the file's life.
    std::int64_t droppedTotal() const;

    bool persistent() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::size_t maxQueued() const { return maxQueued_; }

  private:
    AnalyticsQueue() = default;
    bool openFile(const std::string& path, std::string& error);
    bool openMemory();
    bool exec(const char* sql, std::string* error = nullptr) const;
    bool migrate(std::string& error);
    bool schemaFits(std::string& error);
    bool addDropped(std::int64_t n);
    std::string lastError() const;
    std::size_t countQueued() const;

    sqlite3* db_ = nullptr;
    std::string path_;
    std::size_t maxQueued_ = kDefaultMaxQueued;
    std::size_t size_ = 0;  // rows in "queued", counted at open and kept since (one writer)
};

}  // namespace platform
