// The window backend with no game behind it: what a game hands in through its hooks (clips,
// keys, pictures, shadows, effect models) is asked for and used, and without them the
// backend still runs, silent and plain.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ModelLibrary.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/AudioMixer.h"
#include "platform/window/FontAtlas.h"
#include "platform/window/InputRouter.h"
#include "platform/window/SceneCollector.h"
#include "platform/window/UiPainter.h"

namespace {

using platform::GameObject;
using platform::Vec2;
using namespace platform::window;

TEST(ClipHook, TheMixerAsksItsSourceOncePerNameAndPlaysWhatItGives) {
    std::map<std::string, int> asked;
    // The counter is captured by reference, so the test sees each call the mixer makes. An empty
    // optional is the answer for a name the source does not know.
    AudioMixer mixer([&asked](std::string_view name) -> std::optional<Clip> {
        ++asked[std::string(name)];
        if (name != "Hum") return std::nullopt;
        Clip c;
        // A tenth of a second at a constant 0.5 makes the very first mixed sample loud enough to
        // check, and looping keeps the clip playing however much is mixed.
        c.samples.assign(Clip::kSampleRate / 10, 0.5f);
        c.loops = true;
        return c;
    });
    platform::LogCapture log;
    // The backend is a global pointer to a local mixer. The inner block ends the world and its
    // audio sources while the mixer is still installed, and the pointer is cleared before the
    // mixer goes out of scope.
    platform::setAudioBackend(&mixer);
    {
        platform::World world;
        auto& hum = world.createObject("Hum").AddComponent<platform::AudioSource>("Hum");
        auto& hiss = world.createObject("Hiss").AddComponent<platform::AudioSource>("Hiss");
        // The second round is what tests the memory: both the clip that was made and the failed
        // lookup must be remembered, or the source would be asked, or the log written, twice.
        for (int i = 0; i < 2; ++i) {
            hum.Play();
            hiss.Play();
        }
        // Room for 256 frames of two floats each.
        std::vector<float> out(2 * 256);
        mixer.mix(out.data(), 256);
        EXPECT_GT(out[0], 0.1f);  // the hum is heard
        EXPECT_EQ(mixer.playing(), std::vector<std::string>{"Hum"});
        EXPECT_EQ(asked["Hum"], 1);           // kept once made
        EXPECT_EQ(log.count("\"Hiss\""), 1);  // one line for a name the source does not know
    }
    platform::setAudioBackend(nullptr);

    AudioMixer silent{ClipSource{}};  // no source at all: every clip is unknown
    EXPECT_EQ(silent.clip("Hum"), nullptr);
}

SDL_Event keyDown(SDL_Keycode k) {
    SDL_Event e{};
    // SDL_Event is a union: the type tells the reader that the key member is the one filled in.
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

TEST(KeyHook, TheGameHearsEveryKeyButTheWindowsOwnAndNoneWhilePaused) {
    platform::World world;
    InputRouter input;
    std::vector<SDL_Keycode> heard;
    input.onKey = [&heard](platform::World&, SDL_Keycode k) { heard.push_back(k); };
    InputRouter::Requests asks;
    // F11 and Escape are the window's own keys, so just the first two of these four reach the
    // hook, in the order pressed.
    for (SDL_Keycode k : {SDLK_a, SDLK_SPACE, SDLK_F11, SDLK_ESCAPE})
        input.handle(keyDown(k), world, {540, 960}, asks);
    EXPECT_EQ(heard, (std::vector<SDL_Keycode>{SDLK_a, SDLK_SPACE}));
    // P is kept from the hook as well, and B comes during the pause, so the count stays at 2.
    input.handle(keyDown(SDLK_p), world, {540, 960}, asks);  // pauses
    input.handle(keyDown(SDLK_b), world, {540, 960}, asks);
    EXPECT_EQ(heard.size(), 2u);
    // The router has to test for an empty hook before calling it; these two presses go through
    // handle with none set.
    input.onKey = nullptr;  // without the hook keys still reach the UI by name
    input.handle(keyDown(SDLK_p), world, {540, 960}, asks);
    input.handle(keyDown(SDLK_b), world, {540, 960}, asks);
    EXPECT_EQ(heard.size(), 2u);
}

struct Screen : testing::Test {
    platform::World world;
    // Initialised from world, so world must stay declared above it.
    GameObject& canvas = world.createObject("Canvas");
    FontAtlas font;  // not loaded: these screens hold no text
    UiBatch batch;

    Screen() { canvas.AddComponent<platform::Canvas>(); }
    // The sprite's name serves as the object's name too. The image is returned by reference so
    // that a test can go on to tint it.
    platform::Image& image(const std::string& sprite, Vec2 centre, Vec2 size) {
        GameObject& o = canvas.createChild(sprite);
        auto& rt = o.AddComponent<platform::RectTransform>();
        rt.anchor = {0, 0};
        rt.size = size;
        rt.setAnchoredPosition(centre);
        return o.AddComponent<platform::Image>(sprite);
    }
    // The batch is begun anew for each call, so the vertex counts of two paints can be compared.
    // The count stands for how much was drawn.
    size_t paint(const UiPainter& painter) {
        batch.begin({540, 960});
        painter.paint(world, batch);
        return batch.vertices().size();
    }
};

TEST_F(Screen, PicturesThePainterDoesNotKnowGoToTheGamesHook) {
    image("panel", {540, 960}, {400, 300});
    image("logo:big", {300, 500}, {200, 100}).color = {1, 0, 0, 1};
    UiPainter plain(font);
    const size_t withoutHook = paint(plain);
    EXPECT_GT(withoutHook, 0u);  // both drawn, the unknown one as a plain rectangle

    UiPainter painter(font);
    std::vector<std::string> asked;
    // The hook's answer decides what follows: true means the game has dealt with the picture and
    // the painter adds nothing, false makes it fall back to the plain rectangle.
    painter.paintSprite = [&asked](UiBatch&, const UiPainter::SpriteBox& box) {
        asked.emplace_back(box.sprite);
        // The rect in its own frame: centred on its origin.
        EXPECT_FLOAT_EQ(box.min.x, -100);
        // Half the size, negated: 200 x 100 gives a corner at {-100, -50}. The centre {300, 500}
        // does not appear in the box.
        EXPECT_FLOAT_EQ(box.min.y, -50);
        EXPECT_FLOAT_EQ(box.size.x, 200);
        EXPECT_FLOAT_EQ(box.size.y, 100);
        EXPECT_FLOAT_EQ(box.color.r, 1);
        return true;  // drawn by the game (here: nothing)
    };
    // The hook added no vertices and the painter left the logo out, so what remains is the panel's
    // share.
    EXPECT_LT(paint(painter), withoutHook);
    EXPECT_EQ(asked, std::vector<std::string>{"logo:big"});  // the panel is the painter's own

    painter.paintSprite = [](UiBatch&, const UiPainter::SpriteBox&) { return false; };
    EXPECT_EQ(paint(painter), withoutHook);  // declined: the plain rectangle again
}

// Models are defined in a library shared by the whole process, so the constructor adds the test
// block and the destructor clears the library, keeping it out of later tests.
struct View : testing::Test {
    platform::World world;
    GameObject& cameraObject = world.createObject("Camera");
    SceneCollector collector;
    SceneFrame frame;

    View() {
        cameraObject.AddComponent<platform::Camera>();
        cameraObject.transform().setPosition({0, 3, -10});
        platform::ModelLibrary::Part part;
        part.size = {1, 1, 1};
        platform::ModelLibrary::define("HookTestBlock", {part});
        GameObject& ground = world.createObject("Ground");
        ground.AddComponent<platform::MeshRenderer>(platform::MeshRenderer::Primitive::Box,
                                                    platform::Vec3{20, 1, 40}, platform::Color{1, 1, 1, 1});
        // A ground 1 thick and centred at -0.5 has its top at height 0, so the unit block a test
        // puts at height 0.5 rests on it.
        ground.transform().setPosition({0, -0.5f, 10});
    }
    ~View() override { platform::ModelLibrary::clear(); }
};

TEST_F(View, OnlyTheModelsTheGameNamesCastShadows) {
    GameObject& block = world.createObject("Block");
    block.transform().setPosition({0, 0.5f, 5});
    block.AddComponent<platform::MeshRenderer>(platform::MeshRenderer::ofModel("HookTestBlock"));
    // With no names given nothing casts a shadow, though the block is in view. After naming its
    // model the count is 1, not 2: the ground is a bare box with no model name to match.
    collector.collect(world, frame);
    EXPECT_TRUE(frame.shadows.empty());
    collector.shadowModels = {"HookTestBlock"};
    collector.collect(world, frame);
    EXPECT_EQ(frame.shadows.size(), 1u);
}

TEST_F(View, AnEffectIsDrawnAsTheModelTheGameNamesForIt) {
    GameObject& o = world.createObject("Sparks");
    o.transform().setPosition({0, 1, 5});
    o.AddComponent<platform::ParticleEffect>("Sparks");
    std::vector<std::string> asked;
    // The hook turns an effect's name into a model's name, which is then looked up in the library.
    // HookTestBlock has a single part, so the effect adds one solid to the ground's one.
    collector.effectModel = [&asked](const std::string& effect) {
        asked.push_back(effect);
        return std::string("HookTestBlock");
    };
    collector.collect(world, frame);
    EXPECT_EQ(asked, std::vector<std::string>{"Sparks"});
    EXPECT_EQ(frame.solids(), 2u);  // the ground and the effect's one part
}

}  // namespace
