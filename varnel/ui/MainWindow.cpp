/*
 * Builds the main window, with the colour editor on the left and four tabs on the right, and
 * carries the user's actions between them and the shared SchemeDocument. A signal or eventFilter()
 * tells what was clicked, a palette or sample function changes the document's scheme, and a
 * refresh method redraws the widgets from it, so the scheme and not the widgets holds the slots
 * and samples. The editor differs: its settings stay in its own widgets until save() or saveAs()
 * calls storeInto(). Slot and sample numbers start at 1 in object names, properties and click
 * targets, but the arrays start at 0, hence the many "- 1".
 */
#include "varnel/ui/MainWindow.h"

#include "common/Dialogs.h"
#include "common/Services.h"
#include "common/ui/SymbolNames.h"
#include "common/ui/Twips.h"
#include "varnel/Contrast.h"
#include "varnel/PaletteExchange.h"
#include "varnel/SchemeFile.h"
#include "varnel/ui/AboutDialog.h"
#include "varnel/ui/EditorPanel.h"
#include "varnel/ui/HelpWindow.h"
#include "varnel/ui/PreferencesDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel {

namespace {

const QColor kWindowBackground(244, 243, 233);
constexpr int kHeightTwips = 8340;
// The window's width with the palette shown and with it hidden, in twips; showPalette() switches
// between the two and converts them with tw().
constexpr int kWideTwips = 9825;
constexpr int kNarrowTwips = 5285;

const QString kSlotTip =
    QStringLiteral(" Double-click to highlight, CTRL+C to copy, Shift-click to remove  ");
const QString kSampleText = QStringLiteral("This is a sample text   for evaluation of fore- and backgrund "
                                           "colors of your html pages. The color codes are");
const std::array<QString, 4> kTabCaptions = {QStringLiteral("Stored Colors"), QStringLiteral("Link"),
                                             QStringLiteral("Text"), QStringLiteral("Web Elements")};
const std::array<QString, 3> kTabTexts = {QStringLiteral(" Color palette for Page Elements"),
                                          QStringLiteral(" Color palette for Links (Normal & Hover)"),
                                          QStringLiteral(" Color palette for Text (Forecolor & Backcolor)")};

// Names of the dynamic properties by which eventFilter() recognises a widget: the role is "slot",
// "slotText", "link", "fore" or "back", and the index is the 1-based number of the slot or sample.
// A widget without a role is passed over by the filter.
const char* const kRole = "varnelRole";
const char* const kIndex = "varnelIndex";

QColor colourOf(int color) {
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

// Colours a widget through its palette. Without a fore colour the text colour stays as it was.
// Auto-fill is needed because a label does not paint its own background otherwise and the new
// colour would not be seen.
void paint(QWidget* w, const QColor& back, std::optional<QColor> fore = std::nullopt) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    if (fore)
        p.setColor(QPalette::WindowText, *fore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A read-only box wide enough for its longest text: " 000, 000, 000" or " 3366CC ".
QLineEdit* codeBox(QWidget* parent, const QString& name, const QString& tip, bool decimal) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setToolTip(tip);
    // The width is measured from a sample string in the box's own font, so it follows the font and
    // not a fixed pixel count.
    const QString widest = decimal ? QStringLiteral(" 000, 000, 000 ") : QStringLiteral(" 888888 ");
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest) + 12);
    return box;
}

// Builds the object name of one member of a numbered group: indexed("lblFinal", 3) gives
// "lblFinal_3".
QString indexed(const char* name, int i) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

} // namespace

