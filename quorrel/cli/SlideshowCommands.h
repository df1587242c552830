#pragma once
#include "common/Services.h"

#include <QString>
#include <QStringList>
#include <chrono>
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
// `progress` hears how far the making of the page's pictures is, as
// pictureProgressLines writes it.
Outcome saveSlideshow(common::Services& services, const QString& folder, bool repair,
                      const std::function<void(QString)>& progress = {},
                      std::chrono::milliseconds quiet = std::chrono::seconds(1));

// Counts of long work as lines for standard error ("Making page pictures:
// 120 of 500"): nothing in the first `quiet` after it is made, so that short
// work says nothing; then a line a second and the last count, or, on a
// terminal, a bar on one line kept up to date (each such line begins with a
// carriage return). `clock` tells the time (the steady clock when empty).
std::function<void(int done, int total)>
pictureProgressLines(const std::function<void(QString)>& out, bool terminal, std::chrono::milliseconds quiet,
                     std::function<std::chrono::steady_clock::time_point()> clock = {});

// The command line without the program's name; `readLine` gives the lines of
// standard input (the passwords), `progress` tells what an upload does.
Outcome run(common::Services& services, const QStringList& arguments,
            const std::function<std::optional<QString>(const QString& prompt, bool secret)>& readLine = {},
            const std::function<void(QString)>& progress = {});
QString usage();

} // namespace quorrel::cli
