// Times what a user does in the real main window on a large slideshow and a
// large folder: the window runs offscreen on a fresh settings store, every
// message box is answered by the scripted dialogs, and each action is timed
// from the click until the window has no queued work left and its lists show
// the result. It prints figures only; a missed goal is reported, never failed.
//
//   QT_QPA_PLATFORM=offscreen window_bench [pictures] [folder files]
#include "common/ScriptedDialogs.h"
#include "common/Services.h"
#include "common/TextFile.h"
#include "common/ui/SelectableListView.h"
#include "quorrel/editing/ui/InsertOptionsWindow.h"
#include "quorrel/editing/ui/LegendEditorWindow.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ui/FolderListWidget.h"
#include "quorrel/shell/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace quorrel;
using common::MsgAnswer;

namespace {

// HOME and the XDG folders in a fresh temporary folder for the whole run, so
// that the window's settings and caches never reach the real user's.
class UserFolders {
public:
    // Each folder is created before its variable is set, so code that expects HOME or an XDG
    // folder to exist finds it. The environment belongs to the whole process, which is why the
    // object has to be built before anything looks these paths up.
    UserFolders() {
        const QList<QPair<const char*, QString>> vars = {{"HOME", QStringLiteral("/home")},
                                                         {"XDG_CONFIG_HOME", QStringLiteral("/config")},
                                                         {"XDG_CACHE_HOME", QStringLiteral("/cache")},
                                                         {"XDG_DATA_HOME", QStringLiteral("/data")}};
        for (const auto& [name, sub] : vars) {
            QDir().mkpath(m_dir.path() + sub);
            qputenv(name, QFile::encodeName(m_dir.path() + sub));
        }
    }
    QString root() const { return m_dir.path(); }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }

private:
    // Deletes the whole tree when it is destroyed, so this object must outlive all that still
    // reads or writes below root().
    QTemporaryDir m_dir;
};

// The templates are looked up in the css folder beside the executable, which needs a living
// application object, because applicationDirPath() relies on it.
QString templateText(const QString& name) {
    return common::readTextFile(QCoreApplication::applicationDirPath() + QStringLiteral("/css/") + name).text;
}

// An entry line of _jas.js as the program writes it.
QString entryLine(const QString& name, const QString& legend, bool last) {
    // For "p00001.jpg" and "Legend 1" the line starts with ["p00001.jpg","Legend 1<br> and shows
    // P00001.JPG in bold as the file info. The legend goes in unescaped, so it must hold no double
    // quote. The last entry of the array gets no trailing comma.
    return QStringLiteral("[\"") + name + QStringLiteral("\",\"") + legend +
           QStringLiteral("<br><font style='font-size:10px'><i>FileInfo: </i><b>") + name.toUpper() +
           QStringLiteral("</b><i>, 14/07/2022 18:07:49</i></font>\", \"\"]") +
           (last ? QString() : QStringLiteral(","));
}

