/*
 * Turns a program stage into a fixed word held in a string literal, so the returned view stays
 * valid.
 */
#include "screen/stage.h"

std::string_view stageName(ProgramStage stage) {
    switch (stage) {
        case ProgramStage::Running: return "running";
        case ProgramStage::IntroPage: return "intro";
        case ProgramStage::SpeedPrompt: return "speed";
        case ProgramStage::Pause: return "pause";
        case ProgramStage::FinalPrompt: return "final";
        case ProgramStage::AnyKeyMessage: return "message";
        case ProgramStage::Presenting: return "presenting";
        case ProgramStage::Ended: return "ended";
    }
    // Reached only by a value that matches no enumerator.
    return "running";
}