MainWindow::MainWindow(common::Services& services, SchemeDocument& document, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_document(document) {
    setObjectName(QStringLiteral("frmMain"));
    paint(this, kWindowBackground);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(4, 4, 4, 4);
    m_editor = new EditorPanel(central);
    row->addWidget(m_editor);
    m_right = new QWidget(central);
    auto* rightLayout = new QVBoxLayout(m_right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(m_right);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The order of these calls fixes the tab indexes, which tabShown() and useRow() compare with
    // PaletteTab, LinkTab, TextTab and WebElementsTab. A tab moved here must be moved there too.
    m_tabs->addTab(buildPaletteTab(), kTabCaptions[0]);
    m_tabs->addTab(buildLinkTab(), kTabCaptions[1]);
    m_tabs->addTab(buildTextTab(), kTabCaptions[2]);
    m_tabs->addTab(buildWebElementsTab(), kTabCaptions[3]);
    rightLayout->addWidget(m_tabs);
    // The stretch of 1 gives extra width to the tabs; the editor was added without one.
    row->addWidget(m_right, 1);
    setCentralWidget(central);

    m_statusMessage = new QLabel(this);
    m_statusMessage->setObjectName(QStringLiteral("StatusBar1_Panel1"));
    m_statusTab = new QLabel(this);
    m_statusTab->setObjectName(QStringLiteral("StatusBar1_Panel2"));
    statusBar()->addWidget(m_statusMessage, 1);
    statusBar()->addPermanentWidget(m_statusTab);
    statusBar()->setSizeGripEnabled(false);

    buildMenus();
    // Must follow the building of the tabs, as it goes through the boxes that they created.
    watchSampleBoxes();
    // Connected only now because adding the first tab already emits currentChanged, and tabShown()
    // writes to the status label, which did not exist at that point. The call for the first tab is
    // therefore made by hand below.
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::tabShown);
    connect(m_editor, &EditorPanel::rowUsed, this, &MainWindow::useRow);

    resize(common::tw(kWideTwips), common::tw(kHeightTwips));
    tabShown(m_tabs->currentIndex());
    // Comes after the menus and tabs are built: it writes to the recent-file actions as well as to
    // the slots, samples and editor.
    refresh();
    common::nameSymbolControls(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = m_fileMenu->addAction(QStringLiteral("Open Color File"));
    open->setObjectName(QStringLiteral("mnuOpen"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] {
        const QStringList chosen = m_services.dialogs().openFiles(openSchemeRequest(m_document.remembered()));
        // An empty list means that nothing was chosen; of several files only the first is opened.
        if (!chosen.isEmpty())
            openFile(chosen.first());
    });
    m_recentSeparator = m_fileMenu->addSeparator();
    // A fixed set of actions is made once, without text; refreshRecentFiles() later fills, shows
    // or hides them. Their object names start at RecentFileItem_2 for the first entry.
    for (size_t i = 0; i < m_recent.size(); ++i) {
        QAction* item = m_fileMenu->addAction(QString());
        item->setObjectName(indexed("RecentFileItem", int(i) + 2));
        // The path is read from the action when it is triggered, not captured here, because the
        // same action stands for another file after the list changes.
        connect(item, &QAction::triggered, this, [this, item] { openFile(item->data().toString()); });
        m_recent[i] = item;
    }
    m_fileMenu->addSeparator();
    QAction* save = m_fileMenu->addAction(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("mnuSave"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { this->save(); });
    QAction* saveAs = m_fileMenu->addAction(QStringLiteral("Save As"));
    saveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, [this] { this->saveAs(); });
    m_fileMenu->addSeparator();
    QAction* gimp = m_fileMenu->addAction(QStringLiteral("Export Palette as GIMP Palette..."));
    gimp->setObjectName(QStringLiteral("mnuExportGimp"));
    connect(gimp, &QAction::triggered, this, [this] { exportPalette(true); });
    QAction* css = m_fileMenu->addAction(QStringLiteral("Export Palette as CSS..."));
    css->setObjectName(QStringLiteral("mnuExportCss"));
    connect(css, &QAction::triggered, this, [this] { exportPalette(false); });
    QAction* import = m_fileMenu->addAction(QStringLiteral("Import GIMP Palette..."));
    import->setObjectName(QStringLiteral("mnuImportGimp"));
    connect(import, &QAction::triggered, this, &MainWindow::importGimpPalette);
    m_fileMenu->addSeparator();
    QAction* exit = m_fileMenu->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    // Leaves through close(), so that closeEvent() asks about unsaved work just as it does for the
    // window's own close button.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    m_showPalette = view->addAction(QStringLiteral("Show Palette"));
    m_showPalette->setObjectName(QStringLiteral("mnuShowPalette"));
    m_showPalette->setShortcut(QKeySequence(Qt::Key_F4));
    // Triggering a checkable action flips its mark, so choosing Show Palette while the palette is
    // shown would clear it. showPalette() sets both marks again, which keeps exactly one of the
    // two checked. setChecked() does not emit triggered, so this does not call back.
    m_showPalette->setCheckable(true);
    connect(m_showPalette, &QAction::triggered, this, [this] { showPalette(true); });
    m_hidePalette = view->addAction(QStringLiteral("Hide Palette"));
    m_hidePalette->setObjectName(QStringLiteral("mnuHidePalette"));
    m_hidePalette->setShortcut(QKeySequence(Qt::Key_F3));
    m_hidePalette->setCheckable(true);
    connect(m_hidePalette, &QAction::triggered, this, [this] { showPalette(false); });

    QAction* preferences = menuBar()->addAction(QStringLiteral("&Preferences"));
    preferences->setObjectName(QStringLiteral("mnuPreferences"));
    connect(preferences, &QAction::triggered, this, &MainWindow::openPreferences);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* helpItem = help->addAction(QStringLiteral("Help..."));
    helpItem->setObjectName(QStringLiteral("mnuHelp"));
    helpItem->setShortcut(QKeySequence::HelpContents);
    connect(helpItem, &QAction::triggered, this, &MainWindow::openHelp);
    QAction* about = help->addAction(QStringLiteral("About Varnel..."));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &MainWindow::openAbout);
}

QWidget* MainWindow::buildPaletteTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Each slot gets a cell with its number, a colour field and two code boxes. The widgets are
    // made once and kept in m_slots; refreshSlots() only fills and shows or hides them afterwards.
    for (int n = 1; n <= PaletteSlots; ++n) {
        SlotView& v = m_slots[size_t(n - 1)];
        auto* cell = new QWidget(page);
        auto* layout = new QGridLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        v.badge = new QLabel(QString::number(n), cell);
        v.badge->setObjectName(indexed("lblFinalNo", n));
        v.badge->setAlignment(Qt::AlignCenter);
        v.badge->setFixedWidth(18);
        v.swatch = new QLabel(cell);
        v.swatch->setObjectName(indexed("lblFinal", n));
        v.swatch->setFixedSize(40, 40);
        v.swatch->setFrameShape(QFrame::Box);
        // Role and number are what eventFilter() reads to turn a press on this label into
        // slotPressed(n).
        v.swatch->setProperty(kRole, QStringLiteral("slot"));
        v.swatch->setProperty(kIndex, n);
        v.swatch->installEventFilter(this);
        v.hex = codeBox(cell, indexed("txtFinal", n), kSlotTip, false);
        // Both code boxes share one name group, the decimal ones 10 higher: slot 3 has txtFinal_3
        // for the hex code and txtFinal_13 for the decimal one.
        v.dec = codeBox(cell, indexed("txtFinal", n + 10), kSlotTip, true);
        for (QLineEdit* box : {v.hex, v.dec}) {
            box->setProperty(kRole, QStringLiteral("slotText"));
            box->installEventFilter(this);
        }
        layout->addWidget(v.badge, 0, 0, 2, 1);
        layout->addWidget(v.swatch, 0, 1, 2, 1);
        layout->addWidget(v.hex, 0, 2);
        layout->addWidget(v.dec, 1, 2);
        // Fills column by column, five cells to each: slot 5 lands in row 4 of column 0, slot 6 in
        // row 0 of column 1, slot 7 in row 1 of column 1.
        grid->addWidget(cell, (n - 1) % 5, (n - 1) / 5);
    }
    // The cells use rows 0 to 4; the empty row 5 takes the spare height and so keeps them together
    // at the top.
    grid->setRowStretch(5, 1);
    return page;
}

