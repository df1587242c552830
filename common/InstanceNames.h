#pragma once
#include <QString>
#include <unistd.h>

namespace common {

// Local socket a running Quorrel holds, so that Glyphon can tell it is there.
inline QString quorrelPresenceName() {
    return QStringLiteral("quorrel-presence-%1").arg(::getuid());
}

} // namespace common
