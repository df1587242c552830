#pragma once
#include "common/Services.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quorrel::cli {

// What a command prints and how it ends.
struct Outcome {
    int exitCode = 0;
    QString out; // standard output
    QString err; // standard error
};

// Exit statuses of the commands.
enum Exit : int {
    Clean = 0,      // done; for check: no problem found
    Problems = 1,   // check found problems; save could not write
    Unreadable = 2, // no slideshow could be read, or the command line is wrong
};

// The slideshow as JSON: title, columns, interval, protected, entries (name,
// legend, included), unused pictures and what an open would have told.
Outcome showSlideshow(common::Services& services, const QString& folder);
// The problems an open would meet or mend; changes nothing.
Outcome checkSlideshow(common::Services& services, const QString& folder);
// Opens, rebuilds the legend block and saves, as Save in the program does,
// without questions. The style files are replaced only with `repair` (the old
// ones kept as _old). When anything cannot be written no file changes.
Outcome saveSlideshow(common::Services& services, const QString& folder, bool repair);

// The command line without the program's name; `readLine` gives the lines of
// standard input (the passwords), `progress` tells what an upload does.
Outcome run(common::Services& services, const QStringList& arguments,
            const std::function<std::optional<QString>(const QString& prompt, bool secret)>& readLine = {},
            const std::function<void(QString)>& progress = {});
QString usage();

} // namespace quorrel::cli
