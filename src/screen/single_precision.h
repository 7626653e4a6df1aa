#pragma once

// Rounds a value worked out in double to the float that stores it (to nearest,
// ties to even). Expressions are evaluated in double and rounded only here, on store.
constexpr float single(double value) { return static_cast<float>(value); }
