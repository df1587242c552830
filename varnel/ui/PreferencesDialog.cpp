#include "varnel/ui/PreferencesDialog.h"

#include "common/ui/WindowPlacement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValidator>

namespace varnel {

namespace {

// Initials are capitals: whatever reaches the box, typed, pasted or composed
// by an input method, is shown and kept in upper case.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
    void fixup(QString& input) const override { input = input.toUpper(); }
};

QString withLineFeeds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString withCrLf(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines;
}

} // namespace

PreferencesDialog::PreferencesDialog(ColorScheme& scheme, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      m_scheme(scheme), m_userName(new QLineEdit), m_description(new QPlainTextEdit),
      m_initials(new QLineEdit), m_accept(new QPushButton(QStringLiteral("Accept"))) {
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral(" Preferences"));

    m_userName->setObjectName(QStringLiteral("txtPref_0"));
    m_description->setObjectName(QStringLiteral("txtPref_1"));
    m_initials->setObjectName(QStringLiteral("txtPref_2"));
    m_accept->setObjectName(QStringLiteral("cmdAccept"));
    m_accept->setDefault(true); // Enter in a one-line box presses it
    m_accept->setAutoDefault(true);

    // about four lines of text, as wide as a short paragraph
    m_description->setTabChangesFocus(true);
    const QFontMetrics fm(m_description->font());
    m_description->setFixedSize(fm.averageCharWidth() * 46, fm.lineSpacing() * 4 + 12);
    m_userName->setMinimumWidth(fm.averageCharWidth() * 30);
    m_initials->setFixedWidth(fm.averageCharWidth() * 10);

    auto* layout = new QVBoxLayout(this);
    auto* lblDescription = new QLabel(QStringLiteral("Description:"));
    lblDescription->setBuddy(m_description);
    layout->addWidget(lblDescription);
    layout->addWidget(m_description);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* lblUserName = new QLabel(QStringLiteral("User name:"));
    auto* lblInitials = new QLabel(QStringLiteral("Initials:"));
    lblUserName->setBuddy(m_userName);
    lblInitials->setBuddy(m_initials);
    form->addRow(lblUserName, m_userName);
    form->addRow(lblInitials, m_initials);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_accept);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_upperCase = new UpperCaseValidator(m_initials);
    showSchemeTexts();

    // Only what the user does counts as an edit, never the texts filled in above.
    // The scheme follows every edit at once, so that a program closed while the
    // window is open still saves what was typed.
    const auto userEdit = [this] {
        storeTexts();
        Q_EMIT edited();
    };
    connect(m_userName, &QLineEdit::textEdited, this, userEdit);
    connect(m_initials, &QLineEdit::textEdited, this, userEdit);
    connect(m_description, &QPlainTextEdit::textChanged, this, userEdit);
    connect(m_accept, &QPushButton::clicked, this, &QDialog::accept);
}

QString PreferencesDialog::descriptionText() const {
    return withCrLf(m_description->toPlainText());
}

void PreferencesDialog::showSchemeTexts() {
    const QSignalBlocker quiet(m_description); // filling the boxes is no edit
    m_description->setPlainText(withLineFeeds(m_scheme.SchemeDescription));
    m_userName->setText(m_scheme.UserName);
    // stored initials are shown as they are; what is typed later is upper-cased
    m_initials->setValidator(nullptr);
    m_initials->setText(m_scheme.Initials);
    m_initials->setValidator(m_upperCase);
}

void PreferencesDialog::storeTexts() {
    m_scheme.SchemeDescription = descriptionText();
    m_scheme.UserName = m_userName->text();
    m_scheme.Initials = m_initials->text();
}

void PreferencesDialog::done(int result) {
    // "Accept", Esc and the close button all end here
    storeTexts();
    QDialog::done(result);
}

void PreferencesDialog::showEvent(QShowEvent* event) {
    // each opening shows the scheme as it is now, centred on the screen
    if (!event->spontaneous()) {
        showSchemeTexts();
        common::centreWindow(this);
    }
    QDialog::showEvent(event);
}

} // namespace varnel