// Makes the four code boxes and the contrast label of one sample, for the Link and the Text tab
// alike. The names come in the order fore hex, fore decimal, back hex, back decimal, contrast. The
// caller makes the sample label itself and puts all of them into its layout.
void MainWindow::makeSampleBoxes(SampleView& v, QWidget* cell, int i, const std::array<const char*, 5>& names,
                                 const QString& foreTip, const QString& backTip) {
    v.foreHex = codeBox(cell, indexed(names[0], i), foreTip, false);
    v.foreDec = codeBox(cell, indexed(names[1], i), QString(), true);
    v.backHex = codeBox(cell, indexed(names[2], i), backTip, false);
    v.backDec = codeBox(cell, indexed(names[3], i), QString(), true);
    v.contrast = new QLabel(cell);
    v.contrast->setObjectName(indexed(names[4], i));
}

QWidget* MainWindow::buildLinkTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    QFont big(QStringLiteral("Tahoma"));
    big.setPointSizeF(18);
    big.setBold(true);
    for (int i = 1; i <= 10; ++i) {
        SampleView& v = m_links[size_t(i - 1)];
        // Odd numbers are normal links and even ones their hover state, so 1 and 2 form a pair, as
        // do 3 and 4. eventFilter() relies on this numbering to find the partner of a sample.
        const bool normal = i % 2 == 1;
        auto* cell = new QWidget(page);
        auto* layout = new QGridLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        v.sample = new QLabel(normal ? QStringLiteral(" Normal ab") : QStringLiteral(" Hover abc"), cell);
        v.sample->setObjectName(indexed("lblLinkColor", i));
        v.sample->setFont(big);
        v.sample->setProperty(kRole, QStringLiteral("link"));
        v.sample->setProperty(kIndex, i);
        v.sample->installEventFilter(this);
        makeSampleBoxes(v, cell, i,
                        {"txtLinkForeColorHex", "txtLinkForeColor", "txtLinkBackColorHex", "txtLinkBackColor",
                         "lblLinkContrast"},
                        normal ? QStringLiteral(" Link Forecolor ") : QStringLiteral(" Hover Forecolor "),
                        normal ? QStringLiteral(" Link Backcolor ") : QStringLiteral(" Hover Backcolor "));
        layout->addWidget(v.sample, 0, 0, 1, 2);
        layout->addWidget(v.foreHex, 1, 0);
        layout->addWidget(v.foreDec, 1, 1);
        layout->addWidget(v.backHex, 2, 0);
        layout->addWidget(v.backDec, 2, 1);
        layout->addWidget(v.contrast, 3, 0, 1, 2);
        // Puts a pair side by side: sample 3 goes to row 1, column 0 and its hover partner 4 to
        // row 1, column 1.
        grid->addWidget(cell, (i - 1) / 2, (i - 1) % 2);
    }
    return page;
}

