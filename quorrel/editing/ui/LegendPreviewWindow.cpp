/*
 * Writes a legend as a small HTML page to a scratch file and shows it in a text browser.
 * showLegend() drives it: it builds the page with previewHtml(), saves it, loads it and raises the
 * window. Closing deletes the window, so a pointer to it must not be used after that.
 */
#include "quorrel/editing/ui/LegendPreviewWindow.h"

#include "common/Platform.h"
#include "common/TextFile.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlacement.h"
#include "quorrel/project/Templates.h"

#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>

namespace quorrel {

LegendPreviewWindow::LegendPreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmWebLegend"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(common::tw(6315), common::tw(2940));
    m_browser->setGeometry(common::tw(60), common::tw(60), common::tw(6075), common::tw(2400));
}

void LegendPreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The legend goes in as markup, so its tags and character references take effect. arg() works on
// the font size piece alone, before the texts are joined, so a "%1" inside a legend stays as it
// is.
QString LegendPreviewWindow::previewHtml(const QString& fileName, const QString& storedLegend,
                                         const QDateTime& date, int fileInfoFontSize) {
    return QStringLiteral("<HTML><HEAD></HEAD><BODY>\r\n"
                          "<font style=\"font-family:Verdana;font-size: 11px;\">\r\n") +
           storedLegend + QStringLiteral("<br><font style='font-size:%1px'>").arg(fileInfoFontSize) +
           QStringLiteral("<i>FileInfo: </i><b>") + fileName.toUpper() + QStringLiteral("</b><i>, ") +
           date.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
           QStringLiteral("</i></font>\r\n</BODY></HTML>");
}

bool LegendPreviewWindow::showLegend(const QString& fileName, const QString& storedLegend,
                                     const QDateTime& date, int fileInfoFontSize) {
    // the scratch folder, not the root of a drive
    QDir().mkpath(scratchFolder());
    m_file = scratchFolder() + QStringLiteral("/_legend_preview.htm");
    // A failed write returns before the title and browser are touched, so an open window keeps its
    // former page.
    if (!common::writeTextFile(m_file, previewHtml(fileName, storedLegend, date, fileInfoFontSize)))
        return false;
    setWindowTitle(QStringLiteral(" Legend for:  ") + fileName);
    // The path is the same each time, and QTextBrowser does not reload a source it already shows;
    // going through an empty URL makes it read the new file.
    m_browser->setSource(QUrl());
    m_browser->setSource(QUrl::fromLocalFile(m_file));
    show();
    raise();
    return true;
}

void LegendPreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_placed) { // where it first opens; the user may move it afterwards
        m_placed = true;
        common::centreWindow(this, parentWidget() ? parentWidget()->window() : nullptr);
    }
}

} // namespace quorrel
