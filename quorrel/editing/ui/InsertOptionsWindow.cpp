/*
 * Asks where new images go in the slideshow and in what order, with a small preview of the gap
 * they will fill. Five check boxes form two groups, place (0 to 2) and order (3 and 4), and
 * showPlace redraws badges, pictures and move buttons from them after each press. The dialog works
 * on the selection of the shared Java file list while it is open, so the list changes with it. The
 * insert button saves the chosen options and reject puts back those loaded at opening; both end in
 * done.
 */
#include "quorrel/editing/ui/InsertOptionsWindow.h"

#include "common/Palette.h"
#include "common/ui/SymbolNames.h"
#include "common/ui/Twips.h"
#include "quorrel/editing/ThumbnailGrid.h"
#include "quorrel/project/QuorrelState.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorrel {
namespace {
// Preview pictures are read to fit this size. The labels holding them are 2 pixels larger each
// way, 122 by 92.
const QSize kPreview(120, 90);
}

InsertOptionsWindow::InsertOptionsWindow(QuorrelState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state) {
    setObjectName(QStringLiteral("frmInsertOptions"));
    setWindowTitle(QStringLiteral(" Add Images to Slideshow"));
    setModal(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Position and Sort Order for New Images :")), 0, 0, 1, 2);
    const char* captions[5] = {"ADD IN FRONT of the current JavaScript  -  IN FRONT",
                               "ADD BEHIND the current JavaScript  -  BEHIND",
                               "ADD BEFORE first selected image in JavaScript  -  MID",
                               "Added files SORTED in ASCENDING order: [1-2-3-4]",
                               "Added files SORTED in DESCENDING order: [4-3-2-1]"};
    for (int i = 0; i < 5; ++i) {
        m_boxes[size_t(i)] = new QCheckBox(QString::fromLatin1(captions[i]));
        m_boxes[size_t(i)]->setObjectName(QStringLiteral("chkInsertOptions_%1").arg(i));
        // clicked is used because setChecked does not emit it: showOptions and boxPressed can set
        // the boxes from code without calling boxPressed again.
        connect(m_boxes[size_t(i)], &QCheckBox::clicked, this, [this, i] { boxPressed(i); });
        // A row is skipped between the groups: boxes 0 to 2 take rows 1 to 3, boxes 3 and 4 take
        // rows 5 and 6.
        grid->addWidget(m_boxes[size_t(i)], 1 + i + (i >= 3 ? 1 : 0), 0);
    }

    // the place preview: the pictures beside the gap, the badges, the move buttons
    auto* previewBox = new QWidget;
    auto* preview = new QGridLayout(previewBox);
    preview->addWidget(new QLabel(QStringLiteral("Insert Info :")), 0, 0, 1, 3);
    const char* places[3] = {"ADD IN FRONT", "ADD BEHIND", "INSERT MID"};
    for (int i = 0; i < 3; ++i) {
        m_placeInfo[size_t(i)] = new QLabel(QString::fromLatin1(places[i]));
        m_placeInfo[size_t(i)]->setObjectName(QStringLiteral("lblInsertInfo_%1").arg(i));
        m_placeInfo[size_t(i)]->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;")
                                                  .arg(common::palette::css(common::palette::BlueDarkG)));
        preview->addWidget(m_placeInfo[size_t(i)], 1, i);
    }
    // Slot 0 shows the image ahead of the gap and slot 1 the one after it. They are laid out
    // further down, one above the other with the badges in the next column.
    for (int slot = 0; slot < 2; ++slot) {
        m_pictures[size_t(slot)] = new QLabel;
        m_pictures[size_t(slot)]->setObjectName(QStringLiteral("imgInsert_%1").arg(slot));
        m_pictures[size_t(slot)]->setFixedSize(kPreview + QSize(2, 2)); // the picture inside its frame
        m_pictures[size_t(slot)]->setAlignment(Qt::AlignCenter);        // letter-boxed, in proportion
        m_pictures[size_t(slot)]->setFrameStyle(QFrame::Box);
        m_pictureNames[size_t(slot)] = new QLabel;
        m_pictureNames[size_t(slot)]->setObjectName(QStringLiteral("lblSelImage_%1").arg(slot));
    }
    auto* badges = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_badges[size_t(i)] = new QLabel;
        m_badges[size_t(i)]->setAlignment(Qt::AlignCenter);
        // round badges as large as the bold digit needs
        QFont bold = m_badges[size_t(i)]->font();
        bold.setBold(true);
        m_badges[size_t(i)]->setFont(bold);
        // A bold height of 15 gives 17 and so the minimum of 18; a height of 20 gives 22. Half the
        // side as corner radius makes the square label round.
        const int side = std::max(18, QFontMetrics(bold).height() + 2);
        m_badges[size_t(i)]->setFixedSize(side, side);
        m_badges[size_t(i)]->setStyleSheet(
            QStringLiteral("background: %1; color: white; border-radius: %2px;")
                .arg(common::palette::css(common::palette::BreakGreen))
                .arg(side / 2));
        badges->addWidget(m_badges[size_t(i)]);
    }
    preview->addWidget(m_pictures[0], 2, 0);
    preview->addWidget(m_pictureNames[0], 3, 0);
    preview->addLayout(badges, 2, 1, 3, 1);
    preview->addWidget(m_pictures[1], 4, 0);
    preview->addWidget(m_pictureNames[1], 5, 0);
    const char* moveTips[2] = {" Move insert point UP ", " Move insert point DOWN "};
    for (int i = 0; i < 2; ++i) {
        m_moves[size_t(i)] = new QPushButton(QString::fromUtf8(i == 0 ? "\u25B2" : "\u25BC"));
        m_moves[size_t(i)]->setObjectName(QStringLiteral("cmdMove_%1").arg(i));
        m_moves[size_t(i)]->setToolTip(QString::fromLatin1(moveTips[i]));
        m_moves[size_t(i)]->setFixedWidth(30);
        // Up means a smaller index in the Java list, so the first button steps by -1.
        connect(m_moves[size_t(i)], &QPushButton::clicked, this,
                [this, i] { moveInsertPoint(i == 0 ? -1 : 1); });
        preview->addWidget(m_moves[size_t(i)], 2 + i * 2, 2);
    }
    grid->addWidget(previewBox, 0, 1, 8, 1);

    const char* countCaptions[2] = {"Selected images to be inserted =",
                                    "Selected image files already present in JavaScript ="};
    for (int i = 0; i < 2; ++i) {
        m_countCaptions[size_t(i)] = new QLabel(QString::fromLatin1(countCaptions[i]));
        m_countCaptions[size_t(i)]->setObjectName(QStringLiteral("lblFilesSelected_%1").arg(i));
        m_counts[size_t(i)] = new QLabel;
        m_counts[size_t(i)]->setObjectName(QStringLiteral("lblNumSelImageFiles_%1").arg(i));
        grid->addWidget(m_countCaptions[size_t(i)], 8 + i, 0);
        grid->addWidget(m_counts[size_t(i)], 8 + i, 1);
    }
    const char* actions[2] = {"Insert New Images Now", "Exit Without Inserting"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_actions[size_t(i)] = new QPushButton(QString::fromLatin1(actions[i]));
        m_actions[size_t(i)]->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        m_actions[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(m_actions[size_t(i)]);
    }
    m_actions[0]->setDefault(true); // Enter inserts; Esc leaves as "Exit Without Inserting" does
    grid->addLayout(buttons, 10, 0, 1, 2);
    // Options and flag are settled before accept() closes the dialog, so a caller finds them ready
    // once it has ended.
    connect(m_actions[0], &QPushButton::clicked, this, [this] {
        m_options = checkedOptions();
        InsertOptions_Save(m_options);
        m_cancelled = false;
        accept();
    });
    connect(m_actions[1], &QPushButton::clicked, this, &InsertOptionsWindow::reject);

    // opening
    m_before = m_options = InsertOptions_Load();
    // Read before showPlace runs, because with the front place that call replaces the selection by
    // item 0. With nothing selected the insert point starts at 0.
    const QList<int> javaSelected = m_state.javaFiles.selectedIndexes();
    m_insertPoint = javaSelected.isEmpty() ? 0 : javaSelected.first();
    showOptions(m_options);
    const int present = selectedAlreadyPresent(m_state);
    m_counts[1]->setText(QString::number(present));
    // The second count and its caption are hidden altogether when none of the selected files is
    // present already.
    m_countCaptions[1]->setVisible(present >= 1);
    m_counts[1]->setVisible(present >= 1);
    const int blocks = selectedBlockCount(m_state);
    m_counts[0]->setText(selectedFilesText(m_state.imageFiles.selectedCount(), blocks));
    // More than one block of selected images turns the count and its caption red; otherwise the
    // count is blue and the caption keeps its normal colour.
    const QString colour =
        blocks > 1 ? QStringLiteral("color: %1;").arg(common::palette::css(common::palette::RedDarkG))
                   : QStringLiteral("color: %1;").arg(common::palette::css(common::palette::BlueDarkG));
    m_counts[0]->setStyleSheet(colour);
    if (blocks > 1)
        m_countCaptions[0]->setStyleSheet(colour);
    showPlace();
    common::nameSymbolControls(this); // the move arrows say their tooltips
}

