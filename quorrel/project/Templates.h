#pragma once
#include "common/Platform.h"
#include "common/Services.h"

#include <QString>

namespace quorrel {
// The template folder "css" of the shipped files.
inline QString templateFolder(const common::Services& services) {
    return services.dataFolder() + QStringLiteral("/css");
}
inline QString templatePath(const common::Services& services, const QString& name) {
    return templateFolder(services) + QLatin1Char('/') + name;
}

// Quorrel's folders below the user's cache folder.
inline QString cacheFolder() {
    return common::platform::cacheFolder(QStringLiteral("quorrel"));
}
inline QString scratchFolder() {
    return cacheFolder() + QStringLiteral("/$QRLdata$");
}
inline QString debugFolder() {
    return cacheFolder() + QStringLiteral("/_{Debug_Quorrel}");
}
} // namespace quorrel
