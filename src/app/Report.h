#pragma once
// The JSON report of an autoplayed run (`--report FILE`), built as a document with
// nlohmann::json and written in one piece.
//
// Each part of the report has its own builder below: a new field is one line in the builder
// of its part (a race, a hub visit, the saved keys). Numbers go through jsonNumber, so a
// value that is not finite is written as null (JSON has no NaN or infinity) and the log says
// which field it was; floats are written in their shortest form (0.1, not 0.10000000149).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/SavedSnapshot.h"

namespace app {

// Fields keep the order they are added in, so the report reads in the order written here.
using Json = nlohmann::ordered_json;

// A JSON number, or null (and one log line naming `field`) when `v` is not finite.
Json jsonNumber(double v, std::string_view field);
Json jsonNumber(float v, std::string_view field);
// A time in game seconds, to the millisecond.
Json jsonTime(double seconds, std::string_view field);

Json levelJson(const LevelResult& level);
Json hubJson(const HubResult& visit);
Json adsJson(const AdsResult& ads);
// The keys of a snapshot of the save (SavedSnapshot.h), in key order: floats as numbers, ints
// as whole numbers, null where the save file's value is unknown.
Json savedJson(const SavedSnapshot& snapshot);
// The save as it is now: every key it holds, with "CLevel", "TotalBonusCollected" and
// "ConsentAd" always.
Json savedJson();

// The whole report: "levels", "hub", "ads", "saved", "events".
Json reportDocument(const AutoplayResult& result, const std::vector<std::string>& events);
// reportDocument as text: two-space indents, invalid UTF-8 replaced, a final newline.
std::string reportJson(const AutoplayResult& result, const std::vector<std::string>& events);

// Whether `path` can be opened for writing now, without blocking (a FIFO nobody reads is
// refused) and without changing it (the file is created when absent). False with the reason.
bool checkWritable(const std::string& path, std::string& error);

// Writes `text` to `path` (replacing it) and checks that every byte reached the file. False,
// with the reason in `error`, when the file cannot be opened, written, flushed or closed.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace app
