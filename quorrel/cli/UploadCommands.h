#pragma once
#include "quorrel/cli/SlideshowCommands.h"

#include <functional>
#include <optional>

namespace quorrel::cli {

// Reads one line of standard input (a secret is read without echo on a
// terminal, after the prompt); nothing at the end of the input.
using LineReader = std::function<std::optional<QString>(const QString& prompt, bool secret)>;

// Sends the slideshow in `folder` to its web site with the upload of the
// program. Reads the upload password, then the FTP password. Deletes nothing
// on the server unless `deleteObsolete`. Exit 0 only when every transfer went.
Outcome uploadSlideshow(common::Services& services, const QString& folder, bool deleteObsolete,
                        double pauseSeconds, const LineReader& readLine,
                        const std::function<void(QString)>& progress);
// Chooses or changes the upload password: the present one first when one is
// set, then the new one twice.
Outcome setUploadPasswordCommand(const LineReader& readLine);

// The standard input reader of the program.
std::optional<QString> readStandardInputLine(const QString& prompt, bool secret);

} // namespace quorrel::cli
