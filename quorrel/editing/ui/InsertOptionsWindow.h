/*
 * Lets the user set the insert options and step the insert point, while pictures, texts and
 * numbers in the dialog show the place. The outcome is kept in members, so options() and
 * insertPoint() can still be read after the dialog has closed. Ask cancelled() first, since it
 * starts out true.
 */
#pragma once
#include "quorrel/editing/InsertImages.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quorrel {
class QuorrelState;

// " Add Images to Slideshow" (frmInsertOptions): where the highlighted image
// files go in the Java list and in which order.
class InsertOptionsWindow : public QDialog {
    Q_OBJECT
public:
    InsertOptionsWindow(QuorrelState& state, QWidget* parent = nullptr);

    bool cancelled() const { return m_cancelled; }
    InsertOptions options() const { return m_options; }
    int insertPoint() const { return m_insertPoint; }

    // The index is used unchecked: box() takes 0 to 4, action() and move() take 0 or 1. Anything
    // else reads outside the array.
    QCheckBox* box(int index) const { return m_boxes[size_t(index)]; }
    QPushButton* action(int index) const { return m_actions[size_t(index)]; }
    QPushButton* move(int index) const { return m_moves[size_t(index)]; }
    QLabel* selectedCountLabel() const { return m_counts[0]; }
    QLabel* presentCountLabel() const { return m_counts[1]; }
    QStringList badges() const; // the four numbers shown, top down
    QString pictureName(int index) const;

public Q_SLOTS:
    void reject() override;

protected:
    void done(int result) override;

private:
    void boxPressed(int index);
    InsertOptions checkedOptions() const;
    void showOptions(const InsertOptions& o);
    void showPlace();
    void showPicture(int slot, int javaIndex);
    void moveInsertPoint(int step);

    // Held by reference, so the state must outlive the dialog.
    QuorrelState& m_state;
    InsertOptions m_before;
    InsertOptions m_options;
    int m_insertPoint = 0;
    bool m_cancelled = true; // until "Insert New Images Now"
    std::array<QCheckBox*, 5> m_boxes{};
    std::array<QPushButton*, 2> m_actions{};
    std::array<QPushButton*, 2> m_moves{};
    std::array<QLabel*, 2> m_pictures{};
    std::array<QLabel*, 2> m_pictureNames{};
    std::array<QLabel*, 3> m_placeInfo{};
    std::array<QLabel*, 2> m_countCaptions{};
    std::array<QLabel*, 2> m_counts{};
    std::array<QLabel*, 4> m_badges{};
};

} // namespace quorrel
