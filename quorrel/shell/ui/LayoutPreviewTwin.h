#pragma once
#include "quorrel/editing/ui/LayoutEditorWindow.h"
#include "quorrel/shell/LayoutPreview.h"

#include <QWidget>

class QLabel;

namespace quorrel {

// The main window's small copy of the layout editor's preview
// (ImgGradient_main and its labels), drawn at half the editor's size. A click
// on a part names the editor list that part belongs to.
class LayoutPreviewTwin : public QWidget {
    Q_OBJECT
public:
    explicit LayoutPreviewTwin(QWidget* parent = nullptr);

    // picturePath: the preview picture's file; an empty picture when it cannot be read
    void showLook(const LayoutPreviewLook& look, const QString& picturePath);
    // the subtitle's top as a choice in the editor puts it
    void setSubtitleTop(int twips);

Q_SIGNALS:
    void partClicked(LayoutEditorWindow::List list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_picture = nullptr;
    QLabel* m_legend = nullptr;
    QLabel* m_columns = nullptr;
    QLabel* m_auto = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_widthStrip = nullptr;
    QLabel* m_heightStrip = nullptr;
};

} // namespace quorrel
