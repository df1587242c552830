/*
 * Shows the slideshow's image files with their legends in a sortable list and lets the user edit
 * one legend at a time in a text box. Clicking a row loads its legend into the box, saveLine puts
 * the text back into the row and the matching record of m_state, and updateAndClose writes the
 * script. Two flags guard the steps: m_lineSaved blocks a change of row while the box holds
 * unsaved text, and m_scriptUpdated tells whether the script has caught up with the saved legends.
 * closeEvent checks both before it lets the window go.
 */
#include "quorrel/editing/ui/LegendEditorWindow.h"

#include "common/Dialogs.h"
#include "common/Palette.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlacement.h"
#include "quorrel/editing/Legends.h"
#include "quorrel/editing/ui/LegendBox.h"
#include "quorrel/editing/ui/LegendPreviewWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/NameLookup.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTreeWidget>

namespace quorrel {
namespace {

// Besides its text, the number column carries the check box and, under Qt::UserRole, the flag that
// the row was saved in this window. The legend column carries the stored form of the legend under
// the same role.
constexpr int kNo = 0, kFile = 1, kLegend = 2;
const QColor kSaved(0x15, 0x43, 0x80);
const QColor kEditing(0x96, 0x00, 0x00);

// Fonts and colours belong to single cells, so the look is set column by column; the 3 must match
// the number of header labels.
void setRowLook(QTreeWidgetItem* row, bool bold, const QColor& colour) {
    for (int c = 0; c < 3; ++c) {
        QFont f = row->font(c);
        f.setBold(bold);
        row->setFont(c, f);
        row->setForeground(c, colour);
    }
}

} // namespace

LegendEditorWindow::LegendEditorWindow(QuorrelState& state, PictureWindows& pictures, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_pictures(pictures) {
    setObjectName(QStringLiteral("frmLegend"));
    // A close that closeEvent accepts also deletes the window, so an outside pointer to it must
    // not outlive that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(state.ss.Path.toUpper() + u' ');
    const int width = common::tw(12000);
    resize(width, common::tw(8400)); // the starting size; the layout keeps everything readable

    auto* grid = new QGridLayout(this);
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lvwLegend"));
    m_list->setToolTip(QStringLiteral(" Left-click to edit, Right-click to show image "));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("Image File"), QStringLiteral("Image Legend")});
    m_list->setColumnWidth(kNo, common::tw(700));
    m_list->setColumnWidth(kFile, common::tw(2000));
    m_list->header()->setStretchLastSection(true); // the legends take what the numbers and names leave
    m_list->setUniformRowHeights(true);
    m_list->setSortingEnabled(true);
    // Rows sort by text, not by value. The zero padding from fillRows makes both orders agree up
    // to 999: " 009" comes before " 010".
    m_list->sortByColumn(kNo, Qt::AscendingOrder);
    m_list->viewport()->installEventFilter(this);
    grid->addWidget(m_list, 0, 0, 1, 4);

