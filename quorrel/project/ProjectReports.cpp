/*
 * Wraps the shared file writers so that the reason of a failure travels with the path, and turns
 * collected failures into one message for the user.
 */
#include "quorrel/project/ProjectReports.h"

#include "common/FileUtils.h"
#include "common/TextFile.h"

namespace quorrel {

WriteResult writeText(const QString& path, const QString& text) {
    QString error;
    if (!common::writeTextFile(path, text, &error))
        return WriteResult::failed(path, error);
    return {path, {}};
}

WriteResult copyReplacing(const QString& from, const QString& to) {
    QString error;
    // A failure is booked on the target, even when the source was the trouble.
    if (!common::File_CopyReplacing(from, to, &error))
        return WriteResult::failed(to, error);
    return {to, {}};
}

common::ReportMessage failedWritesMessage(const FailedWrites& failed) {
    QString text = QStringLiteral("These files could not be written:\n\n");
    // Each file takes two lines, its path and, indented deeper, the reason.
    for (const WriteResult& w : failed.writes)
        text += QStringLiteral("   ") + w.path + QStringLiteral("\n      ") + w.error + u'\n';
    text += QStringLiteral("\nNothing else was changed. Your edits are kept in the program.");
    return {common::MsgIcon::Error, QStringLiteral(" FILE NOT WRITTEN !"), text};
}

} // namespace quorrel
