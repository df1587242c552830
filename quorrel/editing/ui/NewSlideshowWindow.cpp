/*
 * Takes the user from a title to a slideshow folder with pictures and a script, enabling the
 * buttons one step at a time. Each edit of the title runs titleEdited(), which keeps m_target, the
 * path label and the Create Folder button in step. createFolder() then freezes the title, so that
 * m_target names the same folder for importImages() and createJavaScript(). Closing goes through
 * done(), which resets the shared QuorrelState flags and the main window's rename buttons.
 */
#include "quorrel/editing/ui/NewSlideshowWindow.h"

#include "common/Dialogs.h"
#include "common/FileUtils.h"
#include "common/Palette.h"
#include "common/ui/WindowPlacement.h"
#include "quorrel/batchtools/FileNames.h"
#include "quorrel/editing/NewSlideshow.h"
#include "quorrel/editing/PictureFiles.h"
#include "quorrel/editing/ui/PathLabel.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace quorrel {
namespace {
// A QPointer, so it turns null by itself once WA_DeleteOnClose has destroyed the window.
QPointer<NewSlideshowWindow> g_open;

constexpr int kWidth = 560;
} // namespace

// A closed window lives on until the event loop deletes it; the visibility test leaves it out
// during that time.
NewSlideshowWindow* NewSlideshowWindow::shown() {
    return g_open && g_open->isVisible() ? g_open.data() : nullptr;
}

NewSlideshowWindow::NewSlideshowWindow(QuorrelState& state, const QString& folder,
                                       std::function<bool(const QString&)> showFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_folder(common::withSlash(QDir::cleanPath(folder))), m_showFolder(std::move(showFolder)) {
    g_open = this;
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral(" New Slideshow"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* grid = new QGridLayout(this);
    const QString site = websiteId(m_folder, m_state.ApacheDocumentRoot, m_state.services().volumes());
    auto* folderCaption =
        new QLabel(QStringLiteral("Slideshow Folder for Website with ID = ") + site + QStringLiteral(" :"));
    folderCaption->setObjectName(QStringLiteral("lblFolderPath_0"));
    auto* folderLabel = new PathLabel;
    folderLabel->setObjectName(QStringLiteral("lblSlideshowFolder_0"));
    folderLabel->setText(m_folder);
    auto* titleCaption = new QLabel(QStringLiteral("&Title of New Slideshow :"));
    titleCaption->setObjectName(QStringLiteral("lblSubFolder"));
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("txtSubFolder"));
    m_title->setMaxLength(255); // one folder name
    titleCaption->setBuddy(m_title);
    auto* targetCaption = new QLabel(QStringLiteral("New Slideshow Subfolder:"));
    targetCaption->setObjectName(QStringLiteral("lblFolderPath_1"));
    m_targetLabel = new PathLabel;
    m_targetLabel->setObjectName(QStringLiteral("lblSlideshowFolder_1"));
    m_status = new QLabel(QStringLiteral(" Ready..."));
    m_status->setObjectName(QStringLiteral("InfoLine"));
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    grid->addWidget(folderCaption, 0, 0, 1, 4);
    grid->addWidget(folderLabel, 1, 0, 1, 4);
    grid->addWidget(titleCaption, 2, 0, 1, 4);
    grid->addWidget(m_title, 3, 0, 1, 4);
    grid->addWidget(targetCaption, 4, 0, 1, 4);
    grid->addWidget(m_targetLabel, 5, 0, 1, 4);
    const char* captions[4] = {"Create &Folder", "&Import Images", "Create &JavaScript", "E&xit"};
    for (int i = 0; i < 4; ++i) {
        m_actions[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]));
        m_actions[size_t(i)]->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        // In a QDialog a focused auto-default button takes Enter for itself; with this off, Enter
        // stays with the default button set below.
        m_actions[size_t(i)]->setAutoDefault(false);
        grid->addWidget(m_actions[size_t(i)], 6, i);
    }
    grid->addWidget(m_status, 7, 0, 1, 4);

    m_actions[ImportImages]->setEnabled(false);
    m_actions[CreateJavaScript]->setEnabled(false);
    m_actions[CreateFolder]->setDefault(true); // Enter in the title box makes the folder
    connect(m_actions[CreateFolder], &QPushButton::clicked, this, &NewSlideshowWindow::createFolder);
    connect(m_actions[ImportImages], &QPushButton::clicked, this, &NewSlideshowWindow::importImages);
    connect(m_actions[CreateJavaScript], &QPushButton::clicked, this, &NewSlideshowWindow::createJavaScript);
    connect(m_actions[Exit], &QPushButton::clicked, this, &QWidget::close);
    connect(m_title, &QLineEdit::textChanged, this, &NewSlideshowWindow::titleEdited);
    m_title->installEventFilter(this);
    // Run once by hand, as no textChanged has come yet: it fills m_target and the label, and gives
    // the window its size through fitSize() before it is centred.
    titleEdited();
    common::centreWindow(this, parent ? parent->window() : nullptr);
}

