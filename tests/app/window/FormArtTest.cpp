// Every row of the form table has its art in the window: the model its bodies show, the icon
// on its buttons, the sound recipe of its clip, and a shadow where the row asks for one.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window/ClipSynth.h"
#include "app/window/FormIcons.h"
#include "app/window/GameView.h"
#include "game/FormTable.h"
#include "platform/scene/ModelLibrary.h"

namespace {

TEST(FormArt, EveryFormHasItsModelIconSoundAndShadow) {
    platform::window::WindowOptions game = app::window::gameWindowOptions();
    const std::vector<std::string>& clips = app::window::ClipSynth::names();
    for (const game::FormInfo& f : game::kForms) {
        EXPECT_NE(platform::ModelLibrary::find(f.model), nullptr) << f.name;
        EXPECT_TRUE(app::window::FormIcons::known(f.icon)) << f.name;
        EXPECT_NE(std::find(clips.begin(), clips.end(), f.soundClip), clips.end()) << f.name;
        std::optional<app::window::Clip> clip = app::window::ClipSynth::make(f.soundClip);
        ASSERT_TRUE(clip.has_value()) << f.name;
        EXPECT_TRUE(clip->loops) << f.name << ": a form's sound plays as long as the form is shown";
        EXPECT_EQ(game.shadowModels.count(f.model), f.castsShadow ? 1u : 0u) << f.name;
    }
}

TEST(FormArt, EffectsAreDrawnAsTheirModels) {
    platform::window::WindowOptions game = app::window::gameWindowOptions();
    EXPECT_EQ(game.effectModel("Success"), "SuccessParticle");
    EXPECT_EQ(game.effectModel("Wind"), "WindParticle");
    EXPECT_DEBUG_DEATH(game.effectModel("Smoke"), "no model");
}

}  // namespace
