#pragma once
#include "common/Services.h"

#include <QString>
#include <functional>

namespace quorrel {
class QuorrelState;
class LocalServer;

// The address of the preview copy below the document root:
// http://<server>/<path below the root>/_tmp_url.php
QString previewAddress(const QString& slideshowFolder, const QString& documentRoot, const QString& server);

// Slideshow_TestRun: writes the page copy _tmp_url.php, copies the background
// picture, makes sure the local server runs and opens the address in the
// browser. Returns the address opened (empty when the preview stopped).
// Opens the address in the browser; when none could be started, says so and
// gives the address to open by hand. True when a browser was started.
bool openAddressOrSay(const common::Services& services, const QString& address);
QString Slideshow_TestRun(QuorrelState& state, LocalServer& server, bool useGivenGradient,
                          const QString& gradientFile);

} // namespace quorrel
