/*
 * Checks the mixer, its sources, the synthesised clips and WAV loading. Sources play clips through
 * a mixer, and sound advances in one of three ways: Update moves time on when there is no device,
 * Render is called directly to inspect the mixed samples, or an open device consumes them in real
 * time. Most tests take the first two ways, where results do not depend on the clock.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"

namespace {

using namespace engine;

// Sets one sample per frame and leaves the channel count at its default, so the clip is mono.
std::shared_ptr<AudioClip> Constant(int frames, float value, int rate) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = rate;
    c->samples.assign(static_cast<std::size_t>(frames), value);
    return c;
}

TEST(Audio, SilentMixerEndsClipsAfterTheirLengthOverPitch) {
    AudioMixer mixer;  // never opened: silent
    AudioSource src(mixer);
    src.SetClip(ClipSynth::Tap());
    const float len = src.Clip()->Length();
    ASSERT_NEAR(len, 0.04f, 1e-3f);
    struct Case {
        float pitch;
        float playsFor;
    };
    for (Case c : {Case{1.0f, len}, Case{2.0f, len / 2}, Case{0.5f, len * 2}}) {
        src.SetPitch(c.pitch);
        src.Play();
        // The two updates straddle the expected end, at 0.9 and 1.1 times the duration. At pitch 2
        // the 0.04 s tap should last 0.02 s, so it is checked at 0.018 s and 0.022 s.
        mixer.Update(c.playsFor * 0.9f);
        EXPECT_TRUE(src.IsPlaying()) << c.pitch;
        mixer.Update(c.playsFor * 0.2f);
        EXPECT_FALSE(src.IsPlaying()) << c.pitch;
    }
    src.SetLoop(true);
    src.SetPitch(1.0f);
    src.Play();
    // Three and a half lengths wrap three times and leave the position half a length in.
    mixer.Update(len * 3.5f);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_NEAR(src.Time(), len * 0.5f, 1e-3f);
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
}

TEST(Audio, RenderMixesResamplesAndStops) {
    AudioMixer mixer;
    const int rate = mixer.SampleRate();
    AudioSource a(mixer), b(mixer);
    a.SetClip(Constant(100, 0.5f, rate));
    a.SetVolume(0.5f);
    b.SetClip(Constant(100, 0.25f, rate));
    b.SetPitch(2.0f);  // 100 frames in 50
    a.Play();
    b.Play();
    // Output is interleaved stereo, so frame n starts at index 2*n.
    std::vector<float> out(2 * 60);
    mixer.Render(out.data(), 60);
    EXPECT_FLOAT_EQ(out[0], 0.5f);        // 0.25 + 0.25
    EXPECT_FLOAT_EQ(out[1], 0.5f);        // mono goes to both channels
    EXPECT_FLOAT_EQ(out[2 * 55], 0.25f);  // b has ended
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_TRUE(a.IsPlaying());
    // Covers frames 60 to 119, so a ends at frame 40 of this buffer. Frame 50 held sound after the
    // first call and must now be 0, so Render has to overwrite the buffer rather than add to it.
    mixer.Render(out.data(), 60);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FLOAT_EQ(out[2 * 50], 0.0f);
    // Loud sums are clipped, not wrapped.
    a.SetClip(Constant(10, 1.0f, rate));
    b.SetClip(Constant(10, 1.0f, rate));
    a.SetVolume(1.0f);
    a.Play();
    b.Play();
    // Two sources at 1.0 sum to 2.0, which is limited to 1.0. Two frames are few enough that b,
    // still at pitch 2, has not ended.
    mixer.Render(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(Audio, PitchAndVolumeStayInRange) {
    AudioMixer mixer;
    AudioSource s(mixer);
    s.SetPitch(0.0f);
    EXPECT_EQ(s.Pitch(), AudioSource::kMinPitch);
    s.SetPitch(-3.0f);
    EXPECT_EQ(s.Pitch(), AudioSource::kMinPitch);
    // NaN fails every ordered comparison, so limiting to a range cannot be relied on to catch it;
    // the result is the normal pitch of 1.
    s.SetPitch(NAN);
    EXPECT_EQ(s.Pitch(), 1.0f);
    s.SetVolume(4.0f);
    EXPECT_EQ(s.Volume(), 1.0f);
    s.Play();  // no clip
    EXPECT_FALSE(s.IsPlaying());
}

TEST(Audio, SynthesisedClipsSoundAndStayInRange) {
    auto tap = ClipSynth::Tap(44100);
    auto bark = ClipSynth::Bark(44100, 1);
    auto bark2 = ClipSynth::Bark(44100, 2);
    EXPECT_EQ(tap->sampleRate, 44100);
    EXPECT_NEAR(bark->Length(), 0.3f, 1e-3f);
    for (const auto& clip : {tap, bark}) {
        double energy = 0.0;
        for (float s : clip->samples) {
            ASSERT_LE(std::abs(s), 1.0f);
            energy += static_cast<double>(s) * s;
        }
        // The root mean square is a measure of loudness, so this rules out clips that are silent
        // or nearly so.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.05) << clip->name;
    }
    EXPECT_NE(bark->samples, bark2->samples);
    // The same arguments must give identical samples, while a different second argument must
    // change them.
    EXPECT_EQ(bark->samples, ClipSynth::Bark(44100, 1)->samples);
}

TEST(Audio, MenuClipsSoundStayInRangeAndEndWithoutAClick) {
    auto button = ClipSynth::Button(44100);
    auto jingle = ClipSynth::Jingle(44100);
    EXPECT_NEAR(button->Length(), 0.06f, 1e-3f);
    EXPECT_NEAR(jingle->Length(), 0.9f, 1e-3f);
    for (const auto& clip : {button, jingle}) {
        double energy = 0.0;
        for (float s : clip->samples) {
            ASSERT_LE(std::abs(s), 1.0f);
            energy += static_cast<double>(s) * s;
        }
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.05) << clip->name;
        // A clip that ended far from zero would jump to silence, which is heard as a click.
        EXPECT_LT(std::abs(clip->samples.back()), 0.02f) << clip->name << " stops abruptly";
    }
    // The jingle's last note is still sounding well after the first has rung out.
    const std::size_t late = static_cast<std::size_t>(0.6f * 44100.0f);
    float peakLate = 0.0f;
    for (std::size_t i = late; i < late + 2000; ++i)
        peakLate = std::max(peakLate, std::abs(jingle->samples[i]));
    EXPECT_GT(peakLate, 0.05f);
}

// Writes a minimal 16-bit PCM file with one constant value in all channels. Integers go out in the
// host's byte order, while WAV is little-endian, so the host has to be little-endian too.
void WriteWav16(const std::string& path, int rate, int channels, int frames) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
    f.write("RIFF", 4);
    // This size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for the
    // data header, then the samples.
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(data);
    // 8192 of 32768 is 0.25, the level the loading test expects.
    for (int i = 0; i < frames * channels; ++i) u16(static_cast<std::uint16_t>(8192));
}

TEST(Audio, WavFilesAreConvertedToTheMixerRate) {
    // The process id keeps test programs running at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("pawpath_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string ok = (dir / "ok.wav").string();
    WriteWav16(ok, 22050, 2, 2205);  // 0.1 s stereo
    std::string error;
    auto clip = AudioClip::LoadWav(ok, 48000, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 48000);
    // The rate more than doubles, so the frame count must grow with it, from 2205 to about 4800,
    // for the length to stay at 0.1 s.
    EXPECT_NEAR(clip->Length(), 0.1f, 0.005f);
    // Taken from the middle, away from any effect of resampling at the ends.
    EXPECT_NEAR(clip->samples[clip->samples.size() / 2], 0.25f, 0.01f);

    const std::string bad = (dir / "bad.wav").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded.
    std::ofstream(bad) << "not a wav";
    EXPECT_FALSE(AudioClip::LoadWav(bad, 48000, error));
    EXPECT_NE(error.find("bad.wav"), std::string::npos);
    EXPECT_FALSE(AudioClip::LoadWav((dir / "missing.wav").string(), 48000, error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// The test environment sets SDL_AUDIODRIVER=dummy: a device that consumes samples in real time.
TEST(Audio, DummyDeviceEndsClipsInRealTime) {
    AudioMixer mixer;
    if (!mixer.Open()) GTEST_SKIP() << "no audio driver at all";
    EXPECT_TRUE(mixer.HasDevice());
    AudioSource src(mixer);
    auto playFor = [&](float pitch) {
        src.SetClip(ClipSynth::Bark(mixer.SampleRate()));
        src.SetPitch(pitch);
        const auto start = std::chrono::steady_clock::now();
        src.Play();
        // The device finishes the clip on its own, so the loop polls; the 5 s limit keeps a
        // stalled device from hanging the test.
        while (src.IsPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double normal = playFor(1.0f);
    const double fast = playFor(3.0f);
    // The bounds are wide because buffering and scheduling add to the 0.3 s bark. For the same
    // reason triple pitch is only required to take under three quarters of the time, not a third.
    EXPECT_GT(normal, 0.2);
    EXPECT_LT(normal, 4.0);
    EXPECT_LT(fast, normal * 0.75);
    mixer.Update(10.0f);  // ignored with a device
    mixer.Close();
    EXPECT_FALSE(mixer.HasDevice());
}

TEST(Audio, NoDriverStaysSilentAndWorks) {
    SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioMixer mixer;
    EXPECT_FALSE(mixer.Open());
    // The variable belongs to the whole process, so it is set back as soon as Open has failed.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSource src(mixer);
    src.SetClip(ClipSynth::Tap(mixer.SampleRate()));
    src.Play();
    // With no device Update moves time on, and 0.05 s is past the end of the 0.04 s tap.
    mixer.Update(0.05f);
    EXPECT_FALSE(src.IsPlaying());
}

}  // namespace