void NewSlideshowWindow::fitSize() {
    // a fixed width; long paths take more lines, and the window the height they need
    layout()->activate();
    // The layout is activated first so that the hints count the label text just set. The width is
    // 560 unless the contents need more: a minimum hint of 480 gives 560, one of 600 gives 600.
    // The height is then asked for at that width, because PathLabel wraps.
    const int wide = std::max(kWidth, minimumSizeHint().width());
    const int high = std::max(minimumSizeHint().height(), layout()->totalHeightForWidth(wide));
    setFixedSize(wide, high);
}

NewSlideshowWindow::~NewSlideshowWindow() = default;

// Defined here because the header only forward-declares PathLabel, and turning it into a QLabel
// pointer needs the full type.
QLabel* NewSlideshowWindow::targetLabel() const {
    return m_targetLabel;
}

// Checks single typed characters before the box gets them; returning true swallows the key. Text
// that arrives without key presses, such as a paste from the context menu, is left to
// correctedTitle() in createFolder().
bool NewSlideshowWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_title && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && titleRefusesCharacter(typed.at(0))) {
            setStatus(refusedCharacterStatus(typed.at(0)));
            return true;
        }
        setStatus(QString());
    }
    return QDialog::eventFilter(watched, event);
}

void NewSlideshowWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

void NewSlideshowWindow::showTarget(bool inUse) {
    QPalette p = m_targetLabel->palette();
    p.setColor(QPalette::WindowText,
               QColor(inUse ? common::palette::RedDarkG : common::palette::FreeFolderBlue));
    m_targetLabel->setPalette(p);
    m_targetLabel->setText(inUse ? QStringLiteral("This Slideshow Title Is Already In Use !")
                                 : targetShown(m_target));
    fitSize();
}

void NewSlideshowWindow::titleEdited() {
    // After createFolder() the folder exists, so another run would take the title for one in use
    // and empty m_target, which the later steps still need.
    if (!m_title->isEnabled())
        return;
    const QString title = m_title->text().trimmed();
    const QString target = titleTarget(m_folder, title);
    // cleanPath() drops a trailing slash, so a plain file of that name counts as in use just as a
    // folder does. An empty title does not count, so the button stays enabled until createFolder()
    // turns it down.
    const bool inUse = !title.isEmpty() && QFileInfo::exists(QDir::cleanPath(target));
    m_target = inUse ? QString() : target;
    showTarget(inUse);
    m_actions[CreateFolder]->setEnabled(!inUse);
}

void NewSlideshowWindow::createFolder() {
    common::Dialogs& dialogs = m_state.services().dialogs();
    const QString title = m_title->text().trimmed();
    if (title.isEmpty()) {
        setStatus(QStringLiteral(" You have not yet entered a Title for the slideshow!"));
        // The next edit enables it again through titleEdited().
        m_actions[CreateFolder]->setEnabled(false);
        return;
    }
    const QString corrected = correctedTitle(title);
    // Case is ignored: a correction that changes only the case of letters does not stop the user.
    if (corrected.compare(title, Qt::CaseInsensitive) != 0) {
        setStatus(QStringLiteral(" Slideshow Title contains illegal characters..."));
        common::showReport(dialogs, common::Report{{illegalTitleMessage(title, corrected)}});
        m_title->setText(corrected); // shows the corrected target, or that it is in use
        setStatus(QStringLiteral(" Illegal characters in Slideshow Title have been replaced..."));
        return; // the user looks at the new name and clicks again
    }
    // m_target is empty when titleEdited() found the title in use.
    if (m_target.isEmpty() || !titleMakesOneFolder(title)) {
        common::showReport(dialogs, common::Report{{invalidTargetMessage()}});
        return;
    }
    const NewFolderReport made = createSlideshowFolder(m_state.services(), m_target);
    common::showReport(dialogs, made.report);
    // No control has been switched yet, so the user can change the title and try again.
    if (!made.ok)
        return;
    common::showReport(dialogs, common::Report{{slideshowCreatedMessage(title)}});
    // The answer is not looked at here; createJavaScript() asks again and needs true.
    m_showFolder(m_target);
    m_title->setEnabled(false); // the folder is made: its name stays
    m_actions[CreateFolder]->setEnabled(false);
    m_actions[CreateJavaScript]->setEnabled(false);
    m_actions[ImportImages]->setEnabled(true);
    m_actions[ImportImages]->setFocus();
    // Stays set until createJavaScript() succeeds or done() runs.
    m_state.JavaScriptResetMode = true;
    setStatus(QStringLiteral(" New slideshow folder successfully created..."));
    m_state.SlideshowModified = true;
}

