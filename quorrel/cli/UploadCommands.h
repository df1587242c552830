#pragma once
#include "quorrel/cli/SlideshowCommands.h"

#include <functional>
#include <optional>

namespace quorrel::cli {

// Reads one line of standard input (a secret is read without echo on a
// terminal, after the prompt); nothing at the end of the input.
using LineReader = std::function<std::optional<QString>(const QString& prompt, bool secret)>;

struct UploadOptions {
    bool deleteObsolete = false; // remove what the slideshow no longer uses
    double pauseSeconds = 0;     // after each status text
    bool dryRun = false;         // tell what would be sent and deleted, change nothing
    QString acceptHostKey;       // "SHA256:..." of an SSH host key known_hosts lacks, to accept
    int connections = 0;         // 0: the setting
};

// Sends the slideshow in `folder` to its web site with the upload of the
// program. Reads the upload password, then the site's password (an empty
// line when a key logs in). Deletes nothing on the server unless asked.
// Exit 0 only when every file is on the server as it is here.
Outcome uploadSlideshow(common::Services& services, const QString& folder, const UploadOptions& options,
                        const LineReader& readLine, const std::function<void(QString)>& progress);
// Chooses or changes the upload password: the present one first when one is
// set, then the new one twice.
Outcome setUploadPasswordCommand(const LineReader& readLine);

// The standard input reader of the program.
std::optional<QString> readStandardInputLine(const QString& prompt, bool secret);

} // namespace quorrel::cli
