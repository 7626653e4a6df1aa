#pragma once

// Silences stderr while SDL probes its drivers: libraries it tries and drops
// (Wayland without a session, ALSA without a sound card) print their failures
// there, and what matters of them reaches the user as SDL's one-line error.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