void NewSlideshowWindow::importImages() {
    m_actions[CreateFolder]->setEnabled(false);
    const common::FileDialogRequest request = pictureImportRequest(
        QStringLiteral("Load Image File(s)"), setting(Setting::ImportNewImageFilesFolder, m_folder));
    const QStringList files = m_state.services().dialogs().openFiles(request);
    // On cancel the import button is still enabled, so the dialog can be opened again.
    if (files.isEmpty())
        return;
    // Saved before the copying, so the next import starts here whatever the copying reports.
    saveSetting(Setting::ImportNewImageFilesFolder,
                common::withSlash(QFileInfo(files.first()).absolutePath()));

    common::Dialogs& dialogs = m_state.services().dialogs();
    const ArrivalReport copied = copyPicturesInto(m_state.services(), files, m_target, false);
    common::showReport(dialogs, copied.report);
    // The order matters: the main window goes to the folder once the pictures are in it, the names
    // are corrected on disk, and the list is refreshed after that because the names may have
    // changed.
    m_showFolder(m_target);
    const CorrectAllReport corrected =
        FileName_CorrectAll(m_target, common::listFiles(m_target, m_state.FileListPattern), false);
    m_state.refreshFileList();
    common::showReport(dialogs, corrected.report);

    setStatus(QStringLiteral(" Image files for slideshow successfully imported..."));
    common::showReport(dialogs, common::Report{{picturesImportedMessage()}});
    Q_EMIT renameButtonsWanted(true);
    m_actions[ImportImages]->setEnabled(false);
    m_actions[CreateJavaScript]->setEnabled(true);
    m_actions[CreateJavaScript]->setFocus();
    setStatus(QStringLiteral(" Image filenames can be edited now..."));
    m_state.SlideshowModified = true;
}

void NewSlideshowWindow::createJavaScript() {
    // Off while the script is made; both early returns below turn them on again, so that the user
    // can go on renaming.
    Q_EMIT renameButtonsWanted(false);
    // the lists must be the new folder's before the slideshow is made of them
    if (!m_showFolder(m_target)) {
        setStatus(QStringLiteral(" Open the new slideshow folder in the main window first..."));
        Q_EMIT renameButtonsWanted(true);
        return;
    }
    const NewScriptReport made = createSlideshowScript(m_state, m_target);
    common::showReport(m_state.services().dialogs(), made.report);
    if (!made.ok) {
        Q_EMIT renameButtonsWanted(true);
        return;
    }
    m_state.NoImageFiles = false;
    for (QPushButton* b : {m_actions[CreateFolder], m_actions[ImportImages], m_actions[CreateJavaScript]})
        b->setEnabled(false);
    m_state.JavaScriptResetMode = false;
    m_state.SlideshowModified = true;
    // The signal passes a reference, so it gets a copy and not a member of a window that is closed
    // and due for deletion. Closing first means that done() has reset the flags before the
    // listeners run.
    const QString folder = m_target;
    close();
    Q_EMIT slideshowMade(folder);
}

// m_closed keeps the reset and the signal to one time, even if done() is reached again.
void NewSlideshowWindow::done(int result) {
    // Exit, Esc and close all end here
    if (!m_closed) {
        m_closed = true;
        m_state.SlideshowModified = true;
        m_state.JavaScriptResetMode = false;
        Q_EMIT renameButtonsWanted(false);
    }
    QDialog::done(result);
}

} // namespace quorrel
