/*
 * Opens picture windows, either a grid of thumbnails or a single viewer, and keeps track of them
 * in m_windows. Both start with closeAll(), which deletes the old windows at once, so an
 * ImageWindow pointer obtained earlier must not be used afterwards. The list holds QPointers
 * because a window can also go away by itself. When a grid has no room for all the pictures, the
 * list's selection carries the rest over to the next call.
 */
#include "quorrel/editing/ui/PictureWindows.h"

#include "common/Dialogs.h"
#include "common/ui/Twips.h"
#include "quorrel/editing/ThumbnailGrid.h"
#include "quorrel/editing/ui/LegendPreviewWindow.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/QuorrelState.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace quorrel {

PictureWindows::PictureWindows(QuorrelState& state, QWidget* mainWindow)
    : QObject(mainWindow), m_state(state), m_mainWindow(mainWindow) {
    connect(&state, &QuorrelState::pictureWindowsCloseRequested, this, &PictureWindows::closeAll);
}

// Each picture window was handed a reference to this object, so the windows have to go first.
PictureWindows::~PictureWindows() {
    closeAll();
}

QList<ImageWindow*> PictureWindows::windows() const {
    QList<ImageWindow*> out;
    for (const auto& w : m_windows)
        if (w && w->isVisible()) // a closed window waits for deletion until the event loop runs
            out << w;
    return out;
}

void PictureWindows::forget(ImageWindow* w) {
    m_windows.removeAll(w);
}

QString PictureWindows::folderOf(ImageWindow::Source source) const {
    // a picture of the image file list can be looked at before any slideshow is open
    if (source == ImageWindow::Source::ImageList && !m_state.FileListFolder.isEmpty())
        return m_state.FileListFolder + u'/';
    // openViewer() puts the file name straight after this, so ss.Path has to end in a slash, as
    // the result above does.
    return m_state.ss.Path;
}

void PictureWindows::closeAll() {
    // Works on a copy, since a window that calls forget() while it is being deleted changes
    // m_windows.
    const QList<QPointer<ImageWindow>> open = m_windows;
    for (int i = int(open.size()) - 1; i >= 0; --i)
        if (open[i])
            delete open[i].data(); // now, not later: the next grid must not meet the old one
    m_windows.clear();
}

QRect PictureWindows::screenArea() const {
    if (const QRect given = m_state.services().screenArea(); given.isValid())
        return given;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 1024, 768);
}

void PictureWindows::showThumbnails(ImageWindow::Source source, bool horizontal, bool all) {
    closeAll();
    common::SelectableList& list =
        source == ImageWindow::Source::JavaList ? m_state.javaFiles : m_state.imageFiles;
    common::SelectableList& other =
        source == ImageWindow::Source::JavaList ? m_state.imageFiles : m_state.javaFiles;
    const QRect screen = screenArea();
    // The layout works in twips, 15 to a pixel: 1024 x 768 pixels go in as 15360 x 11520. The
    // number of cells is the plan's limit, which keeps cells[n] below in range.
    const QList<GridCell> cells = ImgGrid_Layout(screen.width() * 15, screen.height() * 15, horizontal);
    const ThumbnailPlan plan = Thumbnails_Plan(list, all, int(cells.size()));
    if (plan.shown.isEmpty()) {
        m_state.services().dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" SELECT FILES ?"),
            QStringLiteral("You have not selected any files for the thumbnail display!     "));
        return;
    }
    // Done only once there is something to show; the return above leaves both selections as they
    // were.
    other.setAllSelected(false);
    for (int n = 0; n < plan.shown.size(); ++n) {
        const GridCell& cell = cells[n];
        auto* w = new ImageWindow(m_state, *this, m_mainWindow);
        m_windows.append(w);
        // Cells are measured from the screen's own corner, so its left and top are added for a
        // screen that does not start at 0,0.
        w->openThumbnail(list.at(plan.shown[n]),
                         QRect(screen.left() + common::tw(cell.left), screen.top() + common::tw(cell.top),
                               common::tw(kThumbWidthTwips), common::tw(kThumbHeightTwips)),
                         source);
        // Events handled here can close a window opened a moment ago, hence the null test when the
        // grid is raised.
        m_state.services().letEventsRun(); // the grid builds up visibly
    }
    if (!plan.notShown.isEmpty()) {
        // What did not fit becomes the new selection, so the same button goes on from there: with
        // 12 of 30 shown, the other 18 end up selected.
        m_state.imageFiles.setAllSelected(false);
        m_state.javaFiles.setAllSelected(false);
        const bool java = source == ImageWindow::Source::JavaList;
        m_state.services().dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" Thunbnail Overflow !"),
            QStringLiteral(
                "The selected number of images is too large. The maximum number thumbnails per screen is %1"
                "\r\n\r\nThumbnails for %2")
                    .arg(plan.shown.size())
                    .arg(plan.notShown.size()) +
                (java ? QStringLiteral(" images in the Javascript File List were not displayed")
                      : QStringLiteral(" images in the Image File List were not displayed")) +
                QStringLiteral("\r\n\r\n") +
                (java ? QStringLiteral(
                            "Click 'Thumbnails Java' again to show the rest of the thumbnails for images "
                            "in the Javascript File List: ")
                      : QStringLiteral(
                            "Click 'Thumbnails Files' again to show the rest of the thumbnails for images "
                            "in the Image File List: ")));
        for (int i : plan.notShown)
            list.setSelectedQuietly(i, true);
        list.announceSelection();
    }
    // the grid stays in front: the main window raised over it would hide the thumbnails
    // that lie under it, and they are what the user asked to see
    for (const auto& w : m_windows)
        if (w)
            w->raise();
    // Set last, so a call that showed nothing leaves the former value.
    m_gridList = source;
}

void PictureWindows::openViewer(const QString& name, ImageWindow::Source source) {
    closeAll();
    // Compared in upper case and on the last suffix only: photo.Jpg passes, photo.jpeg does not.
    const QString ext = QFileInfo(name).suffix().toUpper();
    const bool picture = ext == QLatin1String("JPG") || ext == QLatin1String("GIF") ||
                         ext == QLatin1String("BMP") || ext == QLatin1String("PNG");
    if (!picture || !QFileInfo(folderOf(source) + name).isFile()) {
        m_state.services().dialogs().inform(common::MsgIcon::Information, QStringLiteral(" INVALID FORMAT"),
                                            QStringLiteral("Invalid Image format"));
        return;
    }
    openViewerQuietly(name, source);
}

} // namespace quorrel

namespace quorrel {
// Checks neither type nor existence. Coming from openViewer(), closeAll() finds nothing left to
// close; a direct call needs it. The pointer returned is good only until the next closeAll().
ImageWindow* PictureWindows::openViewerQuietly(const QString& name, ImageWindow::Source source) {
    closeAll();
    auto* w = new ImageWindow(m_state, *this, m_mainWindow);
    m_windows.append(w);
    w->openViewer(name, source);
    return w;
}
} // namespace quorrel
