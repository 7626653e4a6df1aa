#include "presenter/controls.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "screen/translation.h"

namespace {
std::string_view phaseName(RunPhase phase) {
    switch (phase) {
        // Translators: the phases of an observation, in presenter mode's status line.
        case RunPhase::OutTrip: return tr("out-trip");
        case RunPhase::TurnAround: return tr("turn-around");
        case RunPhase::WayBack: return tr("way back");
        case RunPhase::Pause: return tr("pause");
        case RunPhase::TurnToRest: return tr("turn-around v to 0");
        case RunPhase::TurnFromRest: return tr("turn-around 0 to -v");
    }
    return "";
}

const char* speedName(PlaybackSpeed speed) {
    switch (speed) {
        case PlaybackSpeed::Quarter: return "1/4";
        case PlaybackSpeed::Half: return "1/2";
        case PlaybackSpeed::Normal: return "1";
        case PlaybackSpeed::Double: return "2";
    }
    return "";
}

double seconds(Ticks t) { return std::chrono::duration<double>(t).count(); }

// A speed in c with its sign, as "+0.43c"; one that rounds to zero has none.
std::string signedSpeed(float beta) {
    const double hundredths = std::round(double{beta} * 100);
    char text[16];
    if (hundredths == 0) return "0.00c";
    std::snprintf(text, sizeof text, "%+.2fc", hundredths / 100);
    return text;
}

// Where the picture is in its observation: the phase, or in observation 2's
// turn-around the momentary system shown; observation 1's magenta read-outs
// add the momentary system they are read in.
std::string placeInObservation(const TimelineEntry& entry) {
    if (!entry.momentary) return std::string(phaseName(entry.phase));
    // Translators: in presenter mode's status, observation 2's turn-around: %s is a speed such as +0.43c.
    if (entry.observation == 2) return fillIn(tr("momentary system %s"), {signedSpeed(entry.momentaryBeta)});
    // Translators: in presenter mode's status, observation 1's magenta read-outs: the phase, then the
    // speed of the momentary system they are read in (such as +0.43c).
    return fillIn(tr("%s, magenta in system %s"), {phaseName(entry.phase), signedSpeed(entry.momentaryBeta)});
}

std::size_t steppedPicture(const Timeline& timeline, std::size_t picture, Control control) {
    switch (control) {
        case Control::NextPicture: return picture < timeline.last() ? picture + 1 : picture;
        case Control::PreviousPicture: return picture > 0 ? picture - 1 : picture;
        case Control::SecondForward: return timeline.secondLater(picture);
        case Control::SecondBack: return timeline.secondEarlier(picture);
        default: return picture;
    }
}
}  // namespace

PlaybackState applyControl(const Timeline& timeline, PlaybackState state, Control control) {
    switch (control) {
        case Control::PlayOrPause: state.paused = !state.paused; break;
        case Control::NextPicture:
        case Control::PreviousPicture:
        case Control::SecondForward:
        case Control::SecondBack:
            if (state.paused) state.picture = steppedPicture(timeline, state.picture, control);
            break;
        case Control::NextPhase: state.picture = timeline.nextPhaseStart(state.picture); break;
        case Control::EarlierPhase: state.picture = timeline.earlierPhaseStart(state.picture); break;
        case Control::ObservationStart: state.picture = timeline.observationStart(state.picture); break;
        case Control::ObservationEnd: state.picture = timeline.observationEnd(state.picture); break;
        case Control::SweepOnward: state.picture = timeline.sweepOnward(state.picture); break;
        case Control::SweepBack: state.picture = timeline.sweepBack(state.picture); break;
        case Control::QuarterSpeed: state.speed = PlaybackSpeed::Quarter; break;
        case Control::HalfSpeed: state.speed = PlaybackSpeed::Half; break;
        case Control::NormalSpeed: state.speed = PlaybackSpeed::Normal; break;
        case Control::DoubleSpeed: state.speed = PlaybackSpeed::Double; break;
        case Control::ToggleHelp:
            state.helpShown = !state.helpShown;
            state.legendShown = false;
            break;
        case Control::Finish:
            state.picture = timeline.last();
            state.finished = true;
            break;
        case Control::SavePicture: break;
        case Control::ShowIntroduction: state.paused = true; break;
        case Control::ToggleLegend:
            state.legendShown = !state.legendShown;
            state.helpShown = false;
            break;
        case Control::ToggleDiagram: state.diagramShown = !state.diagramShown; break;
    }
    return state;
}

Ticks shownFor(Ticks duration, PlaybackSpeed speed) {
    switch (speed) {
        case PlaybackSpeed::Quarter: return duration * 4;
        case PlaybackSpeed::Half: return duration * 2;
        case PlaybackSpeed::Normal: return duration;
        case PlaybackSpeed::Double: return duration / 2;
    }
    return duration;
}

std::string statusText(const Timeline& timeline, const PlaybackState& state) {
    const TimelineEntry& entry = timeline[state.picture];
    // Translators: presenter mode's status line: PAUSED or PLAYING, the playback speed (1/4 to 2), the
    // observation (1 or 2), the place in it and the seconds since it began. Keep it short; the status
    // shrinks to fit under the picture.
    const std::string_view playing = state.paused ? tr("PAUSED") : tr("PLAYING");
    char line[256];
    std::snprintf(line, sizeof line, std::string(tr("%s  speed %s  observation %d, %s, %.2f s")).c_str(),
                  std::string(playing).c_str(), speedName(state.speed), entry.observation,
                  placeInObservation(entry).c_str(), seconds(entry.sinceObservationStart));
    return line;
}

std::string pictureFileName(float beta, const TimelineEntry& entry, int attempt) {
    char name[96];
    const int length = std::snprintf(name, sizeof name, "twin-paradox-v%.4gc-observation%d-%05.2fs", double{beta},
                                     entry.observation, seconds(entry.sinceObservationStart));
    std::string file(name, static_cast<std::size_t>(length));
    if (attempt > 1) file += "-" + std::to_string(attempt);
    return file + ".png";
}
