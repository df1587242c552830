#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorrel {

// " Upload  Password": one box for the password that opens the upload, shown
// as stars. The same window asks for a new password (with its own prompt).
class UploadPasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit UploadPasswordWindow(const QString& prompt = QString(), QWidget* parent = nullptr);

    // the text accepted; empty when the window was left otherwise
    QString entered() const { return m_entered; }
    QLineEdit* box() const { return m_box; }
    QPushButton* acceptButton() const { return m_accept; }

    static QString defaultPrompt();

private:
    QString m_entered;
    QLineEdit* m_box = nullptr;
    QPushButton* m_accept = nullptr;
};

} // namespace quorrel
