#pragma once
#include "common/Platform.h"

#include <QString>

namespace quorrel {
// The template folder "css" beside the program.
inline QString templateFolder() { return common::platform::programFolder() + QStringLiteral("/css"); }
inline QString templatePath(const QString& name) { return templateFolder() + QLatin1Char('/') + name; }
} // namespace quorrel