QWidget* MainWindow::buildTextTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    for (int i = 1; i <= 5; ++i) {
        SampleView& v = m_texts[size_t(i - 1)];
        auto* cell = new QWidget(page);
        auto* grid = new QGridLayout(cell);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(1);
        v.sample = new QLabel(kSampleText, cell);
        v.sample->setObjectName(indexed("lblTextColor", i));
        v.sample->setFont(verdana);
        v.sample->setWordWrap(true);
        makeSampleBoxes(
            v, cell, i,
            {"txtForeColorHex", "txtForeColor", "txtBackColorHex", "txtBackColor", "lblTextContrast"},
            QStringLiteral(" Text Forecolor "), QStringLiteral(" Text Backcolor "));
        grid->addWidget(v.sample, 0, 0, 1, 3);
        grid->addWidget(v.foreHex, 1, 0);
        grid->addWidget(v.foreDec, 1, 1);
        grid->addWidget(v.backHex, 2, 0);
        grid->addWidget(v.backDec, 2, 1);
        // The contrast label stands beside both lines of boxes, over rows 1 and 2, in the column
        // that takes the spare width.
        grid->addWidget(v.contrast, 1, 2, 2, 1);
        grid->setColumnStretch(2, 1);
        layout->addWidget(cell);
    }
    layout->addStretch(1);
    return page;
}

// Gives the code boxes of both tabs their role and number and puts them under the event filter.
// The properties do not say which tab a box belongs to: link box 2 and text box 2 carry the same
// index, and useRow() tells them apart by the current tab.
void MainWindow::watchSampleBoxes() {
    // a click on a box names the sample the next row colours
    auto watch = [this](SampleView& v, int i) {
        for (QLineEdit* box : {v.foreHex, v.foreDec, v.backHex, v.backDec}) {
            const bool fore = box == v.foreHex || box == v.foreDec;
            box->setProperty(kRole, fore ? QStringLiteral("fore") : QStringLiteral("back"));
            box->setProperty(kIndex, i);
            box->installEventFilter(this);
        }
    };
    for (size_t i = 0; i < m_links.size(); ++i)
        watch(m_links[i], int(i) + 1);
    for (size_t i = 0; i < m_texts.size(); ++i)
        watch(m_texts[i], int(i) + 1);
}

QWidget* MainWindow::buildWebElementsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    // List 0 is filled by description and list 1 by code; webElementPicked() depends on this order
    // when it takes the code from list 1.
    for (int k = 0; k < 2; ++k) {
        auto* list = new QListWidget(page);
        list->setObjectName(indexed("lstWebElements", k));
        list->setSortingEnabled(false); // the lists come sorted
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A click and an activation, such as the Enter key, lead to the same handler, so the lists
        // can be used without the mouse. The captured k tells which list it was.
        connect(list, &QListWidget::itemClicked, this, [this, k] { webElementPicked(k); });
        connect(list, &QListWidget::itemActivated, this, [this, k] { webElementPicked(k); });
        m_webElements[size_t(k)] = list;
        layout->addWidget(list, 1);
    }
    auto* instruction = new QLabel(page);
    instruction->setObjectName(QStringLiteral("lblWebElementsInfo"));
    instruction->setWordWrap(true);
    instruction->setText(QStringLiteral(
        "Right-click the color field in the Stored Colors tab to enter a description of the web "
        "element(s) that uses the color.\n\nClick the description line of the web element in the "
        "lists above to retrieve the color information for the web element(s).\n\nThe HEX value "
        "of the selected color is automatically copied to the clipboard."));
    layout->addWidget(instruction);
    return page;
}

void MainWindow::tabShown(int index) {
    // Both targets are dropped on a change of tab because they hold a bare number. A target of 8
    // set on the Link tab would otherwise be used on the Text tab, which has samples 1 to 5 only.
    m_foreTarget.reset();
    m_backTarget.reset();
    if (index >= 0 && index < int(kTabTexts.size()))
        m_statusTab->setText(kTabTexts[size_t(index)]);
    if (index == WebElementsTab) {
        // The two lists are built afresh each time their tab comes up, since slots may have been
        // added, removed or described on the Stored Colors tab in the meantime. Clearing them also
        // drops the former selection.
        const WebElementLists lists = webElementsBuild(m_document.scheme());
        m_webElements[0]->clear();
        m_webElements[0]->addItems(lists.byDescription);
        m_webElements[1]->clear();
        m_webElements[1]->addItems(lists.byCode);
    }
}

// Brings the whole window in line with the document, as needed after another scheme was opened. It
// overwrites the editor's settings with those of the scheme, so changes that touch only slots or
// samples call the narrower refresh methods instead.
void MainWindow::refresh() {
    m_editor->loadScheme(m_document.scheme());
    refreshSlots();
    refreshSamples();
    refreshRecentFiles();
    refreshCaption();
}

