#pragma once
#include "quorrel/editing/ui/LegendPreviewWindow.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QTextEdit;

namespace quorrel {
class QuorrelState;
class PictureWindows;

// A picture window " Selected Image" (frmImg): the single viewer, a thumbnail
// of the grid, or a thumbnail enlarged in place to edit its legend.
class ImageWindow : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Viewer, Thumbnail, Enlarged };
    enum class Source { ImageList, JavaList };

    ImageWindow(QuorrelState& state, PictureWindows& owner, QWidget* parent = nullptr);
    ~ImageWindow() override;

    void openViewer(const QString& name, Source source);
    void openThumbnail(const QString& name, const QRect& cellRect, Source source);

    QString fileName() const { return m_name; }
    Mode mode() const { return m_mode; }
    bool inSlideshow() const { return m_included; }
    QLabel* picture() const { return m_picture; }
    QTextEdit* legendBox() const { return m_legend; }
    QPushButton* button(int index) const { return m_buttons[size_t(index)]; }
    LegendPreviewWindow* preview() const { return m_preview; }

    // the name label's colour and the picture's tooltip (the image information window sets its own)
    void setNameColour(const QString& colour, const QString& tooltip);

    // the picture's mouse handling, public so that tests drive it as a user does
    void pictureReleased(Qt::KeyboardModifiers modifiers);
    void pictureClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void loadPicture(const QSize& size);
    void setNameLabel(const QString& text, const QString& colour);
    // the name label on the picture's lower edge: large on the viewer, a strip on a thumbnail
    void placeNameLabel(bool large);
    void enlarge();
    void shrink();
    void showLegendControls(bool on);
    void updatePixelLength(int redAbove);
    void buttonClicked(int index);
    void acceptAndClose();
    void viewAsHtml();
    void removeImage();

    QuorrelState& m_state;
    PictureWindows& m_owner;
    Mode m_mode = Mode::Viewer;
    Source m_source = Source::ImageList;
    QString m_name;
    QRect m_cellRect;
    bool m_included = false;
    bool m_legendEdited = false;

    QLabel* m_picture = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_fontLabel = nullptr;
    QLabel* m_lengthCaption = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLabel* m_removedInfo = nullptr;
    QTextEdit* m_legend = nullptr;
    std::array<QPushButton*, 13> m_buttons{};
    QPointer<LegendPreviewWindow> m_preview;
};

} // namespace quorrel
