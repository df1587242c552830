/*
 * Runs the one installed function on request, and does nothing while none has been set.
 */
#include "common/Yield.h"

namespace common {
namespace {
std::function<void()>& yieldFunction() {
    static std::function<void()> fn;
    return fn;
}
} // namespace

void letEventsRun() {
    if (auto& fn = yieldFunction())
        fn();
}

void setYieldFunction(std::function<void()> fn) { yieldFunction() = std::move(fn); }

} // namespace common
