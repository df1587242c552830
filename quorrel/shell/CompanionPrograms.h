#pragma once
#include "common/Report.h"

#include <QString>
#include <QStringList>

namespace common {
class Services;
}

namespace quorrel {

// The companion programs live beside quorrel.
inline const QString kVarnelProgram = QStringLiteral("varnel");
inline const QString kGlyphonProgram = QStringLiteral("glyphon");

QString companionPath(const common::Services& services, const QString& program);
// Starts the program from the program folder without waiting for it; false
// when it is not there or does not start.
bool startCompanion(const common::Services& services, const QString& program,
                    const QStringList& arguments = {}, qint64* pid = nullptr);
// " ERROR !": the program could not be started, and where it was expected.
common::ReportMessage companionNotStartedMessage(const common::Services& services, const QString& program);

} // namespace quorrel
