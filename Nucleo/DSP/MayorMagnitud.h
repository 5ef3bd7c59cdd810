#pragma once
// The loudest sample of a stretch: a take's checks look for it in the response from lag zero
// several times over, and a branch per sample cost more than the rest of those checks.

#include <cstddef>
#include <span>

namespace DSP {

struct Mayor {
    float magnitud = 0;
    std::size_t indice = 0;
};

// The largest magnitude in `x`, values that are not a number left out, and the first index
// that holds it: what a loop keeping the first sample whose magnitude beats the largest so
// far (from zero) finds. Magnitude 0 at index 0 when nothing beats zero.
Mayor mayorMagnitud(std::span<const float> x);

} // namespace DSP
