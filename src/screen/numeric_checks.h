#pragma once
#include <cfloat>
#include <limits>

// What the numeric code takes for granted on every machine it is built for, so
// that each one draws the same pictures: IEEE binary32 and binary64 with
// round-to-nearest, each expression evaluated in its own type (no wider
// intermediates, as the 387 without SSE would give), and no fast-math.
static_assert(FLT_RADIX == 2);
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24 &&
              sizeof(float) == 4);
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53 &&
              sizeof(double) == 8);
static_assert(std::numeric_limits<double>::round_style == std::round_to_nearest);
static_assert(FLT_EVAL_METHOD == 0, "float and double must be evaluated in their own precision");
static_assert(std::numeric_limits<double>::has_denorm == std::denorm_present,
              "subnormal values must not be flushed to zero");
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "fast-math changes the results of the program's arithmetic; build without it"
#endif
