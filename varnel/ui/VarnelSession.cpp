/*
 * Builds the main window and the picker, connects them by signals and carries a run from start to
 * end. start() loads the main window first, because the picker takes its opening colour from it,
 * then shows the picker at once or when the splash reports finished(). The main window's exiting()
 * leads to end(), which closes what is left and emits ended().
 */
#include "varnel/ui/VarnelSession.h"

#include "varnel/ui/EditorPanel.h"
#include "varnel/ui/MainWindow.h"
#include "varnel/ui/PickerWindow.h"
#include "varnel/ui/SplashWindow.h"

namespace varnel {

VarnelSession::VarnelSession(common::Services& services, QObject* parent)
    : QObject(parent), m_services(services), m_document(SchemeDocument::storedSettings()) {}

// Defaulted here, where the window types are complete, as unique_ptr needs to delete them.
VarnelSession::~VarnelSession() = default;

SplashWindow* VarnelSession::splash() const {
    return m_splash;
}

void VarnelSession::start(bool silent) {
    ensureDefaultFolder();
    m_main = std::make_unique<MainWindow>(m_services, m_document);
    m_main->placeAtStart();
    m_main->openLastUsed();
    m_document.setUnsaved(false);

    m_picker = std::make_unique<PickerWindow>(m_services);
    const ShadeRow first = m_main->editor()->row(0);
    m_picker->setSelectedColor(first.red, first.green, first.blue);
    m_picker->resetPrevious();

    MainWindow* main = m_main.get();
    connect(m_picker.get(), &PickerWindow::copied, main, &MainWindow::showClipboard);
    connect(m_picker.get(), &PickerWindow::showEditorRequested, main, [main] {
        main->showNormal();
        main->placeAtStart();
        main->show();
        main->raise();
    });
    connect(m_picker.get(), &PickerWindow::hideEditorRequested, main, &QWidget::hide);
    // showMinimized() would also bring up a hidden window, hence the test.
    connect(m_picker.get(), &PickerWindow::minimiseRequested, main, [main] {
        if (main->isVisible())
            main->showMinimized();
    });
    connect(m_picker.get(), &PickerWindow::storeRequested, main, &MainWindow::storeColor);
    connect(m_picker.get(), &PickerWindow::exitRequested, main, &QWidget::close);
    connect(main, &MainWindow::exiting, this, &VarnelSession::end);

    if (silent) {
        showPicker();
        return;
    }
    m_splash = new SplashWindow;
    // The splash has no parent: closing it is what deletes it, and the QPointer then turns null.
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_splash, &SplashWindow::finished, this, [this] {
        m_document.setUnsaved(false);
        showPicker();
        if (m_splash)
            m_splash->close();
    });
    m_splash->start();
}

void VarnelSession::showPicker() {
    m_picker->show();
    m_picker->raise();
}

void VarnelSession::comeForward() {
    // During the splash the picker stays hidden until finished() shows it.
    if (m_splash)
        return;
    if (m_picker) {
        m_picker->showNormal();
        m_picker->raise();
        m_picker->activateWindow();
    }
    if (m_main && m_main->isVisible()) {
        m_main->showNormal();
        m_main->raise();
    }
}

void VarnelSession::end() {
    // A repeated exiting() stops here, so ended() goes out only once.
    if (m_ending)
        return;
    m_ending = true;
    m_document.keepRemembered(); // written as they changed; anything left now
    if (m_splash)
        m_splash->close();
    if (m_picker)
        m_picker->close();
    Q_EMIT ended();
}

} // namespace varnel
