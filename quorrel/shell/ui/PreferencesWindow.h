#pragma once
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorrel {
class QuorrelState;

// The preferences window (frmPref): thumbnail orientation, the local web
// server's document root and address, and the debug switch.
class PreferencesWindow : public QWidget {
    Q_OBJECT
public:
    PreferencesWindow(QuorrelState& state, QWidget* parent = nullptr);

Q_SIGNALS:
    void closedByUser();
    void uploadPasswordChangeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QuorrelState& m_state;
    QCheckBox* chkThumbnailOrientation;
    QCheckBox* chkDebugOn;
    QLineEdit* txtServerSettings[2];
    QPushButton* cmdAccept;
};

} // namespace quorrel
