#pragma once
#include <string>

// Every value of the simulation and of the drawing. All numbers are single
// precision; expressions are evaluated in double and rounded on store.
struct SceneState {
    // Start-up constants.
    float pi = 0;
    float depthScale = 0;
    float sizeScale = 0;
    float lastStep = 0;
    float nearDepth = 0;
    float horizonY = 0;
    float baseY = 0;
    float perspective = 0;

    // Per speed.
    float beta = 0;
    float gamma = 0;
    float halfTrip = 0;
    float maxDistance = 0;
    float farDepth = 0;
    float travHalfTrip = 0;
    float travNegDistance = 0;
    float turnStartTime = 0;
    float turnEndTime = 0;

    // Per repeat.
    float topRowY = 0;
    float bottomRowY = 0;
    float nearSize = 0;

    // Per observation-2 run.
    float contractedFarDepth = 0;
    float parkedY = 0;

    // Per frame.
    float step = 0;
    float depth = 0;
    float movingY = 0;
    float movingSize = 0;
    float leftTopTime = 0;
    float leftBottomTime = 0;
    float rightTopTime = 0;
    float rightBottomTime = 0;
    float leftDistance = 0;
    float rightDistance = 0;
    float turnBeta = 0;
    float turnGamma = 0;
    float turnSign = 0;
    float turnDistance = 0;
    float turnHomeTime = 0;
    float backEraseColour = 0;
    float leftTopColour = 0;
    float rightTopColour = 0;
    float rightBottomColour = 0;
    float leftBottomColour = 0;
    std::string leftTitle;
    std::string rightTitle;

    // Temporaries of the clock hands; nothing reads them afterwards.
    float handAngle = 0;
    float handDx = 0;
    float handDy = 0;
};
