#pragma once
#include "quorrel/editing/ui/ImageWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace quorrel {
class QuorrelState;

// Every open picture window: the viewer and the thumbnail grid.
class PictureWindows : public QObject {
    Q_OBJECT
public:
    explicit PictureWindows(QuorrelState& state, QWidget* mainWindow);
    ~PictureWindows() override;

    // ImgGrid_Clear: closes every picture window, the last opened first.
    void closeAll();
    // Thumbnails_Show: a grid of the selected (or all) entries of a list.
    void showThumbnails(ImageWindow::Source list, bool horizontal, bool all);
    // The single viewer of a double-clicked entry.
    void openViewer(const QString& name, ImageWindow::Source source);
    // A viewer even for a file that is not in the slideshow folder (it then shows no picture).
    ImageWindow* openViewerQuietly(const QString& name,
                                   ImageWindow::Source source = ImageWindow::Source::ImageList);

    QList<ImageWindow*> windows() const;
    // Where a list's pictures are: the folder the image file list shows, or the slideshow's folder.
    QString folderOf(ImageWindow::Source source) const;
    ImageWindow::Source gridList() const { return m_gridList; }
    QWidget* mainWindow() const { return m_mainWindow; }
    // The screen the grid covers, in pixels (tests set their own).
    QRect screenArea() const;

    // The main legend box is emptied and turns grey.
    Q_SIGNAL void mainLegendGreyRequested();
    // The text of the main window's legend box (the "Default" legend).
    std::function<QString()> mainLegendText;
    // "Run Slideshow" of a picture window: the test run of the preview
    std::function<void()> runSlideshow;

private:
    friend class ImageWindow;
    void forget(ImageWindow* w);

    QuorrelState& m_state;
    QWidget* m_mainWindow;
    QList<QPointer<ImageWindow>> m_windows;
    ImageWindow::Source m_gridList = ImageWindow::Source::ImageList;
};

} // namespace quorrel
