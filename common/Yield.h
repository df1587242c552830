#pragma once
#include <functional>

namespace common {

// "Let pending events run": the program installs QCoreApplication::processEvents,
// logic tests leave the default, which does nothing.
void letEventsRun();
void setYieldFunction(std::function<void()> fn);

} // namespace common
