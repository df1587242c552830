#pragma once
#include <QString>

namespace quorrel {

// The plain settings file to edit: "ftp_data.txt" in `folder`, begun (mode
// 0600) with a note on its format and an example entry when there is none
// yet. Its path, or empty with `error` set.
QString FtpData_PlainFileForEditing(const QString& folder, QString* error);

} // namespace quorrel