    m_text = new QTextEdit;
    m_text->setObjectName(QStringLiteral("txtLegend"));
    m_text->setAcceptRichText(false);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    m_text->setFont(verdana);
    m_text->setStyleSheet(QStringLiteral("QTextEdit { background: %1; }")
                              .arg(common::palette::css(common::palette::BlueLightG)));
    m_text->setToolTip(QStringLiteral(" Text is HTML...  "));
    m_text->setFixedHeight(80);
    // Key events go to the box itself, so eventFilter needs both this filter and the one on the
    // viewport.
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this); // mouse presses reach the viewport
    grid->addWidget(m_text, 1, 0, 1, 3);

    auto* info = new QGridLayout;
    // The size and width labels are filled once, from the values at opening; the line and pixel
    // labels follow the text through showLength.
    m_fontSize = new QLabel(state.values.LegendFontSizeValue);
    m_width = new QLabel(state.values.LegendWidthValue);
    m_lines = new QLabel;
    m_lines->setObjectName(QStringLiteral("lblLines"));
    m_pixels = new QLabel;
    m_pixels->setObjectName(QStringLiteral("lblPixels"));
    info->addWidget(new QLabel(QStringLiteral("Font size =")), 0, 0);
    info->addWidget(m_fontSize, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Legend width =")), 1, 0);
    info->addWidget(m_width, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Number of lines =")), 2, 0);
    info->addWidget(m_lines, 2, 1);
    info->addWidget(new QLabel(QStringLiteral("Text length in pixels = ")), 3, 0);
    info->addWidget(m_pixels, 3, 1);
    grid->addLayout(info, 1, 3);

    auto* edits = new QGridLayout;
    // The loop index is also the number that editClicked acts on, so a button can't be moved
    // without changing its case there.
    for (int i = 0; i < 11; ++i) {
        // the shared legend commands, then Copy to All and Check All
        auto* b = new QPushButton(i < 9    ? QString::fromLatin1(legendCommand(i).caption)
                                  : i == 9 ? QStringLiteral("Copy to All")
                                           : QStringLiteral("Check All"));
        b->setObjectName(QStringLiteral("cmdEdit_%1").arg(i));
        if (i < 9)
            b->setToolTip(QString::fromLatin1(legendCommand(i).tooltip));
        else if (i == 9)
            b->setToolTip(QStringLiteral(" Copy this legend to all CHECKED images "));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { editClicked(i); });
        // Six buttons to a row: button 8 lands in row 1, column 2.
        edits->addWidget(b, i / 6, i % 6);
        m_edit[size_t(i)] = b;
    }
    grid->addLayout(edits, 2, 0, 1, 4);

    m_save = new QPushButton(QStringLiteral("Save Line"));
    m_save->setObjectName(QStringLiteral("cmdAction_0"));
    m_save->setToolTip(QStringLiteral(" Store changes to the current legend "));
    // Qt presses a default button on Enter only inside a QDialog. This is a plain QWidget, so
    // eventFilter and keyPressEvent handle the key themselves.
    m_save->setDefault(true);
    m_update = new QPushButton(QStringLiteral("Update and Close"));
    m_update->setObjectName(QStringLiteral("cmdAction_2"));
    m_exit = new QPushButton(QStringLiteral("Exit"));
    m_exit->setObjectName(QStringLiteral("cmdAction_3"));
    m_exit->setToolTip(QStringLiteral(" Close form without saving changes "));
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    for (QPushButton* b : {m_save, m_update, m_exit})
        actions->addWidget(b);
    grid->addLayout(actions, 3, 0, 1, 4);

    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { rowClicked(row); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        rebuildBlock();
        saveLine();
    });
    connect(m_update, &QPushButton::clicked, this, [this] {
        rebuildBlock();
        updateAndClose();
    });
    // close() runs through closeEvent, so Exit still asks about unsaved text and an old script.
    connect(m_exit, &QPushButton::clicked, this, [this] {
        rebuildBlock();
        close();
    });

    fillRows();
}

// The numbers follow the cmdAction_ object names; 1 and other unused numbers give null.
QPushButton* LegendEditorWindow::action(int index) const {
    return index == 0 ? m_save : index == 2 ? m_update : index == 3 ? m_exit : nullptr;
}

void LegendEditorWindow::fillRows() {
    // With sorting on, a row could change place while its cells are being filled. Turning it back
    // on after the loop sorts the list once.
    m_list->setSortingEnabled(false);
    for (int i = 0; i < m_state.javaFiles.count(); ++i) {
        auto* row = new QTreeWidgetItem(m_list);
        const QString name = m_state.javaFiles.at(i);
        row->setText(kNo, QStringLiteral(" %1").arg(i + 1, 3, 10, QLatin1Char('0')));
        row->setText(kFile, name);
        setRowLegend(row, JavaScript_GetLegend(m_state, name));
        row->setCheckState(kNo, Qt::Unchecked);
    }
    m_list->setSortingEnabled(true);
    // numbers and names are shown whole; the legends take the rest
    for (int c : {kNo, kFile})
        m_list->setColumnWidth(c,
                               std::max(m_list->columnWidth(c),
                                        static_cast<const QAbstractItemView*>(m_list)->sizeHintForColumn(c)));
}

QString LegendEditorWindow::storedLegend(const QTreeWidgetItem* row) {
    return row->data(kLegend, Qt::UserRole).toString();
}

// Sets the stored form and the shown text together. Legends should enter a row only through here,
// because rowClicked and saveLine read the stored form and not the visible text.
void LegendEditorWindow::setRowLegend(QTreeWidgetItem* row, const QString& stored) {
    row->setData(kLegend, Qt::UserRole, stored);
    const QString shown = Legend_Shown(stored);
    row->setText(kLegend, shown);
    row->setToolTip(kLegend, shown);
}

// The block is built from m_state alone, so text still in the box is not part of it until saveLine
// has run.
void LegendEditorWindow::rebuildBlock() {
    m_state.ss.jsLegendBlock = JavaScript_BuildLegendBlock(m_state);
}

void LegendEditorWindow::showLength(QLabel* label, int redAbove, const QString& normalColour) {
    // The length is measured on the text as it would be stored, not as typed. With redAbove at
    // 1900, a length of 1900 keeps the normal colour and 1901 turns red.
    const int length = legendPixelLength(storeConversion(m_text->toPlainText()));
    label->setText(QString::number(length));
    label->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(length > redAbove ? common::palette::css(common::palette::RedDarkG) : normalColour));
    m_lines->setText(estimatedLines(length, m_state.values.LegendWidthValue));
}

