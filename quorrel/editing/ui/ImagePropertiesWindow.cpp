/*
 * Fills a four-column table with the picture rows found under the slideshow path and turns a click
 * on a row into a viewer for that picture. The constructor reads everything, so the rows are a
 * snapshot that does not follow later changes on disk. A click hands the name column to
 * PictureWindows, then recolours the viewer's name label by whether the shared Java file list
 * holds that name at that moment. The window deletes itself when closed.
 */
#include "quorrel/editing/ui/ImagePropertiesWindow.h"

#include "common/Palette.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlacement.h"
#include "quorrel/editing/ui/PathLabel.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/imageinfo/ImageFolder.h"
#include "quorrel/project/QuorrelState.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorrel {

ImagePropertiesWindow::ImagePropertiesWindow(QuorrelState& state, PictureWindows& pictures, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_pictures(pictures), m_folder(new PathLabel), m_grid(new QTreeWidget) {
    setObjectName(QStringLiteral("frmImageInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Image Properties"));
    setStyleSheet(QStringLiteral("QWidget#frmImageInfo { background: %1; }")
                      .arg(common::palette::css(common::palette::GreyLightG)));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(9);
    setFont(tahoma);
    auto* layout = new QVBoxLayout(this);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(9);
    courier.setBold(true);
    m_folder->setObjectName(QStringLiteral("lblFolder"));
    m_folder->setFont(courier);
    m_folder->setStyleSheet(
        QStringLiteral("color: %1;").arg(common::palette::css(common::palette::BlueDarkG)));
    m_folder->setText(state.ss.Path);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setRootIsDecorated(false);
    m_grid->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Width"), QStringLiteral("Height")});
    // Starting widths in twips. The closing loop can widen a column to fit its contents but not
    // narrow it, as it takes the larger of the two widths.
    const int widths[4] = {4140, 1200, 800, 800};
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnWidth(c, common::tw(widths[c]));
    layout->addWidget(m_folder);
    layout->addWidget(m_grid);
    resize(common::tw(4140 + 1200 + 800 + 800 + 600), common::tw(6000));

    // Trailing slashes are dropped for the scan, but a lone slash stays because the loop stops at
    // length 1: "/pics//" becomes "/pics" and "/" remains "/".
    QString start = state.ss.Path;
    while (start.size() > 1 && start.endsWith(u'/'))
        start.chop(1);
    for (const QStringList& row : ImageFolder_Rows(start))
        new QTreeWidgetItem(m_grid, row);
    connect(m_grid, &QTreeWidget::itemClicked, this, &ImagePropertiesWindow::rowClicked);
    // names and numbers shown whole
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnWidth(c,
                               std::max(m_grid->columnWidth(c),
                                        static_cast<const QAbstractItemView*>(m_grid)->sizeHintForColumn(c)));
}

void ImagePropertiesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ImagePropertiesWindow::rowClicked(QTreeWidgetItem* row) {
    if (!row)
        return;
    // One trailing space is taken off before the name is looked up, so "a.jpg " is searched as
    // "a.jpg". A name that ends up empty opens nothing.
    QString name = row->text(0);
    if (name.endsWith(u' '))
        name.chop(1);
    if (name.isEmpty())
        return;
    const bool inSlideshow = m_state.javaFiles.texts().contains(name);
    ImageWindow* w = m_pictures.openViewerQuietly(name);
    if (!w)
        return;
    // Set after the viewer has opened, because ImageWindow::openViewer chooses a label colour and
    // tooltip of its own and would overwrite these.
    w->setNameColour(inSlideshow ? common::palette::css(common::palette::AnalysedGreen)
                                 : common::palette::css(common::palette::RepairedRed),
                     inSlideshow ? QString()
                                 : QStringLiteral(" Left-Click the image to include it in the slideshow "));
}

void ImagePropertiesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and shown, hence the flag.
    if (!m_placed) { // where it first opens; the user may move it afterwards
        m_placed = true;
        common::centreWindow(this, parentWidget() ? parentWidget()->window() : nullptr);
    }
}

} // namespace quorrel
