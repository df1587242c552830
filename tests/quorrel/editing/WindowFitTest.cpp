#include "tests/quorrel/editing/EditingFixture.h"

#include "quorrel/editing/InsertImages.h"
#include "quorrel/editing/ui/ImagePropertiesWindow.h"
#include "quorrel/editing/ui/ImageWindow.h"
#include "quorrel/editing/ui/InsertOptionsWindow.h"
#include "quorrel/editing/ui/LayoutEditorWindow.h"
#include "quorrel/editing/ui/LegendEditorWindow.h"
#include "quorrel/editing/ui/LegendPreviewWindow.h"
#include "quorrel/editing/ui/PictureWindows.h"
#include "quorrel/project/LocalServer.h"
#include "quorrel/project/NameLookup.h"
#include "tests/support/SpokenNames.h"
#include "tests/support/WindowFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <optional>

using namespace quorrel;
using common::MsgAnswer;
using testing_support::windowMisfits;

namespace {

// Names as long as real ones get: a dated photo in a slideshow with a sentence for a title.
const QString kTitle = "A_long_Afternoon_by_the_Lake_in_late_Summer";
const QString kLongName = "IMG_20240817_183045_Lakeside_Panorama.jpg";

void writePicture(const QString& path, const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 40));
    ASSERT_TRUE(img.save(path, "JPG"));
}

// What a person would see wrong in the window, with its picture kept for a person to look at.
void expectFits(QWidget* w, const QString& shot) {
    ASSERT_NE(w, nullptr) << shot.toStdString();
    w->show();
    QApplication::sendPostedEvents(); // pending layout requests
    testing_support::saveWindowShot(w, shot);
    EXPECT_EQ(windowMisfits(w), QStringList()) << shot.toStdString();
    // what a screen reader says, and the keys a keyboard user reaches the controls with
    EXPECT_EQ(testing_support::unnamedSymbolControls(w), QStringList()) << shot.toStdString();
    EXPECT_EQ(testing_support::mnemonicClashes(w), QStringList()) << shot.toStdString();
}

// The columns of a list show their texts whole.
void expectColumnsFit(QTreeWidget* list, const QList<int>& columns, const QString& what) {
    for (int c : columns)
        EXPECT_GE(list->columnWidth(c), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c))
            << what.toStdString() << ", column " << c;
}

// The picture shown keeps the proportions of the file (width / height).
void expectProportion(const QLabel* picture, double proportion, const char* where) {
    const QPixmap p = picture->pixmap();
    ASSERT_FALSE(p.isNull()) << where;
    EXPECT_NEAR(double(p.width()) / p.height(), proportion, 0.03) << where;
    EXPECT_TRUE(p.width() <= picture->width() && p.height() <= picture->height()) << where;
    // letter-boxed, not cut: one side fills the room
    EXPECT_TRUE(p.width() >= picture->contentsRect().width() - 2 ||
                p.height() >= picture->contentsRect().height() - 2)
        << where;
}

// A window lies on the screen, centred on its owner when it fits there.
void expectOver(const QWidget* w, const QWidget* owner, const char* what) {
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->frameGeometry()))
        << what << " " << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
        << w->frameGeometry().width() << "x" << w->frameGeometry().height() << " on " << screen.width() << "x"
        << screen.height();
    QRect centred(QPoint(0, 0), w->frameGeometry().size());
    centred.moveCenter(owner ? owner->frameGeometry().center() : screen.center());
    if (screen.contains(centred)) {
        EXPECT_LE((w->frameGeometry().center() - centred.center()).manhattanLength(), 2) << what;
    }
}

} // namespace

class WindowFitTest : public EditingTest {
protected:
    // a slideshow with a long title and a long picture name, a landscape and a portrait photo
    void loadLong() {
        load({"a.jpg", kLongName, "portrait.jpg"}, {"a.jpg", kLongName, "portrait.jpg", "z.jpg"}, kTitle);
        writePicture(folder + "a.jpg", QSize(400, 300));
        writePicture(folder + kLongName, QSize(400, 300));
        writePicture(folder + "portrait.jpg", QSize(150, 300));
        writePicture(folder + "z.jpg", QSize(400, 300));
    }
};

