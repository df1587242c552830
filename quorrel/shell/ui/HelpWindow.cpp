/*
 * Shows the HTML user manual in a window of its own. The constructor sets up the browser and the
 * window's size, and showManual loads the page and brings the window up. Escape goes through
 * close, so it ends in closeEvent and the closed signal just as the window's own close button
 * does.
 */
#include "quorrel/shell/ui/HelpWindow.h"

#include "common/Dialogs.h"
#include "common/Platform.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlacement.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quorrel {

HelpWindow::HelpWindow(common::Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmWeb"));
    setWindowTitle(QStringLiteral(" Quorrel Help"));
    m_browser->setObjectName(QStringLiteral("WebBrowser"));
    // Web links in the manual open in the system's browser instead of replacing the page here.
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    const int margin = common::tw(60);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_browser);
    // nearly the whole screen, centred on it
    QRect screen(0, 0, 1024, 768);
    // The fixed size above serves only when there is no primary screen.
    if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    resize(screen.width() - common::tw(1000), screen.height() - common::tw(1000));
    // Centred after the resize, because the position depends on the final size.
    common::centreWindow(this);
}

QString HelpWindow::manualPath(const common::Services& services) {
    return services.dataFolder() + QStringLiteral("/manual/manual_22-07-12.htm");
}

bool HelpWindow::showManual() {
    const QString path = manualPath(m_services);
    // Checked on every call, before the browser is touched, so a missing manual leaves the window
    // as it was.
    if (!QFileInfo(path).isFile()) {
        m_services.dialogs().inform(common::MsgIcon::Error, QStringLiteral(" ERROR !"),
                                    QStringLiteral("The user manual cannot be found:     \n\n") + path);
        return false;
    }
    m_browser->setSource(QUrl::fromLocalFile(path));
    show();
    // Brings the window to the front when it is already open behind others.
    raise();
    return true;
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace quorrel
