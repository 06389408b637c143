/*
 * Polls the preferences store every frame and shows or hides one line of warning text. The build
 * step makes the canvas, the hidden line and its text, and hands the text to the component; Update
 * then treats an empty string from textFor as nothing to show.
 */
#include "scenes/SaveNotice.h"

#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/RaceUi.h"

namespace scenes {

std::string SaveNotice::textFor(platform::Store::Saving saving) {
    switch (saving) {
        case platform::Store::Saving::Yes:
            return {};
        case platform::Store::Saving::Retrying:
            return "Not saved yet: the save file cannot be written";
        case platform::Store::Saving::No:
            return "This run is not saved: another game has the save file";
    }
    return {};
}

void SaveNotice::Update() {
    platform::Text* line = Line.get();
    if (!line) return;
    const std::string text = textFor(platform::PlayerPrefs::store().saving());
    if (line->text != text) line->text = text;
    // The line is switched, not the canvas: this component sits on the canvas and has to keep
    // updating while the line is hidden. The text must stay a direct child of the line.
    platform::GameObject& shown = *line->gameObject().parent();
    // Equal values mean the visibility is wrong: a hidden line (false) with words to show (empty()
    // is false) is switched on. Otherwise SetActive is not called.
    if (shown.activeSelf() == text.empty()) shown.SetActive(!text.empty());
}

SaveNotice& SaveNotice::build(platform::GameObject& parent) {
    platform::GameObject& canvas = parent.createChild("SaveNoticeCanvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>().size = platform::Canvas::kReferenceSize;
    // Along the bottom edge, below the form buttons, where no other control sits.
    platform::GameObject& line = RaceUi::widget(canvas, "SaveNoticeLine", {0.5f, 0}, {0, 40}, {1080, 64});
    line.AddComponent<platform::Image>("panel").color = {0, 0, 0, 0.6f};
    platform::GameObject& words = RaceUi::widget(line, "Text", {0.5f, 0.5f}, {0, 0}, {1040, 56});
    auto& text = words.AddComponent<platform::Text>();
    text.fontSize = 34;
    text.color = {1.0f, 0.75f, 0.35f, 1};
    line.SetActive(false);
    auto& notice = canvas.AddComponent<SaveNotice>();
    notice.Line = &text;
    return notice;
}

}  // namespace scenes
