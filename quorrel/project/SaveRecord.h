#pragma once
#include "common/Services.h"

#include <QString>

#include <optional>

namespace quorrel {

// What the last save of a slideshow by the command found, kept in the user's
// cache folder: the report it gave, and a snapshot of every folder and file
// that save read (the slideshow folder, its layout and page folders, the
// templates, the settings, the program itself). A save that wrote nothing,
// run again on the same files in the same locale and time zone, would write
// nothing again and give the same report; so the next save that finds the
// snapshot holding gives that report at once. Anything changed, or any
// doubt (another key, a damaged or missing record, a file system whose
// times cannot be trusted), and the save runs in full.
//
// `key` names what else the report depends on (the folder as given, the
// options). A record is kept only when nothing in it changed at or after
// `changedBefore` (ns since 1970): the command passes a moment well before it
// started, so that whatever the save wrote, and whatever was written while
// it read, keeps the record from being made.
std::optional<QString> recordedSave(const common::Services& services, const QString& folder,
                                    const QString& key);
void recordSave(const common::Services& services, const QString& folder, const QString& key,
                const QString& report, qint64 changedBefore);

// Where the record of the slideshow in `folder` is kept.
QString saveRecordPath(const QString& folder);

} // namespace quorrel
