#include "ads/LoadingBar.h"

#include "platform/core/World.h"
#include "platform/ui/NumberText.h"

namespace ads {

bool stepLoadingBar(platform::Slider* bar, platform::Text* label, float speed) {
    if (!bar) return true;  // nothing to wait for
    bar->setValue(bar->value() + platform::Time::deltaTime() * 0.1f * speed);
    if (label) {
        // Built piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "..." + std::string.
        label->text.assign("<size=150>");
        label->text.append(platform::toTextF0(bar->value() * 100));
        label->text.append("%</size>");
    }
    return bar->value() >= 1 || bar->value() >= bar->maxValue;
}

void resetLoadingBar(platform::Slider* bar, platform::Text* label) {
    if (bar) bar->setValue(0);
    if (label) {
        label->text.clear();
        label->text.push_back('0');
    }
}

}  // namespace ads