// Reads the boxes, not m_options, so it gives the choice as it stands on screen. Front and
// Ascending are what remains when the other boxes of their group are unchecked.
InsertOptions InsertOptionsWindow::checkedOptions() const {
    InsertOptions o;
    o.type = m_boxes[1]->isChecked()   ? InsertType::Behind
             : m_boxes[2]->isChecked() ? InsertType::Middle
                                       : InsertType::Front;
    o.order = m_boxes[4]->isChecked() ? InsertOrder::Descending : InsertOrder::Ascending;
    return o;
}

void InsertOptionsWindow::showOptions(const InsertOptions& o) {
    // Relies on InsertType numbering its values in the order of the boxes: front 0, behind 1,
    // middle 2. Reordering either one would check the wrong box.
    for (int i = 0; i < 3; ++i)
        m_boxes[size_t(i)]->setChecked(int(o.type) == i);
    m_boxes[3]->setChecked(o.order == InsertOrder::Ascending);
    m_boxes[4]->setChecked(o.order == InsertOrder::Descending);
}

void InsertOptionsWindow::boxPressed(int index) {
    // each group behaves as one choice: the box pressed ends up alone checked
    const int from = index < 3 ? 0 : 3, to = index < 3 ? 3 : 5;
    // Qt has already toggled the box when clicked arrives, so pressing the checked one unchecks it
    // and this loop checks it again. That way a group does not end up empty.
    for (int i = from; i < to; ++i)
        m_boxes[size_t(i)]->setChecked(i == index);
    showPlace();
}

