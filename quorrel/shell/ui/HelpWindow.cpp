#include "quorrel/shell/ui/HelpWindow.h"

#include "common/Dialogs.h"
#include "common/Platform.h"
#include "common/ui/Twips.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace quorrel {

HelpWindow::HelpWindow(common::Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmWeb"));
    setWindowTitle(QStringLiteral(" Quorrel Help"));
    m_browser->setObjectName(QStringLiteral("WebBrowser"));
    m_browser->setOpenExternalLinks(true);
    QRect screen(0, 0, 1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    setGeometry(screen.left() + common::tw(120), screen.top() + common::tw(120),
                screen.width() - common::tw(1000), screen.height() - common::tw(1000));
    m_browser->setGeometry(common::tw(60), common::tw(60), screen.width() - common::tw(1240),
                           screen.height() - common::tw(1540));
}

QString HelpWindow::manualPath(const common::Services& services) {
    return services.programFolder() + QStringLiteral("/manual/manual_22-07-12.htm");
}

bool HelpWindow::showManual() {
    const QString path = manualPath(m_services);
    if (!QFileInfo(path).isFile()) {
        m_services.dialogs().inform(common::MsgIcon::Error, QStringLiteral(" ERROR !"),
                                    QStringLiteral("The user manual cannot be found:     \n\n") + path);
        return false;
    }
    m_browser->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    return true;
}

void HelpWindow::resizeEvent(QResizeEvent*) {
    m_browser->setGeometry(common::tw(60), common::tw(60), width() - common::tw(240),
                           height() - common::tw(540));
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace quorrel
