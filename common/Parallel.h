#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace common {

// Runs work(from, to) over [0, count) on every processor, in runs of `run`
// neighbours taken in turn; the calling thread takes runs too. Small counts
// stay on the calling thread. `work` must be safe to call from several
// threads at once on different ranges.
template <class Work> void onEveryProcessor(size_t count, const Work& work, size_t run = 128) {
    if (count == 0)
        return;
    const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                            (count + 2 * run - 1) / (2 * run));
    std::atomic<size_t> next{0};
    const auto take = [&] {
        for (size_t from; (from = next.fetch_add(run)) < count;)
            work(from, std::min(count, from + run));
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(take);
    take();
    for (std::thread& t : helpers)
        t.join();
}

} // namespace common
