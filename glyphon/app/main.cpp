#include "common/Dialogs.h"
#include "common/Platform.h"
#include "common/Services.h"
#include "common/SingleInstance.h"
#include "common/ui/GuiDialogs.h"
#include "glyphon/GlyphonText.h"
#include "glyphon/Separator.h"
#include "glyphon/ui/GlyphonWindow.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const char kUsage[] = "usage: glyphon [--export-text TEXT]\n"
                      "\n"
                      "Without a switch Glyphon opens its window: a few lines of text saved as a JPEG\n"
                      "picture, a separator for a slideshow.\n"
                      "\n"
                      "  --export-text TEXT  make the separator without any window: TEXT laid out as\n"
                      "                      \"Clear Text Box\" and typing would (18pt bold, \"Green\",\n"
                      "                      centred), at most five lines, separated by new lines or\n"
                      "                      by the two characters \\n. Written as the first free\n"
                      "                      separator_NN.jpg in the current folder (the slideshow's\n"
                      "                      pictures when Quorrel runs), its path printed. Exit\n"
                      "                      status 0 when written, 1 when not, 2 on a usage error.\n"
                      "  -h, --help          this text\n";

struct Request {
    bool help = false;
    bool smokeTest = false;
    std::optional<QString> exportText;
    QString error; // a usage error
};

Request readArguments(const QStringList& args) {
    Request r;
    const QString exportSwitch = QStringLiteral("--export-text");
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            r.help = true;
        } else if (a == QLatin1String("--smoke-test")) {
            r.smokeTest = true;
        } else if (a == exportSwitch || a.startsWith(exportSwitch + u'=')) {
            QString text;
            if (a == exportSwitch) {
                if (i + 1 >= args.size()) {
                    r.error = QStringLiteral("--export-text needs the text of the separator");
                    continue;
                }
                text = args[++i];
            } else {
                text = a.mid(exportSwitch.size() + 1);
            }
            // a shell passes "\n" as two characters; a real new line works as well
            text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            if (text.simplified().isEmpty())
                r.error = QStringLiteral("--export-text needs the text of the separator");
            else
                r.exportText = text;
        }
        // anything else is left alone, as it always was
    }
    return r;
}

// Where a start works: the slideshow's pictures when Quorrel waits for a
// separator, else the folder of the last one saved, else the home folder.
QString currentFolder(bool slideshow) {
    const QString home = common::platform::homeFolder();
    const QString lastFile = quorrel::setting(quorrel::Setting::GlyphonFileName);
    QString folder = slideshow            ? quorrel::setting(quorrel::Setting::OpenPathImg)
                     : lastFile.isEmpty() ? home
                                          : QFileInfo(lastFile).absolutePath();
    if (!QFileInfo(folder).isDir())
        folder = home;
    return folder;
}

// `--export-text`: what the window does from "Clear Text Box" to "Export"
// (slideshow) or "Exit" (stand-alone), with the dialogs' first choices and no window.
int exportText(const QString& text, bool slideshow, const QString& folder) {
    quorrel::saveSetting(quorrel::Setting::GlyphonIsRunning, quorrel::boolText(true));
    const QString name =
        glyphon::separatorName([&](const QString& n) { return QFileInfo::exists(QDir(folder).filePath(n)); });
    const QString path = QDir(folder).filePath(name);
    QString error;
    const bool written = glyphon::writeSeparator(text, path, &error);
    if (written)
        quorrel::saveSetting(quorrel::Setting::GlyphonFileName, path);
    // a slideshow takes the separator; on its own, or when nothing was written, it is "Exit"
    const bool handOver = written && slideshow;
    quorrel::saveSetting(quorrel::Setting::GlyphonExit, quorrel::boolText(!handOver));
    quorrel::saveSetting(quorrel::Setting::GlyphonImport, quorrel::boolText(handOver));
    quorrel::saveSetting(quorrel::Setting::GlyphonIsRunning, quorrel::boolText(false));
    if (!written) {
        std::fprintf(stderr, "glyphon: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Read before QApplication takes out what it knows ("-style", "-reverse", ...):
    // a separator's text may be any of those.
    QStringList arguments;
    bool exporting = false;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
        exporting = exporting || (i > 0 && std::strncmp(argv[i], "--export-text", 13) == 0);
    }
    // A script may run the switch where there is no display: no window is shown anyway.
    if (exporting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(" TEXT to JPEG Encoder"));
    // the desktop entry that names this program (its icon on the task bar)
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorrelsuite.Glyphon"));
    const Request request = readArguments(arguments);
    if (request.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!request.error.isEmpty()) {
        std::fprintf(stderr, "glyphon: %s\n%s", qPrintable(request.error), kUsage);
        return 2;
    }
    common::GuiDialogs dialogs;
    common::Services services(&dialogs);
    services.setYield([] { QCoreApplication::processEvents(); });

    // one Glyphon at a time; the running one is left undisturbed
    common::SingleInstance instance(QStringLiteral("glyphon"));
    if (instance.tryClaim() == common::SingleInstance::Claim::HeldByAnother) {
        const QString refusal = QStringLiteral("The \"Text to JPG Encoder\" is already running!");
        if (request.exportText) {
            std::fprintf(stderr, "glyphon: %s\n", qPrintable(refusal));
            return 1;
        }
        services.dialogs().inform(common::MsgIcon::Warning, QStringLiteral(" ERROR"), refusal);
        return 0;
    }

    // a running Quorrel holds its name: then Glyphon makes a separator for it
    const bool slideshow = common::SingleInstance::isRunning(QStringLiteral("quorrel"));
    const QString folder = currentFolder(slideshow);
    if (request.exportText)
        return exportText(*request.exportText, slideshow, folder);

    glyphon::GlyphonWindow window(services, slideshow, folder);
    window.show();
    if (request.smokeTest) {
        std::printf("%s: %s\n", qPrintable(window.windowTitle()), qPrintable(window.signal()->text()));
        std::fflush(stdout);
        window.close();
        return 0;
    }
    return app.exec();
}