// Every editing window, at the usual font and at 150 %, shows its texts whole and
// nothing over anything else.
TEST_F(WindowFitTest, EveryEditingWindowShowsItsTextsWhole) {
    loadLong();
    dialogs.services().setScreenArea(QRect(0, 0, 1920, 1080));
    LocalServer server;
    for (int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        std::optional<testing_support::ScaledFont> scaled;
        if (percent == 150)
            scaled.emplace(1.5);
        const QString size = QStringLiteral("-%1").arg(percent);
        PictureWindows pictures(state, nullptr);

        selectFiles({0, 1});
        selectJava({1});
        {
            InsertOptionsWindow options(state);
            expectFits(&options, "insert-options" + size);
            QTest::mouseClick(options.box(2), Qt::LeftButton); // the middle, with the move buttons
            expectFits(&options, "insert-options-middle" + size);
        }

        QPointer<LegendEditorWindow> legends = new LegendEditorWindow(state, pictures);
        expectFits(legends, "legend-editor" + size);
        expectColumnsFit(legends->list(), {0, 1}, "legend editor");
        legends->close();

        QPointer<LayoutEditorWindow> layout = new LayoutEditorWindow(state, server, pictures);
        expectFits(layout, "layout-editor" + size);
        EXPECT_EQ(layout->pathLabel()->text(), state.ss.PHPfile); // as it is, case and all
        layout->toggleImageInfo();
        expectFits(layout->imageProperties(), "image-properties" + size);
        expectColumnsFit(layout->imageProperties()->grid(), {0, 1, 2, 3}, "image properties");
        layout->exitWithoutSaving();

        pictures.openViewer(kLongName, ImageWindow::Source::JavaList);
        ASSERT_EQ(pictures.windows().size(), 1);
        expectFits(pictures.windows().first(), "picture-viewer" + size);

        selectJava({0, 1, 2});
        pictures.showThumbnails(ImageWindow::Source::JavaList, true, false);
        state.ThumbnailsShown = true;
        ASSERT_EQ(pictures.windows().size(), 3);
        ImageWindow* thumb = pictures.windows()[1];
        ASSERT_EQ(thumb->fileName(), kLongName);
        expectFits(thumb, "thumbnail" + size);
        QTest::mouseClick(thumb->picture(), Qt::LeftButton);
        ASSERT_EQ(thumb->mode(), ImageWindow::Mode::Enlarged);
        expectFits(thumb, "enlarged-thumbnail" + size);
        QTest::mouseClick(thumb->button(9), Qt::LeftButton); // View as HTML
        expectFits(thumb->preview(), "legend-preview" + size);
        pictures.closeAll();
        state.ThumbnailsShown = false;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A portrait photo stays a portrait wherever it is shown: letter-boxed, not
// stretched to the window's shape. The enlarged thumbnail shows nothing hidden at its edge.
TEST_F(WindowFitTest, PicturesKeepTheirProportions) {
    loadLong();
    dialogs.services().setScreenArea(QRect(0, 0, 1920, 1080));
    PictureWindows pictures(state, nullptr);

    pictures.openViewer("portrait.jpg", ImageWindow::Source::JavaList);
    ASSERT_EQ(pictures.windows().size(), 1);
    expectProportion(pictures.windows().first()->picture(), 0.5, "viewer");
    pictures.windows().first()->resize(300, 200); // as the legend editor's picture window is
    expectProportion(pictures.windows().first()->picture(), 0.5, "smaller viewer");

    selectJava({2});
    pictures.showThumbnails(ImageWindow::Source::JavaList, true, false);
    state.ThumbnailsShown = true;
    ASSERT_EQ(pictures.windows().size(), 1);
    ImageWindow* thumb = pictures.windows().first();
    expectProportion(thumb->picture(), 0.5, "thumbnail");
    QTest::mouseClick(thumb->picture(), Qt::LeftButton);
    ASSERT_EQ(thumb->mode(), ImageWindow::Mode::Enlarged);
    expectProportion(thumb->picture(), 0.5, "enlarged thumbnail");
    EXPECT_FALSE(thumb->findChild<QLabel*>("lblRemovedInfo")->isVisible());
    QTest::mouseClick(thumb->picture(), Qt::LeftButton);
    expectProportion(thumb->picture(), 0.5, "thumbnail again");
    pictures.closeAll();
    state.ThumbnailsShown = false;

    // the picture beside the insert point
    selectFiles({3});
    selectJava({2});
    InsertOptionsWindow options(state);
    QTest::mouseClick(options.box(2), Qt::LeftButton);
    options.show();
    expectProportion(options.findChild<QLabel*>("imgInsert_1"), 0.5, "insert point");
    expectProportion(options.findChild<QLabel*>("imgInsert_0"), 4.0 / 3.0, "before the insert point");
}

// Windows open over the window they belong to and wholly on the screen; the
// thumbnail grid is left in front of the main window.
TEST_F(WindowFitTest, WindowsOpenOverTheirOwner) {
    loadLong();
    QWidget main;
    main.setGeometry(60, 50, 360, 260);
    main.show();
    PictureWindows pictures(state, &main);

    pictures.openViewer(kLongName, ImageWindow::Source::JavaList);
    ASSERT_EQ(pictures.windows().size(), 1);
    expectOver(pictures.windows().first(), &main, "viewer");
    pictures.closeAll();

    QPointer<LegendEditorWindow> legends = new LegendEditorWindow(state, pictures, &main);
    legends->show();
    expectOver(legends, &main, "legend editor");
    legends->list()->setCurrentItem(legends->list()->topLevelItem(0));
    legends->showRowPicture(); // above the editor, on the screen
    ASSERT_EQ(pictures.windows().size(), 1);
    EXPECT_TRUE(main.screen()->availableGeometry().contains(pictures.windows().first()->frameGeometry()));
    legends->close();
    pictures.closeAll();

    LocalServer server;
    QPointer<LayoutEditorWindow> layout = new LayoutEditorWindow(state, server, pictures, &main);
    layout->show();
    expectOver(layout, &main, "layout editor");
    layout->toggleImageInfo();
    expectOver(layout->imageProperties(), layout, "image properties");
    layout->exitWithoutSaving();

    // the grid is what the user asked to see: the main window is not raised over it
    struct Raises : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            count += e->type() == QEvent::ZOrderChange ? 1 : 0;
            return false;
        }
    } raises;
    main.installEventFilter(&raises);
    dialogs.services().setScreenArea(QRect(0, 0, 800, 600));
    selectJava({0, 1, 2});
    pictures.showThumbnails(ImageWindow::Source::JavaList, true, false);
    EXPECT_EQ(pictures.windows().size(), 3);
    EXPECT_EQ(raises.count, 0);
    main.removeEventFilter(&raises);
    pictures.closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Esc closes a picture window (an enlarged thumbnail returns to its cell) and leaves
// a window as its cancel button does; Enter presses the default button.
TEST_F(WindowFitTest, EscAndEnter) {
    loadLong();
    dialogs.services().setScreenArea(QRect(0, 0, 1920, 1080));
    PictureWindows pictures(state, nullptr);

    // the insert options: Esc keeps the options as they were, Enter inserts
    InsertOptions_Save({InsertType::Behind, InsertOrder::Descending});
    const struct {
        Qt::Key key;
        bool cancelled;
        InsertType stored;
    } keys[] = {{Qt::Key_Escape, true, InsertType::Behind}, {Qt::Key_Return, false, InsertType::Front}};
    for (const auto& k : keys) {
        SCOPED_TRACE(int(k.key));
        selectFiles({3});
        InsertOptionsWindow options(state);
        options.show();
        QTest::mouseClick(options.box(0), Qt::LeftButton);
        QTest::keyClick(&options, k.key);
        EXPECT_FALSE(options.isVisible());
        EXPECT_EQ(options.cancelled(), k.cancelled);
        EXPECT_EQ(InsertOptions_Load().type, k.stored);
        InsertOptions_Save({InsertType::Behind, InsertOrder::Descending});
    }

    // the legend editor: Enter saves the line, wherever the focus is; Esc leaves as Exit does
    QPointer<LegendEditorWindow> legends = new LegendEditorWindow(state, pictures);
    legends->show();
    legends->rowClicked(legends->list()->topLevelItem(0));
    legends->editor()->setPlainText("Evening light");
    legends->list()->setFocus();
    QTest::keyClick(legends->list(), Qt::Key_Return);
    EXPECT_EQ(state.javaRecords[size_t(JavaRecords_IndexOf(state, "a.jpg"))].Legend, "Evening light");
    EXPECT_TRUE(legends->lineSaved());
    dialogs->expect(" JAVASCRIPT NOT UPDATED !", MsgAnswer::Cancel);
    QTest::keyClick(legends->list(), Qt::Key_Escape);
    dialogs.verify();
    EXPECT_TRUE(legends->isVisible()); // "Continue editing legends..."
    dialogs->expect(" JAVASCRIPT NOT UPDATED !", MsgAnswer::Ok);
    QTest::keyClick(legends, Qt::Key_Escape);
    dialogs.verify();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(legends.isNull());

    // the layout editor and its image information window
    LocalServer server;
    QPointer<LayoutEditorWindow> layout = new LayoutEditorWindow(state, server, pictures);
    layout->show();
    layout->toggleImageInfo();
    QPointer<ImagePropertiesWindow> info = layout->imageProperties();
    ASSERT_FALSE(info.isNull());
    QTest::keyClick(info->grid(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(info.isNull());
    EXPECT_EQ(layout->imageInfoButton()->text(), "Show Image Info");
    QTest::keyClick(layout, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(layout.isNull());

    // picture windows
    pictures.openViewer(kLongName, ImageWindow::Source::JavaList);
    ASSERT_EQ(pictures.windows().size(), 1);
    QTest::keyClick(pictures.windows().first(), Qt::Key_Escape);
    EXPECT_TRUE(pictures.windows().isEmpty());

    selectJava({0});
    pictures.showThumbnails(ImageWindow::Source::JavaList, true, false);
    state.ThumbnailsShown = true;
    ASSERT_EQ(pictures.windows().size(), 1);
    ImageWindow* thumb = pictures.windows().first();
    QTest::mouseClick(thumb->picture(), Qt::LeftButton);
    ASSERT_EQ(thumb->mode(), ImageWindow::Mode::Enlarged);
    QTest::mouseClick(thumb->button(9), Qt::LeftButton); // View as HTML
    QPointer<LegendPreviewWindow> preview = thumb->preview();
    ASSERT_FALSE(preview.isNull());
    QTest::keyClick(preview, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
    QTest::keyClick(thumb, Qt::Key_Escape);
    EXPECT_EQ(thumb->mode(), ImageWindow::Mode::Thumbnail);
    QTest::keyClick(thumb, Qt::Key_Escape);
    EXPECT_TRUE(pictures.windows().isEmpty());
    state.ThumbnailsShown = false;
}

// The legend editor shows character references as the characters they stand for;
// a legend saved unchanged, or changed, keeps the references it was stored with.
TEST_F(WindowFitTest, LegendEditorShowsCharactersKeepsStoredReferences) {
    loadLong();
    PictureWindows pictures(state, nullptr);
    JavaFileRecord& record = state.javaRecords[size_t(JavaRecords_IndexOf(state, "a.jpg"))];
    record.Legend = "Caf&#233; &ndash; <b>Bar</b> &amp; more";
    QPointer<LegendEditorWindow> legends = new LegendEditorWindow(state, pictures);
    legends->show();
    QTreeWidgetItem* row = legends->list()->topLevelItem(0);
    EXPECT_EQ(row->text(2), "Caf\u00E9 \u2013 <b>Bar</b> &amp; more");
    legends->rowClicked(row);
    EXPECT_EQ(legends->editor()->toPlainText(), "Caf\u00E9 \u2013 <b>Bar</b> &amp; more");

    QTest::mouseClick(legends->action(0), Qt::LeftButton); // Save Line, nothing changed
    EXPECT_EQ(record.Legend, "Caf&#233; &ndash; <b>Bar</b> &amp; more");

    legends->rowClicked(row);
    legends->editor()->setPlainText(legends->editor()->toPlainText() + " \u2013 Grill");
    QTest::mouseClick(legends->action(0), Qt::LeftButton);
    EXPECT_EQ(record.Legend, "Caf&#233; &ndash; <b>Bar</b> &amp; more &ndash; Grill");
    EXPECT_EQ(row->text(2), "Caf\u00E9 \u2013 <b>Bar</b> &amp; more \u2013 Grill");

    QTest::mouseClick(legends->edit(8), Qt::LeftButton); // Undo: back to the row's legend, shown
    EXPECT_EQ(legends->editor()->toPlainText(), "Caf\u00E9 \u2013 <b>Bar</b> &amp; more \u2013 Grill");
    QTest::mouseClick(legends->action(2), Qt::LeftButton); // Update and Close
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(legends.isNull());
}

// A click on a part of the layout editor's preview moves the focus to the list that
// sets it; the strips along its bottom and right edges stand for the largest width and height.
TEST_F(WindowFitTest, PreviewPartsLeadToTheirLists) {
    loadLong();
    PictureWindows pictures(state, nullptr);
    LocalServer server;
    QPointer<LayoutEditorWindow> layout = new LayoutEditorWindow(state, server, pictures);
    layout->show();
    layout->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(layout));
    const struct {
        const char* part;
        LayoutEditorWindow::List list;
    } parts[] = {{"lblWidthDummy", LayoutEditorWindow::Width},
                 {"lblHeightDummy", LayoutEditorWindow::Height},
                 {"lblLegend", LayoutEditorWindow::LegendWidth},
                 {"lblNumColumns", LayoutEditorWindow::Columns}};
    for (const auto& p : parts) {
        SCOPED_TRACE(p.part);
        auto* part = layout->previewPicture()->findChild<QLabel*>(p.part);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->isVisible());
        QTest::mouseClick(part, Qt::LeftButton, {}, part->rect().center());
        EXPECT_TRUE(layout->list(p.list)->hasFocus());
    }
    layout->exitWithoutSaving();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
