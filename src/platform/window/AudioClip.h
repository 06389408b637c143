#pragma once
// A sound the mixer plays: mono float samples at kSampleRate, looping or played once. Where
// the clips come from (synthesised, read from files) is the caller's choice: the mixer asks
// its ClipSource for a clip the first time a source names it.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::window {

struct Clip {
    static constexpr int kSampleRate = 44100;

    std::vector<float> samples;
    bool loops = false;
    float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(kSampleRate); }
};

// The clip of a name, or none when no clip has that name.
using ClipSource = std::function<std::optional<Clip>(std::string_view name)>;

}  // namespace platform::window
