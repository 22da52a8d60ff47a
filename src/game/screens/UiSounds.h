#pragma once

// UiSounds: the menu's own sounds, played on sources that outlive scenes.

namespace game {

// The menu's own sounds (synthesised clips such as "synth:button" and "synth:jingle"), played on sources that
// outlive scenes, so a button that loads the next level is still heard. Silent while the sound setting is
// off.
class UiSounds {
public:
    static void Play(const char* clipName);
    static void Button() { Play("synth:button"); }
    static void Jingle() { Play("synth:jingle"); }
    // How often a clip was asked for (played or muted), for tests.
    static int Requests(const char* clipName);
};

}  // namespace game
