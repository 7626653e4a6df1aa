#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

// The bell of a refused key: a tenth of a second of a square wave on the
// default audio device, which the first ring opens.
class SdlBell {
public:
    // Queues the tone, unless one queued before still has most of it to play.
    void ring();
    // Closes the audio device, where a ring opened one.
    void close();

private:
    static constexpr int frequencyHz = 800;
    static constexpr int wantedSampleRate = 22050;
    static constexpr std::int16_t amplitude = 4000;

    // Opens the default audio device and starts it playing; leaves none open on failure.
    void open();
    // The tone, `samples` long at the device's sample rate.
    std::vector<std::int16_t> tone(int samples) const;

    SDL_AudioDeviceID audio_ = 0;
    bool tried_ = false;
    int sampleRate_ = wantedSampleRate;
};