// A slideshow folder as a new slideshow is made from the shipped templates:
// _jas.js holding the entries, the page and the style files (no pictures).
void makeSlideshow(const QString& folder, const QStringList& entryLines) {
    // mkpath creates the missing parents too, so this one call also makes the slideshow folder
    // itself.
    QDir().mkpath(folder + QStringLiteral("/_layout"));
    QString php = templateText(QStringLiteral("jasphp.txt"));
    // The placeholders are filled one after the other on the same text. No value contains a
    // placeholder, so the order of the pairs does not matter; keep it so when adding one.
    const QList<QPair<QString, QString>> fills = {
        {QStringLiteral("§ProtectedInfo§"), QString()},
        {QStringLiteral("§CharacterSet§"), QStringLiteral("UTF-8")},
        {QStringLiteral("§SlideshowTitle§"), QStringLiteral("Big")},
        {QStringLiteral("§ColCssPath§"), QStringLiteral("_layout/jas_1-col.css")},
        {QStringLiteral("§GradientImage§"), QStringLiteral("Img=gradient.jpg")},
        {QStringLiteral("§BackgroundGradient§"), QStringLiteral("Bgr=background_gradient.jpg")},
        {QStringLiteral("§PageSubTitle§"), QStringLiteral("Many pictures")},
        {QStringLiteral("§CopyrightInfo§"), QStringLiteral("\u00A9 Bench")},
        {QStringLiteral("§IEcss§"), QStringLiteral("_layout/ie.css")}};
    for (const auto& [key, value] : fills)
        php.replace(key, value);
    common::writeTextFile(folder + QStringLiteral("/_jas.php"), php);
    // The entries are joined with CRLF and set between the left and right halves of the script
    // template. The comma between two entries comes from entryLine, not from this join.
    const QString js = templateText(QStringLiteral("js_left.txt")) + entryLines.join(QStringLiteral("\r\n")) +
                       QStringLiteral("\r\n") + templateText(QStringLiteral("js_right.txt"));
    common::writeTextFile(folder + QStringLiteral("/_jas.js"), js);
    const QString css = QCoreApplication::applicationDirPath() + QStringLiteral("/css/");
    const QString layout = folder + QStringLiteral("/_layout/");
    for (int n = 1; n <= 7; ++n) {
        const QString name = QStringLiteral("jas_%1-col.css").arg(n);
        QFile::copy(css + name, layout + name);
    }
    QFile::copy(css + QStringLiteral("background_gradient.jpg"),
                layout + QStringLiteral("background_gradient.jpg"));
    // Two templates change their extension on the way: fonts.txt and ie.txt become the style
    // sheets fonts.css and ie.css. The page filled in above refers to the second one as
    // _layout/ie.css.
    QFile::copy(css + QStringLiteral("fonts.txt"), layout + QStringLiteral("fonts.css"));
    QFile::copy(css + QStringLiteral("ie.txt"), layout + QStringLiteral("ie.css"));
}

