/*
 * Plays named clips through an audio source component in a running engine, with no device opened,
 * so frame time alone moves playback on. The subsystem is added before the source is used and
 * removed before it is destroyed.
 */
#include "engine/audio/AudioSourceComponent.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineTestConfig.h"

namespace {

using namespace engine;

TEST(AudioSourceComponent, PlaysNamedClipsOnASilentMixer) {
    Engine engine(enginetest::TestConfig(0.01f));
    AudioSubsystem audio(/*openDevice=*/false);
    RegisterAudioComponents();
    engine.AddSubsystem(audio);
    GameObject& dog = GameObject::Create("Dog");
    auto& voice = dog.AddComponent<AudioSourceComponent>();
    voice.SetClip(GetAudioClip("synth:bark:3"));
    ASSERT_NE(voice.GetClip(), nullptr);
    EXPECT_NEAR(voice.GetClip()->Length(), 0.3f, 1e-3f);
    voice.SetPitch(3.0f);  // a 0.1 s bark
    voice.Play();
    // Eight frames are 0.08 s, inside the 0.1 s bark; four more make 0.12 s, past its end.
    for (int i = 0; i < 8; ++i) engine.RunFrame();
    EXPECT_TRUE(voice.IsPlaying());
    for (int i = 0; i < 4; ++i) engine.RunFrame();
    EXPECT_FALSE(voice.IsPlaying());

    // Switched off, a source stops.
    voice.SetPitch(1.0f);
    voice.Play();
    dog.SetActive(false);
    EXPECT_FALSE(voice.IsPlaying());

    EXPECT_EQ(GetAudioClip("synth:tap"), GetAudioClip("synth:tap"));  // made once
    // Malformed synth names and missing files both give null.
    EXPECT_EQ(GetAudioClip("synth:bark:x"), nullptr);
    EXPECT_EQ(GetAudioClip("sounds/missing.wav"), nullptr);
    engine.RemoveSubsystem(audio);
}

}  // namespace
