/*
 * Loads a WAV file through SDL and turns it into float samples at the requested rate. The data
 * goes from SDL's buffer to a larger work buffer, is converted there in place, and is then copied
 * into the clip. SDL's buffer is freed on each path that follows a successful load.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_error.h>

#include <cstring>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, int targetRate, std::string& error) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &length)) {
        error = path + ": cannot read the WAV file: " + SDL_GetError();
        return nullptr;
    }
    const int outChannels = wavFormat.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(outChannels), targetRate) < 0) {
        error = path + ": cannot convert the WAV format: " + SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place and may need up to len_mult times the source size along the way.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = path + ": cannot convert the WAV format: " + SDL_GetError();
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = path;
    clip->sampleRate = targetRate;
    clip->channels = outChannels;
    // len_cvt is the size after conversion. For example, 8000 bytes of float stereo give 2000
    // samples, or 1000 frames.
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    clip->samples.resize(bytes / sizeof(float));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
    return clip;
}

}  // namespace engine
