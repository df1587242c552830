#include "quorrel/shell/ui/AboutWindow.h"

#include "common/ui/Twips.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace quorrel {

QString AboutWindow::openInfoText() {
    return QStringLiteral("The slideshow editor is included in the QUORREL to facilitate building slideshows "
                          "for webpages using the JavaScript JaS") +
           QStringLiteral("\n\n") +
           QStringLiteral("Please note that the web hotel hosting your website must support php 5.0 to run "
                          "slideshows created with the slideshow editor") +
           QStringLiteral("\n\n") +
           QStringLiteral(
               "The various options available when the Batch Mode On is selected are designed to batch "
               "edit file names by various criteria. Be warned that these functions should be used with "
               "care!") +
           QStringLiteral("\n\n") +
           QStringLiteral(
               "You are seriously adviced not to use these functions unless you know exactly what you "
               "are doing!");
}

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral(" About Quorrel"));
    setFixedSize(common::tw(4755), common::tw(4695));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    auto* title = new QLabel(QStringLiteral("Slideshow Editor"));
    QFont f = title->font();
    f.setPointSize(14);
    f.setBold(true);
    title->setFont(f);
    auto* version = new QLabel(QStringLiteral("Version:  ") + QStringLiteral(QUORREL_VERSION));
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* notice = new QLabel(QStringLiteral("Copyright \u00A9 the Quorrel developers"));
    auto* info = new QLabel(openInfoText());
    info->setObjectName(QStringLiteral("lblOpenInfo"));
    info->setWordWrap(true);
    for (QLabel* l : {title, version, notice, info}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the window, which closes
        layout->addWidget(l);
    }
    layout->addStretch(1);
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(1, QColor(0xCF, 0xE2, 0xF9));
    p.fillRect(rect(), g);
}

void AboutWindow::mousePressEvent(QMouseEvent*) {
    close();
}

} // namespace quorrel
