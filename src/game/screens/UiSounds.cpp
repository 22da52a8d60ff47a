/*
 * Keeps one voice per clip name for the life of the program, so a sound does not depend on the
 * scene that asked for it. Play counts the request, stops there if sound is off, and otherwise
 * makes the source on first need and starts it.
 */
#include "game/screens/UiSounds.h"

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceComponent.h"
#include "game/screens/SettingsSystem.h"

namespace game {
namespace {

struct Voice {
    // Null until the clip is first played with sound on.
    std::unique_ptr<engine::AudioSource> source;
    int requests = 0;
};

std::map<std::string, Voice, std::less<>>& Voices() {
    // The mixer first, so it is destroyed after the sources that unregister from it at exit.
    engine::AudioMixer::Instance();
    static std::map<std::string, Voice, std::less<>> voices;
    return voices;
}

}  // namespace

void UiSounds::Play(const char* clipName) {
    auto [it, added] = Voices().try_emplace(clipName);
    Voice& voice = it->second;
    // Counted before the sound setting is read: three calls, one of them muted, make Requests
    // return 3.
    ++voice.requests;
    if (!SettingsSystem::SoundOn().V()) return;
    if (!voice.source) {
        voice.source = std::make_unique<engine::AudioSource>();
        voice.source->SetClip(engine::GetAudioClip(clipName));
    }
    voice.source->Play();
}

int UiSounds::Requests(const char* clipName) {
    // A lookup that adds nothing, so asking about an unplayed clip leaves no voice behind.
    const auto it = Voices().find(clipName);
    return it == Voices().end() ? 0 : it->second.requests;
}

}  // namespace game
