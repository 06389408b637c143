#pragma once
// A text label. `text` may carry the size markup of RichText.h; `fontSize` is the size of
// unmarked text in reference pixels. The window draws the runs inside the label's rect with
// the given alignment; headless runs only keep the text.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"
#include "platform/ui/RichText.h"

namespace platform {

class Text : public Component {
  public:
    enum class Align { Left, Center, Right };

    std::string text;
    float fontSize = 48;
    Color color{1, 1, 1, 1};
    Align align = Align::Center;
    bool richText = true;  // off: the markup is shown as written
    // Drawn round every glyph when its alpha is above 0, so the text reads on any background
    // (light text on a pale sky); its contrast with `color` is what a reader gets.
    Color outline{0, 0, 0, 0};

    Text() = default;
    explicit Text(std::string initial) : text(std::move(initial)) {}

    // The pieces to draw, in reading order.
    std::vector<RichTextRun> runs() const;
    // What a reader sees: the text without its markup.
    std::string displayed() const;
    // The largest size used (fontSize for an empty label), for laying out one line.
    float lineHeight() const;
};

}  // namespace platform
