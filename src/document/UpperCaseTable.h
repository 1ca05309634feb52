#pragma once

#include <cstdint>

namespace nomenta::uppercase {

// Characters first to last (every stride-th one) whose capital lies delta code units away.
struct TUpperCaseRun {
    std::uint16_t First;
    std::uint16_t Last;
    std::int32_t Delta;
    std::uint16_t Stride;
};

// Sorted by First; the runs do not overlap.
extern const TUpperCaseRun kRuns[184];

} // namespace nomenta::uppercase
