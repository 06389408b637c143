// Every row of the form table has its art in the window: the model its bodies show, the icon
// on its buttons, the sound recipe of its clip, and a shadow where the row asks for one; and
// everything the real "GamePlay" scene names (models, clips, game pictures) exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/window/ClipSynth.h"
#include "app/window/FormIcons.h"
#include "app/window/GameView.h"
#include "content/CourseData.h"
#include "game/FormTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ModelLibrary.h"
#include "platform/ui/Image.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

TEST(FormArt, EveryFormHasItsModelIconSoundAndShadow) {
    platform::window::WindowOptions game = app::window::gameWindowOptions();
    const std::vector<std::string>& clips = app::window::ClipSynth::names();
    for (const game::FormInfo& f : game::kForms) {
        EXPECT_NE(platform::ModelLibrary::find(f.model), nullptr) << f.name;
        EXPECT_TRUE(app::window::FormIcons::known(f.icon)) << f.name;
        EXPECT_NE(std::find(clips.begin(), clips.end(), f.soundClip), clips.end()) << f.name;
        // make returns an optional, so this fatal check has to come before clip->loops is read. It
        // ends the whole test: rows after a form without a clip are not looked at.
        std::optional<app::window::Clip> clip = app::window::ClipSynth::make(f.soundClip);
        ASSERT_TRUE(clip.has_value()) << f.name;
        EXPECT_TRUE(clip->loops) << f.name << ": a form's sound plays as long as the form is shown";
        // The equality works both ways: a form with castsShadow false must be absent from
        // shadowModels, or the test fails.
        EXPECT_EQ(game.shadowModels.count(f.model), f.castsShadow ? 1u : 0u) << f.name;
    }
}

TEST(FormArt, EffectsAreDrawnAsTheirModels) {
    platform::window::WindowOptions game = app::window::gameWindowOptions();
    EXPECT_EQ(game.effectModel("Success"), "SuccessParticle");
    EXPECT_EQ(game.effectModel("Wind"), "WindParticle");
    // In a debug build the call must end the process with a message containing "no model"; with
    // NDEBUG defined the statement just runs and no death is expected.
    EXPECT_DEBUG_DEATH(game.effectModel("Smoke"), "no model");
}

// Sets, so a name shared by many objects is looked up once. icons holds names with the sprite
// prefix already cut off, as FormIcons::known is given them below.
struct Named {
    std::set<std::string> models, clips, icons;
};

// Adds the names found on o and on everything below it, depth first. out is never cleared, so the
// calls for several roots add up in one Named. Hidden objects count too, since no active state is
// asked for.
void collect(const platform::GameObject& o, Named& out) {
    for (const auto& c : o.components()) {
        if (auto* r = dynamic_cast<const platform::MeshRenderer*>(c.get());
            r && r->primitive == platform::MeshRenderer::Primitive::Model)
            out.models.insert(r->model);
        if (auto* a = dynamic_cast<const platform::AudioSource*>(c.get()); a && !a->clip.empty())
            out.clips.insert(a->clip);
        // rfind from position 0 can match only at the very start, so this tests for the prefix;
        // images with other sprites are passed over.
        if (auto* i = dynamic_cast<const platform::Image*>(c.get());
            i && i->sprite.rfind(app::window::FormIcons::kSpritePrefix, 0) == 0)
            out.icons.insert(i->sprite.substr(app::window::FormIcons::kSpritePrefix.size()));
    }
    for (int k = 0; k < o.childCount(); ++k) collect(*o.child(k), out);
}

TEST(FormArt, EverythingTheGameSceneNamesExists) {
    testing_support::FreshSave save{testing_support::FreshSave::Log::AsItIs};
    content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    ASSERT_TRUE(load.ok());
    platform::window::WindowOptions game = app::window::gameWindowOptions();
    {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, load.file);
        world.loadScene(scenes::GamePlayScene::kName);
        world.runFrames(1);
        Named named;
        for (const auto& root : world.roots()) collect(*root, named);
        // These lower bounds count distinct names and keep the loops below from passing on a scene
        // that built little or nothing.
        EXPECT_GE(named.models.size(), 10u);  // the forms at least
        EXPECT_GE(named.icons.size(), 9u);    // every form a level offers
        for (const std::string& m : named.models) EXPECT_NE(platform::ModelLibrary::find(m), nullptr) << m;
        for (const std::string& c : named.clips)
            EXPECT_TRUE(app::window::ClipSynth::make(c).has_value()) << c;
        for (const std::string& i : named.icons) EXPECT_TRUE(app::window::FormIcons::known(i)) << i;
    }
}

}  // namespace