QStringList InsertOptionsWindow::badges() const {
    QStringList out;
    for (QLabel* b : m_badges)
        out << b->text();
    return out;
}

QString InsertOptionsWindow::pictureName(int index) const {
    return m_pictureNames[size_t(index)]->text();
}

void InsertOptionsWindow::showPicture(int slot, int javaIndex) {
    QLabel* pic = m_pictures[size_t(slot)];
    QLabel* name = m_pictureNames[size_t(slot)];
    // An index outside the list empties and hides the slot. showPlace uses this on purpose by
    // passing -1 for a side of the gap with no neighbour, and it also covers index 0 of an empty
    // list.
    if (javaIndex < 0 || javaIndex >= m_state.javaFiles.count()) {
        pic->clear();
        name->clear();
        pic->setVisible(false);
        return;
    }
    const QString file = m_state.javaFiles.at(javaIndex);
    name->setText(u' ' + file.toUpper() + u' ');
    pic->setVisible(true);
    // a missing picture leaves it empty
    pic->setPixmap(QPixmap::fromImage(Picture_ReadFitted(m_state.ss.Path + file, kPreview)));
}

// Brings everything that depends on the boxes up to date, then fixes the window size to fit. It is
// more than drawing: the front place also changes the selection in the shared list.
void InsertOptionsWindow::showPlace() {
    const InsertOptions o = checkedOptions();
    const QStringList up = {"1", "2", "3", "4"}, down = {"4", "3", "2", "1"};
    const QStringList numbers = o.order == InsertOrder::Ascending ? up : down;
    for (int i = 0; i < 4; ++i)
        m_badges[size_t(i)]->setText(numbers[i]);
    for (QLabel* l : m_placeInfo)
        l->setVisible(false);
    const bool middle = o.type == InsertType::Middle;
    for (QPushButton* b : m_moves)
        b->setVisible(middle);
    const int n = m_state.javaFiles.count();
    switch (o.type) {
    case InsertType::Front:
        showPicture(0, -1);
        showPicture(1, 0);
        // The first image becomes the sole selection, matching the place shown. An empty list is
        // skipped because it has no item 0.
        if (n > 0) {
            m_state.javaFiles.setAllSelected(false);
            m_state.javaFiles.setSelected(0, true);
        }
        m_placeInfo[0]->setVisible(true);
        break;
    case InsertType::Behind:
        // For an empty list n - 1 is -1, which showPicture takes as no picture.
        showPicture(0, n - 1);
        showPicture(1, -1);
        m_placeInfo[1]->setVisible(true);
        break;
    case InsertType::Middle:
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow. With 5 images a point of 7 becomes 4; with none it becomes 0.
        m_insertPoint = std::clamp(m_insertPoint, 0, std::max(0, n - 1));
        // The new images go before the insert point: a point of 3 shows image 3 after the gap and
        // image 2 ahead of it. At point 0 there is nothing ahead, so the slot is emptied and the
        // front caption is shown.
        showPicture(1, m_insertPoint);
        showPicture(0, m_insertPoint - 1);
        (m_insertPoint > 0 ? m_placeInfo[2] : m_placeInfo[0])->setVisible(true);
        break;
    }
    // the middle place widens the window for the move buttons; never narrower than its captions
    layout()->activate();
    // The layout has just been activated so that these hints count the labels and buttons shown or
    // hidden above; otherwise the size would follow the previous place.
    const int wide = std::max(middle ? common::tw(7680) : common::tw(7680) - 40, minimumSizeHint().width());
    setFixedSize(wide, std::max(sizeHint().height(), minimumSizeHint().height()));
}