// Runs queued work until a round finds nothing left to do.
void settle() {
    // The number of rounds is fixed at four. An event handled in one round may post further work,
    // which a later round then picks up, so short chains of queued work are finished before the
    // caller goes on.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Takes its own copy, so sorting does not disturb the order in which the caller prints its runs.
// {5, 1, 3} gives 3, {4, 1, 3, 2} gives 2.5 as the mean of the middle two, and an empty list gives
// 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Encodes a single-colour picture in memory, so that the same bytes can be written under thousands
// of names without encoding each time.
QByteArray smallJpeg(int hue) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(hue, 160, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 80);
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Runs `act` on the next modal window as soon as it shows, checking on every
// turn of its event loop (no fixed delay).
void onNextModal(std::function<void(QWidget*)> act) {
    // Must be called before the action that opens the window, because a modal window runs its own
    // event loop inside that click and the caller gets no turn until it closes. The zero timer
    // fires inside that loop. It stays armed until some modal window shows, so pair each call with
    // an action that opens one.
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before act runs, since act may spin the event loop again and would otherwise be
        // called a second time. deleteLater is used because the timer is still in the middle of
        // emitting its signal.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Drives one main window through a fixed sequence of timed actions. The steps share the window,
// its state and the folders from makeData, and each leaves the lists in the condition the next one
// starts from, so they cannot be freely reordered. Every timed action follows one pattern: prepare
// the selection, queue the expected answers, time the click, then report what was not expected.
class Bench {
public:
    // The folders are kept by reference and must outlive the bench.
    Bench(const UserFolders& folders, int pictures, int folderFiles)
        : m_pictures(pictures), m_folderFiles(folderFiles), m_folders(folders) {}
    int run();

private:
    // Searches the whole widget tree below the main window by object name. A name that is not
    // found is printed and gives null.
    template <class T> T* child(const QString& name) const {
        T* w = m_win->findChild<T*>(name);
        if (!w)
            std::printf("   (no widget %s)\n", qPrintable(name));
        return w;
    }
    QAction* menuEntry(const QString& menuName, const QString& caption) const;
    void click(const QString& button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // times one action to the idle window, in milliseconds
    double timed(const std::function<void()>& act);
    void report(const QString& action, const std::vector<double>& runs, double goal,
                bool strictlyBelow = false);
    void note(const QString& text) { std::printf("   note: %s\n", qPrintable(text)); }
    // messages nobody expected since the last look, as notes
    void noteSurprises();
    void select(common::SelectableList& list, const QStringList& names);

    void makeData();
    void openSlideshow();
    void listActions();
    void legendSaved();
    void batchAndModes();
    void bigFolder();
    void parts();

    int m_pictures, m_folderFiles;
    const UserFolders& m_folders;
    common::ScriptedDialogs m_dialogs;
    // Holds a pointer to m_dialogs, so it has to stay declared after it. In the same way m_win
    // follows m_state, which makes the window go first on destruction.
    common::Services m_services{&m_dialogs};
    std::unique_ptr<QuorrelState> m_state;
    std::unique_ptr<MainWindow> m_win;
    // Folder paths filled in by makeData; the other steps rely on them.
    QString m_show, m_empty, m_batch, m_big;
    QStringList m_extra; // pictures in the folder but not in the slideshow
    // Counted by report and printed at the end; it does not affect the exit code.
    int m_missed = 0;
};

// Finds an entry by the caption a user reads, without its mnemonic marks. The search covers
// actions owned by the menu or by anything below it, so entries of submenus are found too. Gives
// null if the menu or the entry is absent.
QAction* Bench::menuEntry(const QString& menuName, const QString& caption) const {
    auto* menu = m_win->findChild<QMenu*>(menuName);
    if (!menu)
        return nullptr;
    for (QAction* a : menu->findChildren<QAction*>()) {
        QString text = a->text();
        // A double ampersand stands for a real one and a single ampersand marks the mnemonic. The
        // real ones are parked as \x01 while the marks are removed, so "Save && &Close" compares
        // as "Save & Close".
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        if (text == caption)
            return a;
    }
    return nullptr;
}

// The first settle is outside the clock, so work left over from earlier steps is not charged to
// this action. The second is inside it, so repaints and other work queued by the action are.
double Bench::timed(const std::function<void()>& act) {
    settle();
    QElapsedTimer t;
    t.start();
    act();
    settle();
    return double(t.nsecsElapsed()) / 1e6;
}

// Judges the median, so one slow run among several does not miss the goal. With a goal of 1000, a
// median of exactly 1000.0 is met by default but missed when strictlyBelow is set.
void Bench::report(const QString& action, const std::vector<double>& runs, double goal, bool strictlyBelow) {
    const double ms = median(runs);
    const bool met = strictlyBelow ? ms < goal : ms <= goal;
    if (!met)
        ++m_missed;
    QString runsText;
    for (double r : runs)
        runsText += QString::number(r, 'f', 1) + QLatin1Char(' ');
    std::printf("%-44s %9.1f ms   goal %s %5.0f ms   %-6s  (%zu run%s: %s)\n", qPrintable(action), ms,
                strictlyBelow ? "< " : "<=", goal, met ? "met" : "MISSED", runs.size(),
                runs.size() == 1 ? "" : "s", qPrintable(runsText.trimmed()));
    // Shows each result at once even when the output goes to a pipe or a file, where stdout is
    // normally buffered in blocks.
    std::fflush(stdout);
}

// Called after each action and not only at the end, so a note stands next to the action that
// caused it. A message found in both lists is printed once, as unexpected. The final clear keeps
// leftovers from being counted against the next action.
void Bench::noteSurprises() {
    for (const QString& f : m_dialogs.failures())
        note(QStringLiteral("unexpected: ") + f);
    for (const QString& p : m_dialogs.problems())
        if (!m_dialogs.failures().contains(p))
            note(QStringLiteral("unused: ") + p);
    m_dialogs.clear();
}

// Replaces the selection instead of adding to it. Names not in the list are skipped without a
// message, and a name listed twice selects its first place. The texts are fetched once because the
// loop searches them for each name; callers do this outside the timed part.
void Bench::select(common::SelectableList& list, const QStringList& names) {
    list.setAllSelected(false);
    const QStringList texts = list.texts();
    for (const QString& n : names) {
        const int i = int(texts.indexOf(n));
        if (i >= 0)
            list.setSelected(i, true);
    }
}

// Builds all four folders on disk before any window exists, so none of this work falls into a
// measurement. The names are padded with zeros, so that sorting them as text gives the numeric
// order.
void Bench::makeData() {
    QElapsedTimer t;
    t.start();
    const QString docRoot = m_folders.home() + QStringLiteral("/_WEB_DESIGN");
    m_show = docRoot + QStringLiteral("/site/slideshow/Big");
    QStringList entries;
    for (int i = 1; i <= m_pictures; ++i)
        entries << entryLine(QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0')),
                             QStringLiteral("Legend %1").arg(i), i == m_pictures);
    makeSlideshow(m_show, entries);
    // a few real pictures under many names
    const QByteArray jpegs[4] = {smallJpeg(0), smallJpeg(90), smallJpeg(180), smallJpeg(270)};
    // The names match the entries written above one for one. The four pictures take turns:
    // p00001.jpg gets the one with hue 90 and p00004.jpg the one with hue 0.
    for (int i = 1; i <= m_pictures; ++i)
        writeBytes(m_show + QStringLiteral("/p%1.jpg").arg(i, 5, 10, QLatin1Char('0')), jpegs[i % 4]);
    for (int i = 1; i <= 100; ++i) {
        m_extra << QStringLiteral("x%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        writeBytes(m_show + QLatin1Char('/') + m_extra.last(), jpegs[i % 4]);
    }
    m_empty = m_folders.root() + QStringLiteral("/empty");
    QDir().mkpath(m_empty);
    m_batch = m_folders.root() + QStringLiteral("/batch");
    QDir().mkpath(m_batch);
    for (int i = 1; i <= 100; ++i)
        writeBytes(m_batch + QStringLiteral("/doc%1.txt").arg(i, 3, 10, QLatin1Char('0')), "text");
    m_big = m_folders.root() + QStringLiteral("/big");
    QDir().mkpath(m_big);
    for (int i = 1; i <= m_folderFiles; ++i)
        writeBytes(m_big + QStringLiteral("/file%1.txt").arg(i, 6, 10, QLatin1Char('0')), "x");
    std::printf("made %d pictures (+%d not in the slideshow) in %s and %d files in %s (%.1f s)\n\n",
                m_pictures, int(m_extra.size()), qPrintable(m_show), m_folderFiles, qPrintable(m_big),
                double(t.elapsed()) / 1000);
}

void Bench::openSlideshow() {
    // Stored before the state and the window are built, so a path read at startup already points
    // into the temporary folders.
    saveSetting(Setting::OpenPathImg, m_empty);
    saveSetting(Setting::OpenPathBatch, m_batch);
    m_state = std::make_unique<QuorrelState>(m_services);
    m_win = std::make_unique<MainWindow>(*m_state);
    m_win->resize(1200, 900);
    m_win->show();
    settle();

    std::vector<double> openRuns, importRuns, bothRuns;
    for (int run = 0; run < 3; ++run) {
        // From the second run on, the window first leaves for the empty folder, outside the clock,
        // so that each timed opening has to fill the list anew.
        if (run > 0) {
            m_win->openFolder(m_empty);
            settle();
            noteSurprises();
        }
        const double open = timed([this] { m_win->openFolder(m_show); });
        // Both answers are queued before the import is triggered, because the boxes are raised
        // inside trigger() and it does not return until they are answered.
        m_dialogs.expect(QStringLiteral(" ANALYSING SYSTEM FILES ! "), MsgAnswer::Ok);
        m_dialogs.expect(QStringLiteral(" SYSTEM FILES OK !"), MsgAnswer::Ok);
        QAction* import =
            menuEntry(QStringLiteral("mnuSlideshow"), QStringLiteral("Import Data From Javascript..."));
        if (!import) {
            note(QStringLiteral("no Import entry in the Slideshow menu"));
            return;
        }
        const double loaded = timed([import] { import->trigger(); });
        noteSurprises();
        openRuns.push_back(open);
        importRuns.push_back(loaded);
        bothRuns.push_back(open + loaded);
    }
    std::printf("   image list %d, java list %d entries\n", m_state->imageFiles.count(),
                m_state->javaFiles.count());
    // The total is the median of the sums, not the sum of the medians below it, so the figures
    // need not add up. Openings of 1, 2, 9 with imports of 9, 1, 2 have medians of 2 and 2, but a
    // total of 10.
    report(QStringLiteral("open slideshow folder, lists filled"), bothRuns, 500);
    report(QStringLiteral("  of which: folder opened (image list)"), openRuns, 500);
    report(QStringLiteral("  of which: import (java list)"), importRuns, 500);
}

void Bench::listActions() {
    // The block is taken from the middle of the list, where it has room to move both ways: with
    // 5000 entries it is the rows 2500 to 2509, counted from 0. The names are kept, not the rows,
    // so the block can be found again after it has moved.
    const int n = m_state->javaFiles.count();
    QStringList block;
    for (int i = n / 2; i < n / 2 + 10; ++i)
        block << m_state->javaFiles.at(i);

    for (const auto& [button, caption] :
         {std::pair{QStringLiteral("cmdList1Function_0"), QStringLiteral("list: up (block of 10)")},
          std::pair{QStringLiteral("cmdList1Function_1"), QStringLiteral("list: down (block of 10)")}}) {
        std::vector<double> runs;
        for (int run = 0; run < 5; ++run) {
            select(m_state->javaFiles, block);
            // The button name is captured as a copy under a new name, because C++17 does not let a
            // lambda capture a structured binding directly.
            runs.push_back(timed([this, b = button] { click(b); }));
            noteSurprises();
        }
        report(caption, runs, 100);
    }

    // a list that shows a new order shows its first thumbnails, and says how
    // many it left out
    const auto expectThumbnails = [this] {
        m_dialogs.expect(QStringLiteral(" Thunbnail Overflow !"), MsgAnswer::Ok);
    };
    std::vector<double> invertRuns;
    // The odd number of runs matters: five inversions leave the list inverted, which is the
    // starting order the sort below needs. An even number would put the original order back.
    for (int run = 0; run < 5; ++run) {
        expectThumbnails();
        invertRuns.push_back(timed([this] { click(QStringLiteral("cmdList1Function_3")); }));
        noteSurprises();
    }
    report(QStringLiteral("list: invert"), invertRuns, 100);

    // sorted from the inverted order, and the sort undone, so that each sort moves every entry
    std::vector<double> sortRuns, unsortRuns;
    for (int run = 0; run < 3; ++run) {
        // Asked again before each sort, since the warning is expected only while this flag is set.
        // Queuing an answer nobody asks for would show up as an unused one.
        if (m_state->SortOffered)
            m_dialogs.expect(QStringLiteral(" WARNING !"), MsgAnswer::Ok);
        expectThumbnails();
        sortRuns.push_back(timed([this] { click(QStringLiteral("cmdList1Function_2")); }));
        noteSurprises();
        // the second click puts the order back
        expectThumbnails();
        unsortRuns.push_back(timed([this] { click(QStringLiteral("cmdList1Function_2")); }));
        noteSurprises();
    }
    report(QStringLiteral("list: sort"), sortRuns, 100);
    report(QStringLiteral("list: sort undone (second click)"), unsortRuns, 100);

    std::vector<double> insertRuns, removeRuns;
    for (int run = 0; run < 3; ++run) {
        m_state->javaFiles.setAllSelected(false);
        select(m_state->imageFiles, m_extra);
        if (m_state->imageFiles.selectedCount() != int(m_extra.size()))
            note(QStringLiteral("only %1 of the 100 pictures selected")
                     .arg(m_state->imageFiles.selectedCount()));
        // the insert window with its stored choices, then the question
        onNextModal([](QWidget* w) {
            // The window is checked by type, so a different modal window is left alone. The
            // question that follows is answered by the scripted dialogs.
            if (auto* options = qobject_cast<InsertOptionsWindow*>(w))
                QTest::mouseClick(options->action(0), Qt::LeftButton);
        });
        m_dialogs.expect(QStringLiteral(" INSERT IMAGES !"), MsgAnswer::Ok);
        // The count before the click shows whether the insertion took place. A difference other
        // than 100 is printed as a note, since the time would then describe another action.
        const int before = m_state->javaFiles.count();
        insertRuns.push_back(timed([this] { click(QStringLiteral("cmdList1Actions_0")); }));
        noteSurprises();
        if (m_state->javaFiles.count() != before + int(m_extra.size()))
            note(QStringLiteral("insert: java list %1 -> %2").arg(before).arg(m_state->javaFiles.count()));

        // Removes exactly the pictures just inserted, so the next run starts from the same list
        // length and inserts the same names again.
        m_state->imageFiles.setAllSelected(false);
        select(m_state->javaFiles, m_extra);
        const int withExtra = m_state->javaFiles.count();
        removeRuns.push_back(timed([this] { click(QStringLiteral("cmdList1Actions_1")); }));
        noteSurprises();
        if (m_state->javaFiles.count() != withExtra - int(m_extra.size()))
            note(QStringLiteral("remove: java list %1 -> %2").arg(withExtra).arg(m_state->javaFiles.count()));
    }
    report(QStringLiteral("list: insert 100 pictures"), insertRuns, 100);
    report(QStringLiteral("list: remove 100 pictures"), removeRuns, 100);
}

void Bench::legendSaved() {
    m_state->javaFiles.setAllSelected(false);
    const double opening = timed([this] { click(QStringLiteral("cmdList1Actions_2")); });
    noteSurprises();
    // Without the editor the rest of this step is left out too, including the legend block from
    // the Save menu.
    LegendEditorWindow* editor = m_win->legendEditor();
    if (!editor) {
        note(QStringLiteral("the legend editor did not open; legend save not timed"));
        return;
    }
    report(QStringLiteral("legend editor opened (not a list action)"), {opening}, 100);
    QTreeWidget* list = editor->list();
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        // Each run edits another entry from the middle of the list: with 5000 entries these are
        // the rows 2500 to 2504.
        QTreeWidgetItem* item = list->topLevelItem(list->topLevelItemCount() / 2 + run);
        // The click below is aimed at a position in the viewport, so the row must first be
        // scrolled into view; a row outside it has no usable rectangle.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        // Selecting everything makes the typed text replace the old legend. Typing and its queued
        // work are finished before the clock starts, so the figure covers the save alone.
        editor->editor()->selectAll();
        QTest::keyClicks(editor->editor(), QStringLiteral("Edited %1").arg(run));
        settle();
        noteSurprises();
        runs.push_back(timed([editor] { QTest::mouseClick(editor->action(0), Qt::LeftButton); }));
        noteSurprises();
    }
    report(QStringLiteral("list: legend saved (legend editor)"), runs, 100);
    QTest::mouseClick(editor->action(2), Qt::LeftButton);
    settle();
    noteSurprises();

    // the legend block of the whole list saved to a file, from the Save menu
    QAction* save =
        menuEntry(QStringLiteral("mnuSave"), QStringLiteral("Save Legend Block - UTF-8  (No Sorting)..."));
    if (!save) {
        note(QStringLiteral("no legend block entry in the Save menu; its save not timed"));
        return;
    }
    QDir().mkpath(m_folders.root() + QStringLiteral("/out"));
    std::vector<double> blockRuns;
    for (int run = 0; run < 5; ++run) {
        // The selection is set again for each run, and each run saves under its own file name, so
        // no earlier file is in the way.
        m_state->javaFiles.setAllSelected(true);
        m_dialogs.expectSaveFile(m_folders.root() + QStringLiteral("/out/legends%1.txt").arg(run));
        blockRuns.push_back(timed([save] { save->trigger(); }));
        noteSurprises();
    }
    m_state->javaFiles.setAllSelected(false);
    report(QStringLiteral("legend block saved (Save menu, 5,000)"), blockRuns, 100);
}

void Bench::batchAndModes() {
    // image mode -> batch mode (on the batch folder) -> image mode (on the slideshow)
    std::vector<double> toBatch, toImage;
    for (int run = 0; run < 3; ++run) {
        // The same button switches both ways, so the two clicks form a round trip and each run
        // starts in image mode again.
        toBatch.push_back(timed([this] { click(QStringLiteral("cmdImageMode")); }));
        noteSurprises();
        toImage.push_back(timed([this] { click(QStringLiteral("cmdImageMode")); }));
        noteSurprises();
    }
    std::printf("   back in image mode: image list %d, java list %d entries\n", m_state->imageFiles.count(),
                m_state->javaFiles.count());
    report(QStringLiteral("mode: image -> batch (100-file folder)"), toBatch, 100);
    report(QStringLiteral("mode: batch -> image (slideshow, loaded)"), toImage, 100);

    // the titles panel's Add step on one selected file of the batch folder, undone between runs
    click(QStringLiteral("cmdImageMode"));
    settle();
    m_win->openFolder(m_batch);
    settle();
    click(QStringLiteral("cmdModeBatch_DT"));
    settle();
    noteSurprises();
    auto* title = child<QLineEdit>(QStringLiteral("txtEditFileTitle"));
    std::vector<double> addRuns, panelRuns;
    for (int run = 0; run < 3; ++run) {
        select(m_state->imageFiles, {QStringLiteral("doc050.txt")});
        // The text is typed key by key and not set directly, so the field sends the same signals
        // as for a user.
        title->clear();
        QTest::keyClicks(title, QStringLiteral("NEW"));
        m_dialogs.expect(QStringLiteral(" WARNING !"), MsgAnswer::Ok);
        addRuns.push_back(timed([this] { click(QStringLiteral("cmdAction_0")); }));
        noteSurprises();
        // Looked at before the undo, which brings the old name back: if doc050.txt is still there
        // now, the step did not rename it.
        if (QFile::exists(m_batch + QStringLiteral("/doc050.txt")))
            note(QStringLiteral("the Add step renamed nothing"));
        // The undo is not timed. It restores doc050.txt, which the next run selects by that name.
        click(QStringLiteral("cmdAction_2")); // Undo
        settle();
        noteSurprises();
    }
    report(QStringLiteral("batch: Add step (1 of 100 files)"), addRuns, 100);

    for (int run = 0; run < 3; ++run) {
        // Both directions go into one list, so three runs give six values and the median is the
        // mean of the middle two.
        panelRuns.push_back(timed([this] { click(QStringLiteral("cmdDateTime_DT")); }));
        panelRuns.push_back(timed([this] { click(QStringLiteral("cmdModeBatch_DT")); }));
        noteSurprises();
    }
    report(QStringLiteral("batch: switch between its two panels"), panelRuns, 100);
}

void Bench::bigFolder() {
    // batch mode lists every file of a folder
    std::vector<double> runs;
    int listed = 0;
    for (int run = 0; run < 3; ++run) {
        // Going back to the small folder first makes each timed opening a real change of folder.
        m_win->openFolder(m_batch);
        settle();
        noteSurprises();
        runs.push_back(timed([this] { m_win->openFolder(m_big); }));
        noteSurprises();
        listed = m_state->imageFiles.count();
    }
    std::printf("   file list shows %d entries\n", listed);
    report(QStringLiteral("list the %1-file folder (batch mode)").arg(m_folderFiles), runs, 1000, true);

    // with 100 files selected, the Add step on the big folder
    std::vector<double> addRuns;
    auto* title = child<QLineEdit>(QStringLiteral("txtEditFileTitle"));
    for (int run = 0; run < 2; ++run) {
        QStringList names;
        // Picks every seventh file, from file000007.txt to file000700.txt, so the selection is
        // spread out and not one block. With fewer than 700 files the names that do not exist are
        // skipped by select.
        for (int i = 1; i <= 100; ++i)
            names << QStringLiteral("file%1.txt").arg(i * 7, 6, 10, QLatin1Char('0'));
        select(m_state->imageFiles, names);
        title->clear();
        QTest::keyClicks(title, QStringLiteral("NEW"));
        m_dialogs.expect(QStringLiteral(" WARNING !"), MsgAnswer::Ok);
        addRuns.push_back(timed([this] { click(QStringLiteral("cmdAction_0")); }));
        noteSurprises();
        click(QStringLiteral("cmdAction_2")); // Undo
        settle();
        noteSurprises();
    }
    report(QStringLiteral("batch: Add step (100 of the big folder)"), addRuns, 100);
}

// The steps the list actions repeat, timed alone on the loaded slideshow: no
// goal of their own, they say where the time of an action goes.
void Bench::parts() {
    std::printf("   parts of the list actions (no goal):\n");
    std::vector<double> block, write;
    for (int run = 0; run < 5; ++run) {
        // The result is stored in the state, as the block is part of what the slideshow holds.
        // These figures bypass report, so they can never count as a missed goal.
        block.push_back(timed([this] { m_state->ss.jsLegendBlock = JavaScript_BuildLegendBlock(*m_state); }));
        write.push_back(timed([this] { JavaScript_Write(*m_state); }));
    }
    // Three spaces and 41 characters add up to the 44 of the action column in report, which keeps
    // the figures aligned.
    std::printf("   %-41s %9.1f ms\n", "legend block, nothing changed", median(block));
    std::printf("   %-41s %9.1f ms\n", "_jas.js write, nothing changed", median(write));
}

int Bench::run() {
    m_services.setYield([] { QCoreApplication::processEvents(); });
    // Offers one fixed drive, so the run does not depend on what is mounted on the machine.
    m_services.setVolumeProvider([] {
        return QList<common::platform::Volume>{{QStringLiteral("/"), QStringLiteral("root"),
                                                QStringLiteral("ext4"), common::platform::DriveFixed, true}};
    });
    makeData();
    std::printf("%-44s %12s   %-14s   %s\n", "action", "median", "goal", "result");
    openSlideshow();
    // The list steps need entries to work on. The batch steps use other folders and are still run.
    if (m_state->javaFiles.count() == 0) {
        note(QStringLiteral("the slideshow did not load; the list actions are skipped"));
    } else {
        listActions();
        legendSaved();
        parts();
    }
    batchAndModes();
    bigFolder();
    std::printf("\n%d goal%s missed\n", m_missed, m_missed == 1 ? "" : "s");
    // The window works on the state by reference, so it has to go first.
    m_win.reset();
    m_state.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Declared first, it is also destroyed last, so the temporary tree is removed only after the
    // bench and the application are gone.
    const UserFolders folders; // before anything reads HOME
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number is read by atoi as 0 and raised to 1, so "abc" gives one picture;
    // only a missing argument gives the default of 5000.
    const int pictures = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int folderFiles = argc > 2 ? std::max(1, atoi(argv[2])) : 50000;
    Bench bench(folders, pictures, folderFiles);
    return bench.run();
}
