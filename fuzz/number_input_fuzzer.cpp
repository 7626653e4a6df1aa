// libFuzzer target: arbitrary bytes as keys, typed lines and float patterns for
// the number input and the number fields. A broken invariant aborts, which
// libFuzzer reports as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/number_input_problem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        number_checks::numberInputProblem(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "number input: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
