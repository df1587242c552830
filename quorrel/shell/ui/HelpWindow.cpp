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

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmWeb"));
    setWindowTitle(QStringLiteral(" Quorrel Help"));
    m_browser->setObjectName(QStringLiteral("WebBrowser"));
    m_browser->setOpenExternalLinks(true);
    QRect screen(0, 0, 1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    setGeometry(screen.left() + tw(120), screen.top() + tw(120), screen.width() - tw(1000),
                screen.height() - tw(1000));
    m_browser->setGeometry(tw(60), tw(60), screen.width() - tw(1240), screen.height() - tw(1540));
}

QString HelpWindow::manualPath() {
    return common::platform::programFolder() + QStringLiteral("/manual/manual_22-07-12.htm");
}

bool HelpWindow::showManual() {
    const QString path = manualPath();
    if (!QFileInfo(path).isFile()) {
        common::dialogs().inform(common::MsgIcon::Error, QStringLiteral(" ERROR !"),
                                 QStringLiteral("The user manual cannot be found:     \n\n") + path);
        return false;
    }
    m_browser->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    return true;
}

void HelpWindow::resizeEvent(QResizeEvent*) {
    m_browser->setGeometry(tw(60), tw(60), width() - tw(240), height() - tw(540));
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace quorrel
