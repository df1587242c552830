/*
 * Shows a local HTML page in a window of its own, or a notice naming the path when there is no
 * such file. showHelp() hands the fixed manual path to showPage(), which fills the browser first
 * and then sizes, shows and raises the window, so a repeated call also brings an open window back
 * to the front.
 */
#include "varnel/ui/HelpWindow.h"

#include "common/Platform.h"
#include "common/ui/Twips.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace varnel {

// Qt::Window keeps this a separate top-level window even with a parent; the parent still owns it
// and tells fitToScreen() which screen to use.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("WebBrowser"));
    m_browser->setObjectName(QStringLiteral("WebBrowser"));
    m_browser->setOpenExternalLinks(true); // http(s) and mail links go to the desktop
    auto* layout = new QVBoxLayout(this);
    // the browser keeps a narrow border inside the window as it is resized
    const int margin = common::tw(120);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_browser);
}

QString HelpWindow::helpPagePath() {
    return common::platform::dataFolder(QCoreApplication::applicationDirPath()) +
           QStringLiteral("/manual/varnel_help.htm");
}

void HelpWindow::showHelp() {
    showPage(helpPagePath());
}

void HelpWindow::showPage(const QString& path) {
    // isFile() is false for a folder as well as for a missing path, so both lead to the notice.
    if (QFileInfo(path).isFile()) {
        m_browser->setSource(QUrl::fromLocalFile(path));
    } else {
        // The path is escaped because it goes into HTML: a folder named "A&B" must appear as typed
        // and not be read as markup.
        m_browser->setHtml(QStringLiteral("<h2>The help page cannot be found</h2>"
                                          "<p>Varnel looks for it at:</p><p><code>%1</code></p>"
                                          "<p>It is installed with the program; installing Varnel again "
                                          "puts it back.</p>")
                               .arg(path.toHtmlEscaped()));
    }
    fitToScreen();
    show();
    raise();
    activateWindow();
}

void HelpWindow::fitToScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the window keeps the size and position it has.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // nearly the whole screen, near its top left corner; never less than half of it
    setMinimumSize(area.width() / 2, area.height() / 2);
    // The minimum set above also bounds this call: where the screen is so small that the
    // subtraction falls below half of it, the window stays at half.
    resize(area.width() - common::tw(1000), area.height() - common::tw(1000));
    move(area.topLeft() + QPoint(common::tw(120), common::tw(120)));
}

// Escape closes the window; other keys go on to QWidget.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

} // namespace varnel
