#pragma once
#include "common/Rounding.h"

namespace quorrel {

// The splash window's fade-in: every tick adds 12.8 to the opacity until it
// would pass 255, which gives 13, 26, ..., 247 and then a final 255.
class SplashFade {
public:
    static constexpr int kIntervalMs = 60;

    // Advances one tick; returns the opacity to show (0..255).
    int tick() {
        const double sum = m_accumulator + 12.8;
        if (sum < 256.0) {
            m_accumulator = double(common::roundHalfEven(sum));
            return int(m_accumulator);
        }
        m_accumulator = 0;
        m_done = true;
        return 255;
    }
    bool done() const { return m_done; }

private:
    double m_accumulator = 0;
    bool m_done = false;
};

} // namespace quorrel
