#pragma once

namespace common {
// Sizes of the window design are in twips: 15 to a logical pixel.
constexpr int tw(int twips) {
    return (twips + 7) / 15;
}
} // namespace common
