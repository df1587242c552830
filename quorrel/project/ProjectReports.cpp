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
    if (!common::File_CopyReplacing(from, to, &error))
        return WriteResult::failed(to, error);
    return {to, {}};
}

} // namespace quorrel
