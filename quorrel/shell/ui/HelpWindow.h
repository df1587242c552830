#pragma once
#include "common/Services.h"
#include <QWidget>

class QTextBrowser;

namespace quorrel {

// The help window (frmWeb): the user manual from the "manual" folder beside the program.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(common::Services& services, QWidget* parent = nullptr);
    static QString manualPath(const common::Services& services);
    // Loads the manual and shows the window; false (with a message) when the manual is missing.
    bool showManual();
    QTextBrowser* browser() const { return m_browser; }

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    common::Services& m_services;
    QTextBrowser* m_browser;
};

} // namespace quorrel