void LegendEditorWindow::rowClicked(QTreeWidgetItem* row) {
    if (!row)
        return;
    // The click has already moved the selection, so it is put back on the row being edited.
    // setCurrentItem doesn't emit itemClicked, so this does not call the method again.
    if (!m_lineSaved) {
        m_list->setCurrentItem(m_edited);
        m_state.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" WARNING!"),
                                            QStringLiteral("The edited text is NOT saved!"));
        return;
    }
    // Takes the bold red off the row edited before: rows saved in this window turn blue, the
    // others black. A row never saved has no flag, which reads as false.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* r = m_list->topLevelItem(i);
        const bool saved = r->data(kNo, Qt::UserRole).toBool();
        setRowLook(r, false, saved ? kSaved : QColor(Qt::black));
    }
    m_list->setCurrentItem(row);
    m_text->setPlainText(editConversion(Legend_Shown(storedLegend(row))));
    setRowLook(row, true, kEditing);
    m_text->setFocus();
    // Setting the text sends no key event, so the length must be measured here. It shows in blue
    // until the first key release turns it black.
    showLength(m_pixels, 1900, common::palette::css(common::palette::BlueDarkG));
    rebuildBlock();
    m_edited = row;
}

void LegendEditorWindow::saveLine() {
    QTreeWidgetItem* row = m_list->currentItem();
    if (!row)
        return;
    // The row's previous stored legend goes in along with the new text, so this must run before
    // setRowLegend replaces it.
    const QString stored = Legend_Stored(storeConversion(m_text->toPlainText()), storedLegend(row));
    setRowLegend(row, stored);
    row->setData(kNo, Qt::UserRole, true);
    setRowLook(row, false, kSaved);
    // The record is found by file name, not by row number, since the list may be sorted
    // differently. Without a record only the row changes.
    const int record = JavaRecords_IndexOf(m_state, row->text(kFile));
    if (record >= 0)
        m_state.javaRecords[size_t(record)].Legend = stored;
    // The box may now be left, but the script is behind until updateAndClose has written it. The
    // block is rebuilt after the record is set, or it would miss this legend.
    m_lineSaved = true;
    m_scriptUpdated = false;
    rebuildBlock();
    m_state.SlideshowModified = true;
}

void LegendEditorWindow::updateAndClose() {
    if (!m_lineSaved) {
        m_list->setCurrentItem(m_edited);
        m_state.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" WARNING!"),
                                            QStringLiteral("The edited text is NOT saved!"));
        return;
    }
    m_state.SlideshowModified = true;
    if (!JavaScript_Write(m_state))
        return; // the editor stays open with its legends, and closing still warns that the script is old
    // Must be set before close(), or closeEvent would ask about a script that has just been
    // written.
    m_scriptUpdated = true;
    if (m_picture)
        m_picture->close();
    close();
}

void LegendEditorWindow::showRowPicture() {
    QTreeWidgetItem* row = m_list->currentItem();
    if (!row)
        return;
    // This window keeps one picture open at a time; the next right-click replaces it.
    if (m_picture)
        m_picture->close();
    m_pictures.openViewer(row->text(kFile), ImageWindow::Source::JavaList);
    const QList<ImageWindow*> open = m_pictures.windows();
    if (open.isEmpty())
        return;
    // The viewer just opened is taken to be the last in the list, so this relies on PictureWindows
    // adding new windows at the end.
    m_picture = open.last();
    m_picture->setWindowTitle(row->text(kFile) + u' ');
    m_picture->resize(common::tw(5400), common::tw(4050));
    // above the editor, towards its right; always wholly on the screen
    QRect r(QPoint(0, 0), m_picture->frameGeometry().size());
    r.moveTopLeft(QPoint(frameGeometry().right() - r.width(), frameGeometry().top() - common::tw(4100)));
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // The inner maximum keeps the upper limit from falling below the lower one, which
        // std::clamp does not allow. With an area from 0 to 1919 and a picture 2000 wide, the
        // limit is max(0, -81) = 0 and the picture starts at the left edge.
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width())));
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height())));
    }
    m_picture->move(r.topLeft());
    m_picture->raise();
}