void MainWindow::refreshSlots() {
    const ColorScheme& s = m_document.scheme();
    for (int n = 1; n <= PaletteSlots; ++n) {
        const PaletteSlot& slot = s.FinalColors[size_t(n - 1)];
        SlotView& v = m_slots[size_t(n - 1)];
        paint(v.swatch, colourOf(slot.Color));
        v.swatch->setVisible(slot.Shown);
        // The colour field, the number and the two codes each have a flag of their own in the
        // scheme, so a slot can show some of them without the others.
        v.badge->setVisible(slot.NumberShown);
        v.hex->setText(slot.HexText);
        v.hex->setVisible(slot.HexShown);
        v.dec->setText(slot.DecText);
        v.dec->setVisible(slot.DecShown);
    }
}

// Redraws the samples of both tabs from the scheme. The link samples return to their own colours
// here, even if a press had put those of the partner on them.
void MainWindow::refreshSamples() {
    const ColorScheme& s = m_document.scheme();
    auto show = [](SampleView& v, const ColorSample& sample) {
        paint(v.sample, colourOf(sample.BackColor), colourOf(sample.ForeColor));
        v.foreHex->setText(sample.ForeHexText);
        v.foreDec->setText(sample.ForeDecText);
        v.backHex->setText(sample.BackHexText);
        v.backDec->setText(sample.BackDecText);
        // the ratio is worth showing once both colours were chosen
        const bool chosen =
            !sample.ForeHexText.trimmed().isEmpty() && !sample.BackHexText.trimmed().isEmpty();
        // With one code still blank the label and its tip are emptied, so no ratio is shown for a
        // pair of which only one half was picked.
        v.contrast->setText(chosen ? contrastText(sample.ForeColor, sample.BackColor) : QString());
        v.contrast->setToolTip(chosen ? QStringLiteral(" Contrast of the text against its background ")
                                      : QString());
    };
    for (size_t i = 0; i < m_links.size(); ++i)
        show(m_links[i], s.LinkSamples[i]);
    for (size_t i = 0; i < m_texts.size(); ++i)
        show(m_texts[i], s.TextSamples[i]);
}

void MainWindow::refreshRecentFiles() {
    const QStringList recent = m_document.recentFiles();
    for (size_t i = 0; i < m_recent.size(); ++i) {
        // Actions beyond the end of the list get an empty path, which hides them further down;
        // files beyond the number of actions are not listed.
        const QString path = i < size_t(recent.size()) ? recent[qsizetype(i)] : QString();
        // "&" in a file name is text, not a mnemonic
        QString shown = path;
        shown.replace(u'&', QStringLiteral("&&"));
        m_recent[i]->setText(shown);
        // The data keeps the path as it is, for openFile(); only the text has its ampersands
        // doubled. A file "R&D" is thus shown from "R&&D" but opened as "R&D".
        m_recent[i]->setData(path);
        m_recent[i]->setVisible(!path.isEmpty());
    }
    // With no recent files their separator goes too, leaving just the one that follows them.
    m_recentSeparator->setVisible(!recent.isEmpty());
}

void MainWindow::refreshCaption() {
    setWindowTitle(m_document.caption());
}

void MainWindow::setUnsaved() {
    m_document.setUnsaved(true);
}

void MainWindow::placeAtStart() {
    // Uses the screen the window is on, or the primary one if it has none; availableGeometry()
    // leaves out task bars and the like, so the title bar stays in reach.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().topLeft());
}

// Shows or hides the right half and fits the window's width to it, keeping the height. The
// visibility is changed before the resize because the layout's minimum width depends on it: with
// the tabs still visible the window could not shrink to the narrow width.
void MainWindow::showPalette(bool shown) {
    m_tabs->setFocus();
    m_right->setVisible(shown);
    m_showPalette->setChecked(shown);
    m_hidePalette->setChecked(!shown);
    if (!shown)
        setMinimumWidth(0);
    // When shown, the width is the larger of the wide width and what the contents need, so large
    // fonts do not cut the tabs off. When hidden, the 0 leaves just the narrow width.
    resize(std::max(common::tw(shown ? kWideTwips : kNarrowTwips), shown ? minimumSizeHint().width() : 0),
           height());
}

// Reads the menu mark that showPalette() sets and not the widget's visibility, which would be
// false as long as the main window itself is hidden.
bool MainWindow::paletteShown() const {
    return m_showPalette->isChecked();
}

// Takes a row of the editor into the current tab: as a new slot on the palette tab, or as the fore
// or back colour of the targeted sample on the Link and Text tabs. The Web Elements tab takes no
// colours. The palette is shown first, so that the result can be seen.
void MainWindow::useRow(int row) {
    showPalette(true);
    const Shade shade{m_editor->rowColor(row), m_editor->rowCodeText(row), m_editor->rowLabels(row)};
    ColorScheme& s = m_document.scheme();
    switch (m_tabs->currentIndex()) {
    case PaletteTab: {
        setUnsaved();
        // With no slot free the colour is not added and the status bar says so.
        const PaletteAdd added = paletteAddColor(s, shade);
        if (added.outcome == AddOutcome::PaletteFull)
            m_statusMessage->setText(kPaletteFullText);
        refreshSlots();
        break;
    }
    case LinkTab:
    case TextTab: {
        const bool link = m_tabs->currentIndex() == LinkTab;
        // At most one of the two targets is set, as eventFilter() clears one when it sets the
        // other. Without a target no sample is changed and the document is not marked unsaved.
        const std::optional<int> target = m_foreTarget ? m_foreTarget : m_backTarget;
        if (!target)
            return;
        setUnsaved();
        ColorSample& sample = link ? s.LinkSamples[size_t(*target - 1)] : s.TextSamples[size_t(*target - 1)];
        // The flag tells which half of the sample the shade goes to: true for the fore colour,
        // false for the background.
        sampleApply(sample, m_foreTarget.has_value(), shade);
        refreshSamples();
        break;
    }
    default:
        break;
    }
}

