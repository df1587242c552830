#pragma once
#include "varnel/SchemeDocument.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace common {
class Services;
}

namespace varnel {

class MainWindow;
class PickerWindow;
class SplashWindow;

// One run of Varnel: the splash (unless started silently, as Quorrel does),
// the picker the user works with first, and the main window, loaded hidden
// with the last used scheme. The run ends when the main window closes.
class VarnelSession : public QObject {
    Q_OBJECT
public:
    explicit VarnelSession(common::Services& services, QObject* parent = nullptr);
    ~VarnelSession() override;

    // Loads the windows; with `silent` the picker shows at once, else after the splash.
    void start(bool silent);
    // A second start asked for the windows.
    void comeForward();

    MainWindow* mainWindow() const { return m_main.get(); }
    PickerWindow* picker() const { return m_picker.get(); }
    SplashWindow* splash() const;
    SchemeDocument& document() { return m_document; }

Q_SIGNALS:
    // The main window closed: the settings are stored and every window is gone.
    void ended();

private:
    void showPicker();
    void end();

    common::Services& m_services;
    SchemeDocument m_document;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<PickerWindow> m_picker;
    QPointer<SplashWindow> m_splash;
    bool m_ending = false;
};

} // namespace varnel
