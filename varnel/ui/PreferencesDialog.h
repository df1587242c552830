#pragma once
#include "varnel/ColorScheme.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QValidator;

namespace varnel {

// The author information stored in every scheme file: description, user name
// and initials. The scheme takes every edit as it is made, and the texts once
// more however the window closes ("Accept", Esc, its close button); there is
// nothing to discard.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(ColorScheme& scheme, QWidget* parent = nullptr);

    // The description as the box holds it, with CR LF line breaks as the scheme keeps them.
    QString descriptionText() const;

Q_SIGNALS:
    void edited(); // the user changed a text: the scheme has unsaved changes

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSchemeTexts();
    void storeTexts();

    ColorScheme& m_scheme;
    QLineEdit* m_userName;
    QPlainTextEdit* m_description;
    QLineEdit* m_initials;
    QPushButton* m_accept;
    QValidator* m_upperCase = nullptr;
};

} // namespace varnel