void MainWindow::slotPressed(int n, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    setUnsaved();
    const PaletteSlot& slot = m_document.scheme().FinalColors[size_t(n - 1)];
    m_statusMessage->setText(slot.Description);
    // Shift must be the only one of the three modifiers held; Ctrl+Shift does not remove. The test
    // comes before the one for the right button, so Shift with a right-click also removes instead
    // of opening the description.
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier) {
        const common::MsgAnswer answer = m_services.dialogs().message(
            common::MsgIcon::Warning, common::MsgButtons::OkCancel, QStringLiteral("Remove Color"),
            QStringLiteral("Do you really wish to remove this color from the palette?     "));
        if (answer != common::MsgAnswer::Ok)
            return;
        paletteRemove(m_document.scheme(), n);
        // Forgets the removed slot if it was the selected one. Otherwise paletteSelect() would
        // take a click on a new colour in that slot for one already placed and ignore it.
        if (m_selectedSlot == n)
            m_selectedSlot.reset();
        refreshSlots();
    } else if (button == Qt::RightButton) {
        const std::optional<QString> answer = m_services.dialogs().input(
            QStringLiteral("Color Legend Editor"),
            QStringLiteral(
                "Enter a short description of the web elements using the selected color in your website:"),
            slot.Description);
        // The answer is handed over as the optional that the dialog returned, so paletteDescribe()
        // can tell a missing answer from an empty text. The status bar then reads the description
        // back from the scheme instead of repeating the answer.
        paletteDescribe(m_document.scheme(), n, answer);
        m_statusMessage->setText(m_document.scheme().FinalColors[size_t(n - 1)].Description);
    } else {
        paletteSelect(n);
    }
}

// Puts a slot's colour on the editor's scale and remembers the slot. Selecting the same slot again
// does nothing, so the second press of a double-click does not place it twice. A slot without a
// colour leaves both editor and selection as they were.
void MainWindow::paletteSelect(int n) {
    if (m_selectedSlot == n)
        return;
    const std::optional<ShadeRow> c = slotColour(m_document.scheme(), n);
    if (!c)
        return;
    m_editor->placeColor(c->red, c->green, c->blue);
    m_selectedSlot = n;
}

void MainWindow::showClipboard(const QString& first, const QString& second) {
    m_editor->showClipboard(first, second);
}

void MainWindow::paletteTextReleased(QLineEdit* box) {
    // Text that does not read as a colour code leaves the clipboard and the labels alone.
    const std::optional<ShadeRow> c = readRrggbb(box->text());
    if (!c)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The blanks around the code are left out, so " 3366CC " is copied as "3366CC". The labels get
    // the same colour from its parts: 33, 66 and CC are 51, 102 and 204.
    clipboard->setText(box->text().trimmed());
    showClipboard(spacedHex(c->red, c->green, c->blue), decimalTriple(c->red, c->green, c->blue));
}

// Handles a choice in either list: marks the lines of the same slot in the other list, selects
// that slot in the editor and copies its code. A line that names no slot ends it before anything
// is changed.
void MainWindow::webElementPicked(int list) {
    QListWidget* clicked = m_webElements[size_t(list)];
    QListWidget* other = m_webElements[size_t(1 - list)];
    const QListWidgetItem* current = clicked->currentItem();
    if (!current)
        return;
    const std::optional<int> n = webElementSlot(current->text());
    if (!n)
        return;
    for (int i = 0; i < other->count(); ++i) {
        QListWidgetItem* item = other->item(i);
        // n holds a value here, so a line without a slot number compares as different and is
        // deselected.
        const bool same = webElementSlot(item->text()) == n;
        item->setSelected(same);
        // The Current flag moves the current item without clearing the selection, so the marks
        // that setSelected() just made remain.
        if (same)
            other->setCurrentItem(item, QItemSelectionModel::Current);
    }
    setUnsaved();
    paletteSelect(*n);
    // The code is read from the list by code whichever list was clicked; after a click in the
    // other one, the loop above has made the matching line current here.
    const QListWidgetItem* lower = m_webElements[1]->currentItem();
    if (!lower)
        return;
    const QString code = webElementCode(lower->text());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(code);
    if (const std::optional<ShadeRow> c = readRrggbb(code))
        showClipboard(spacedHex(c->red, c->green, c->blue), decimalTriple(c->red, c->green, c->blue));
}