void LegendEditorWindow::copyToAll() {
    const QString text = m_text->toPlainText();
    // The rows are collected before any is changed: saving alters the legend text, and a list
    // sorted by legend would then reorder itself during a walk by index.
    QList<QTreeWidgetItem*> checked;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->checkState(kNo) == Qt::Checked)
            checked << m_list->topLevelItem(i);
    if (text.trimmed().isEmpty() || text == QLatin1String("legend.") || checked.isEmpty()) {
        m_state.services().dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" WARNING !"),
            QStringLiteral("Unable to copy the legend when the text field is blank - or if none "
                           "of the list items are checked."));
        return;
    }
    const auto answer = m_state.services().dialogs().message(
        common::MsgIcon::Information, common::MsgButtons::OkCancel, QStringLiteral(" WARNING !"),
        QStringLiteral("Are you sure you want to copy this legend to all CHECKED images in the list?\r\n\r\n"
                       "Please note that this operation is irreversible!\r\n"));
    if (answer != common::MsgAnswer::Ok)
        return;
    // saveLine works on the current row and the text in the box, so both are set for each row in
    // turn. Each one thus gets the same record update and saved mark as a single save.
    for (QTreeWidgetItem* row : checked) {
        m_list->setCurrentItem(row);
        m_text->setPlainText(text);
        saveLine();
        row->setSelected(false);
        row->setCheckState(kNo, Qt::Unchecked);
    }
}

void LegendEditorWindow::editClicked(int index) {
    rebuildBlock();
    m_state.SlideshowModified = true;
    // Returns true for a refused command as well, so the switch below sees only the numbers that
    // are not shared text commands.
    if (applyLegendCommand(m_text, index, m_state.services().dialogs()))
        return;
    const QString text = m_text->toPlainText();
    switch (index) {
    case 0:
        break; // the default legend of the editor only marks the slideshow changed
    case 7: {
        m_text->setPlainText(Legend_Reformat(text));
        // The new font stays on the box for later legends too, replacing the Verdana set at the
        // start.
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSize(9);
        m_text->setFont(arial);
        break;
    }
    // Loads the row's last stored legend again and drops what was typed since.
    case 8:
        if (QTreeWidgetItem* row = m_list->currentItem())
            m_text->setPlainText(editConversion(Legend_Shown(storedLegend(row))));
        break;
    case 9:
        copyToAll();
        break;
    case 10:
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_list->topLevelItem(i)->setCheckState(kNo, Qt::Checked);
        break;
    default:
        break;
    }
}

// Watches the text box for keys, its viewport for clicks and the list's viewport for the right
// button. Returning true keeps the event from the widget; the rest goes on as usual.
bool LegendEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_text && watched == m_text->viewport() && event->type() == QEvent::MouseButtonPress)
        m_lineSaved = false; // a click into the box counts as editing
    if (watched == m_text) {
        if (typedQuoteBecomesApostrophe(m_text, event))
            return true;
        if (event->type() == QEvent::KeyPress) {
            m_lineSaved = false;
            auto* ke = static_cast<QKeyEvent*>(event);
            // Shift+Enter does not match, so it reaches the box and breaks the line there.
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
                ke->modifiers() == Qt::NoModifier) {
                saveLine(); // Save Line is the default button
                return true;
            }
        }
        // Measured on release because at the press the box does not yet hold the new character.
        if (event->type() == QEvent::KeyRelease)
            showLength(m_pixels, 1900, QStringLiteral("black"));
    }
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        showRowPicture();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LegendEditorWindow::keyPressEvent(QKeyEvent* event) {
    // Gets the keys that the focused child has not used. The keypad's Enter carries
    // KeypadModifier, so that is let through as well.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Escape) {
            m_exit->click();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_save->click(); // Save Line is the default button
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void LegendEditorWindow::closeEvent(QCloseEvent* event) {
    // Either question answered with anything but OK keeps the window open. Quitting takes nothing
    // back: legends already stored by saveLine stay in m_state.
    if (!m_lineSaved) {
        const auto a = m_state.services().dialogs().message(
            common::MsgIcon::Warning, common::MsgButtons::OkCancel, QStringLiteral(" UNSAVED LEGENDS !"),
            QStringLiteral("Changes to one or more legends have not been saved!\r\n\r\n"
                           "OK:\tQuit without saving changes...\r\nCANCEL:\tContinue editing legends..."));
        if (a != common::MsgAnswer::Ok) {
            event->ignore();
            return;
        }
    }
    if (!m_scriptUpdated) {
        const auto a = m_state.services().dialogs().message(
            common::MsgIcon::Warning, common::MsgButtons::OkCancel,
            QStringLiteral(" JAVASCRIPT NOT UPDATED !"),
            QStringLiteral(
                "The JavaScript has not been updated with the edited legends!\r\n\r\n"
                "OK:\tQuit without updating JavaScript...\r\nCANCEL:\tContinue editing legends..."));
        if (a != common::MsgAnswer::Ok) {
            event->ignore();
            return;
        }
    }
    // Reached only when the editor really closes, so a cancelled close leaves the picture open.
    if (m_picture)
        m_picture->close();
    event->accept();
}

void LegendEditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events also come when a hidden window is shown again; the flag keeps those from moving
    // it.
    if (!m_placed) { // where it first opens; the user may move it afterwards
        m_placed = true;
        common::centreWindow(this, parentWidget() ? parentWidget()->window() : nullptr);
    }
}

} // namespace quorrel
