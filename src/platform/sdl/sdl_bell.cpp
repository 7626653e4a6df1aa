#include "platform/sdl/sdl_bell.h"

#include <algorithm>

#include "platform/sdl/quiet_stderr.h"

void SdlBell::ring() {
    // Opened at the first bell: most runs never refuse a key, and an open
    // device keeps a thread feeding it silence.
    if (!tried_) {
        tried_ = true;
        open();
    }
    if (audio_ == 0) return;
    const int samples = sampleRate_ / 10;
    // Refusals typed in a burst should not pile up into a long buzz.
    if (SDL_GetQueuedAudioSize(audio_) > static_cast<Uint32>(samples) * sizeof(std::int16_t)) return;
    const std::vector<std::int16_t> wave = tone(samples);
    SDL_QueueAudio(audio_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(std::int16_t)));
}

void SdlBell::close() {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
}

void SdlBell::open() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = wantedSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    sampleRate_ = obtained.freq;
    SDL_PauseAudioDevice(audio_, 0);
}

std::vector<std::int16_t> SdlBell::tone(int samples) const {
    std::vector<std::int16_t> wave(static_cast<std::size_t>(samples));
    const int halfPeriod = std::max(1, sampleRate_ / (2 * frequencyHz));
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = (static_cast<int>(i) / halfPeriod) % 2 == 0 ? amplitude : static_cast<std::int16_t>(-amplitude);
    return wave;
}