// If the sample yields no colours the label keeps those it has.
void MainWindow::showSampleColours(QLabel* label, const ColorSample& sample) {
    if (const std::optional<SampleColours> c = sampleColoursOf(sample))
        paint(label, colourOf(c->back), colourOf(c->fore));
}

// Handles mouse buttons on the slots, code boxes and samples without a subclass for each. Events
// of other kinds, and widgets without a role, go straight to the base class.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QString role = watched->property(kRole).toString();
    if (role.isEmpty())
        return QMainWindow::eventFilter(watched, event);
    const int index = watched->property(kIndex).toInt();
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QMainWindow::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Qt reports the second press of a quick pair as a double-click and not as a press; counting
    // it as one keeps fast clicks from being lost.
    const bool press = type != QEvent::MouseButtonRelease;
    if (role == QLatin1String("slot") && press) {
        slotPressed(index, mouse->button(), mouse->modifiers());
        // A press on a colour field is fully handled here and goes no further. The other roles
        // fall through to the base class, so that the boxes still get their mouse events for
        // placing the cursor and selecting text.
        return true;
    }
    if (role == QLatin1String("slotText") && !press) {
        paletteTextReleased(static_cast<QLineEdit*>(watched));
    } else if ((role == QLatin1String("fore") || role == QLatin1String("back")) && press) {
        if (role == QLatin1String("fore")) {
            // Remembers the sample and the half of it that useRow() will colour. The other target
            // is cleared, so the box clicked last decides.
            m_foreTarget = index;
            m_backTarget.reset();
        } else {
            m_backTarget = index;
            m_foreTarget.reset();
        }
    } else if (role == QLatin1String("link")) {
        const auto& samples = m_document.scheme().LinkSamples;
        // Holding the button on a link previews the other state of its pair. A press on sample 3
        // shows the colours of 4, a press on 4 those of 3, and the release brings back the
        // sample's own.
        const int partner = index % 2 == 1 ? index + 1 : index - 1;
        showSampleColours(static_cast<QLabel*>(watched), samples[size_t((press ? partner : index) - 1)]);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::openFile(const QString& path) {
    const SchemeDocument::Outcome outcome = m_document.open(path);
    if (!outcome.ok) {
        // The menu is redrawn even after a failure, so that it matches the document's list of
        // recent files as it stands then.
        refreshRecentFiles();
        m_services.dialogs().inform(common::MsgIcon::Warning, QStringLiteral(" Open Color Scheme"),
                                    outcome.message);
        return false;
    }
    // The numbers now stand for slots of another scheme. If the old selection were kept, a click
    // on the slot with the same number would be ignored.
    m_selectedSlot.reset();
    refresh();
    return true;
}

// Opens the last used file if it is still there, or else has the recent list cleaned. In both
// cases the factor is then reset, the palette tab comes to the front, and menu and caption are
// redrawn, since cleaning the list does not do that by itself.
void MainWindow::openLastUsed() {
    const QString path = m_document.lastOpenPath();
    if (QFileInfo(path).isFile())
        openFile(path);
    else
        m_document.cleanRecentFiles();
    m_editor->resetFactor();
    m_tabs->setCurrentIndex(PaletteTab);
    showPalette(true);
    refreshRecentFiles();
    refreshCaption();
}

bool MainWindow::save() {
    // Has to come before the save: the bars, interval, factor and entry texts live in the editor
    // until they are copied into the scheme, and would be written with their former values
    // otherwise.
    m_editor->storeInto(m_document.scheme());
    const SchemeDocument::Outcome outcome = m_document.save(m_document.savePath());
    if (!outcome.ok) {
        m_services.dialogs().inform(common::MsgIcon::Error, QStringLiteral(" Save Color Scheme"),
                                    outcome.message);
        return false;
    }
    refreshRecentFiles();
    refreshCaption();
    return true;
}

// Returns true only once the file was written. A cancelled dialog and a failed save both give
// false, which confirmExit() takes as a reason to stay open.
bool MainWindow::saveAs() {
    const QString path = m_services.dialogs().saveFile(saveSchemeRequest(m_document.remembered()));
    if (path.isEmpty())
        return false;
    m_editor->storeInto(m_document.scheme());
    const SchemeDocument::Outcome outcome = m_document.save(path);
    if (!outcome.ok) {
        m_services.dialogs().inform(common::MsgIcon::Error, QStringLiteral(" Save Color Scheme"),
                                    outcome.message);
        return false;
    }
    refreshRecentFiles();
    refreshCaption();
    return true;
}

// Brings the window up in its normal state at the top left of the screen, with the palette shown,
// and places the given colour on the editor's scale. The slot selection is dropped because the
// editor no longer shows that slot's colour, so a click on it must place it again.
void MainWindow::storeColor(int red, int green, int blue) {
    showNormal();
    placeAtStart();
    show();
    showPalette(true);
    m_selectedSlot.reset();
    setUnsaved();
    m_editor->placeStoredColor(red, green, blue);
}

void MainWindow::exportPalette(bool gimp) {
    common::FileDialogRequest request;
    request.title =
        gimp ? QStringLiteral("Export Palette as GIMP Palette") : QStringLiteral("Export Palette as CSS");
    request.defaultSuffix = gimp ? QStringLiteral("gpl") : QStringLiteral("css");
    request.filter = (gimp ? QStringLiteral("GIMP palette (*.gpl)") : QStringLiteral("Style sheet (*.css)")) +
                     QStringLiteral(";;All files (*)");
    request.folder = m_document.remembered().SaveFolder;
    // completeBaseName() drops only the last suffix, so a file last saved as "site.v2.txt" is
    // proposed as "site.v2.gpl" or "site.v2.css". It uses the suffix set above and must stay after
    // it.
    request.proposedName = QFileInfo(m_document.remembered().LastSaveFileTitle).completeBaseName() + u'.' +
                           request.defaultSuffix;
    const QString path = m_services.dialogs().saveFile(request);
    if (path.isEmpty())
        return;
    // The GIMP export is also given a name, taken from the file name that was chosen, without its
    // last suffix.
    const PaletteExport outcome =
        gimp ? exportGimpPalette(path, m_document.scheme(), QFileInfo(path).completeBaseName())
             : exportCssPalette(path, m_document.scheme());
    if (!outcome.ok)
        m_services.dialogs().inform(common::MsgIcon::Error, request.title, outcome.message);
    else
        m_statusMessage->setText(QStringLiteral(" Palette exported to ") + QFileInfo(path).fileName());
}

void MainWindow::importGimpPalette() {
    common::FileDialogRequest request;
    request.title = QStringLiteral("Import GIMP Palette");
    request.folder = m_document.remembered().OpenFolder;
    request.filter = QStringLiteral("GIMP palette (*.gpl);;All files (*)");
    const QStringList chosen = m_services.dialogs().openFiles(request);
    if (chosen.isEmpty())
        return;
    // The file is read completely before the scheme is touched, so an unreadable one leaves the
    // palette unchanged.
    const GimpPaletteRead read = readGimpPaletteFile(chosen.first());
    if (!read.ok()) {
        m_services.dialogs().inform(common::MsgIcon::Warning, request.title, read.message);
        return;
    }
    const ImportResult result = importIntoSlots(m_document.scheme(), read.colours);
    // If no colour was added there is nothing new to save and the unsaved mark is left as it is.
    if (result.added > 0)
        setUnsaved();
    refreshSlots();
    QString text = QStringLiteral(" %1 colors added to the palette").arg(result.added);
    // Three colours added and two left over give " 3 colors added to the palette, 2 did not fit";
    // the second part is missing when all fitted.
    if (result.notFitted > 0)
        text += QStringLiteral(", %1 did not fit").arg(result.notFitted);
    m_statusMessage->setText(text);
}

namespace {
// Shows a window of its own kind, made once and deleted when closed.
template <typename Window, typename Make> void showOnce(QPointer<QWidget>& slot, Make make) {
    // The QPointer becomes null by itself when the window is deleted on closing, so the next call
    // makes a new one. As long as it is open, the same window is shown and brought to the front.
    if (!slot) {
        Window* made = make();
        made->setAttribute(Qt::WA_DeleteOnClose);
        slot = made;
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
}
} // namespace

void MainWindow::openPreferences() {
    showOnce<PreferencesDialog>(m_preferences, [this] {
        auto* dialog = new PreferencesDialog(m_document.scheme(), this);
        // Connected inside the maker, which runs once for each dialog made; connecting on each
        // call would repeat the signal for a dialog that is still open.
        connect(dialog, &PreferencesDialog::edited, this, &MainWindow::setUnsaved);
        return dialog;
    });
}

void MainWindow::openAbout() {
    showOnce<AboutDialog>(m_about, [this] { return new AboutDialog(this); });
}

void MainWindow::openHelp() {
    // Does not use showOnce(), because showHelp() loads the page and fits the window to the screen
    // as well as showing it, and is wanted on each call.
    if (!m_help) {
        m_help = new HelpWindow(this);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_help->showHelp();
}

bool MainWindow::confirmExit() {
    // The save dialog comes up only if there is unsaved work. The other windows are closed after
    // that, so they are still open if the user stays.
    if (m_document.unsaved() && !saveAs())
        return false; // Cancel, or a save that failed: the work stays open
    for (QWidget* w : {static_cast<QWidget*>(m_about), static_cast<QWidget*>(m_preferences),
                       static_cast<QWidget*>(m_help)})
        if (w)
            w->close();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Asks and announces the exit once. A further close event, for instance one caused by a
    // receiver of exiting(), finds the flag set and is accepted without a second question. After a
    // refusal the flag stays false, so the next attempt asks again.
    if (!m_exiting) {
        if (!confirmExit()) {
            event->ignore();
            return;
        }
        m_exiting = true;
        Q_EMIT exiting();
    }
    event->accept();
}

} // namespace varnel