// Reached from the exit button and also from Esc, which QDialog turns into reject(). The base call
// comes last, as it closes the dialog through done.
void InsertOptionsWindow::reject() {
    // however it is left without inserting, the options stay as they were
    m_options = m_before;
    InsertOptions_Save(m_before);
    m_cancelled = true;
    QDialog::reject();
}

void InsertOptionsWindow::moveInsertPoint(int step) {
    const QList<int> selected = m_state.javaFiles.selectedIndexes();
    // The list's first selected image leads; the stored point serves when nothing is selected.
    const int current = selected.isEmpty() ? m_insertPoint : selected.first();
    const int next = current + step;
    // The point stops at both ends rather than wrapping round: with 5 images a step down from 4
    // does nothing.
    if (next < 0 || next >= m_state.javaFiles.count())
        return;
    // The new item is selected before the old one is released, so the list is not left without a
    // selection in between.
    m_state.javaFiles.setSelected(next, true);
    m_state.javaFiles.setSelected(current, false);
    m_insertPoint = next;
    showPlace();
}

// QDialog's accept() and reject() both end here, which is why the signal is emitted in this one
// place.
void InsertOptionsWindow::done(int result) {
    // however the window closes, the thumbnails go with it
    Q_EMIT m_state.pictureWindowsCloseRequested();
    QDialog::done(result);
}

} // namespace quorrel
