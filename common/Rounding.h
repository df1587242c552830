#pragma once
#include <cmath>

namespace common {

// Real numbers become integers with halves going to the even neighbour,
// the rounding the stored files and the fade steps were made with.
inline long long roundHalfEven(double value) {
    return static_cast<long long>(std::nearbyint(value)); // FE_TONEAREST is the default mode
}

} // namespace common
