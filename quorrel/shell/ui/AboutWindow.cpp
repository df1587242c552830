/*
 * Shows the About window: a column of labels over a painted gradient, sized once in the
 * constructor to fit its text. The labels let mouse clicks through to the window, where any press
 * closes it, as do Escape and both Enter keys.
 */
#include "quorrel/shell/ui/AboutWindow.h"

#include "common/ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace quorrel {

// Static, so the text can be had without creating a window.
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

// Qt::Dialog makes this a window of its own even when it has a parent; without the flag it would
// be drawn inside the parent.
AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral(" About Quorrel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("Slideshow Editor"));
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    title->setFont(f);
    // QUORREL_VERSION has to be defined as a string literal, since QStringLiteral does not take a
    // variable or a bare number.
    auto* version = new QLabel(QStringLiteral("Version:  ") + QStringLiteral(QUORREL_VERSION));
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* notice = new QLabel(QStringLiteral("Copyright \u00A9 the Quorrel developers"));
    auto* info = new QLabel(openInfoText());
    info->setObjectName(QStringLiteral("lblOpenInfo"));
    info->setWordWrap(true);
    notice->setWordWrap(true);
    for (QLabel* l : {title, version, notice, info}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the window, which closes
        layout->addWidget(l);
        if (l == notice)
            layout->addSpacing(8);
    }
    layout->addStretch(1);

    // a fixed window, as high as its text needs at its width: a larger font
    // makes it higher, never cuts the last line off
    // a larger font widens it too, so that the lines keep their length
    const int width =
        std::max({common::tw(4755), fontMetrics().averageCharWidth() * 44, layout->minimumSize().width()});
    // The height is worked out only after the width, because the wrapped labels need more lines in
    // a narrower window. totalHeightForWidth includes margins and spacing, and the minimum of 4695
    // twips applies when the text needs less.
    setFixedSize(width, qMax(common::tw(4695), layout->totalHeightForWidth(width)));
}

// The gradient is laid over the current rect from corner to corner, white at the top left and pale
// blue at the bottom right.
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

// Keys that do not close the window go on to QWidget, so that its usual handling of them is kept.
void AboutWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        close();
    else
        QWidget::keyPressEvent(event);
}

} // namespace quorrel
