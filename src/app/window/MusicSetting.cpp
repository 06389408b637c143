/*
 * Keeps the looping music source in step with its saved setting. The source is looked up by object
 * name at each use instead of being held, so no pointer here can outlive it.
 */
#include "app/window/MusicSetting.h"

#include "platform/audio/AudioSource.h"
#include "platform/store/PlayerPrefs.h"

namespace app::window {

namespace {

platform::AudioSource* musicSource(platform::World& world) {
    platform::GameObject* o = world.findByName(MusicSetting::kObject);
    return o ? o->GetComponent<platform::AudioSource>() : nullptr;
}

}  // namespace

void MusicSetting::start(platform::World& world) {
    platform::AudioSource* s = musicSource(world);
    // A source that already exists is reused, so a second start does not lay another loop over the
    // first.
    if (!s) {
        platform::GameObject& o = world.createObject(kObject);
        world.keepAlive(o);
        s = &o.AddComponent<platform::AudioSource>(kClip);
        s->loop = true;
        s->volume = kVolume;
    }
    if (on()) s->Play();
}

bool MusicSetting::on() {
    return platform::PlayerPrefs::GetInt(kKey) != 1;
}

void MusicSetting::set(platform::World& world, bool wanted) {
    platform::PlayerPrefs::SetInt(kKey, wanted ? 0 : 1);
    // The choice is already saved, so without a source it still counts at the next start.
    if (platform::AudioSource* s = musicSource(world)) wanted ? s->Play() : s->Stop();
}

platform::window::WindowOptions::PauseToggle MusicSetting::toggle() {
    return {
        .label = "Music", .on = [] { return on(); }, .set = [](platform::World& w, bool v) { set(w, v); }};
}

}  // namespace app::window
