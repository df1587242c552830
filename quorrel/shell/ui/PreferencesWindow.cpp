/*
 * Builds the preferences form from the shared state and writes it back in two ways. The check
 * boxes act at the moment they are toggled, while the two server fields are read only when the
 * window closes. Accept, Enter and Esc all end in closeEvent, so none of them discards what was
 * typed.
 */
#include "quorrel/shell/ui/PreferencesWindow.h"

#include "quorrel/project/QuorrelState.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/shell/ShellSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorrel {

PreferencesWindow::PreferencesWindow(QuorrelState& state, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state) {
    setObjectName(QStringLiteral("frmPref"));
    setWindowTitle(QStringLiteral(" Preferences"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("SlideShow Settings :")));
    layout->addWidget(new QLabel(QStringLiteral("Thumbnails Display:")));
    chkThumbnailOrientation = new QCheckBox(QStringLiteral("Display Thumbnails Horizontally"));
    chkThumbnailOrientation->setObjectName(QStringLiteral("chkThumbnailOrientation"));
    layout->addWidget(chkThumbnailOrientation);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Local web server of the preview :")));
    auto* form = new QFormLayout;
    // Index 0 is the document root and index 1 the server address; the rows below, the filling and
    // closeEvent rely on this order.
    for (int i = 0; i < 2; ++i) {
        txtServerSettings[i] = new QLineEdit;
        txtServerSettings[i]->setObjectName(QStringLiteral("txtServerSettings_%1").arg(i));
        txtServerSettings[i]->setMinimumWidth(260);
    }
    form->addRow(QStringLiteral("Document Root:"), txtServerSettings[0]);
    form->addRow(QStringLiteral("Server Name and Port:"), txtServerSettings[1]);
    layout->addLayout(form);
    chkDebugOn = new QCheckBox(QStringLiteral("Show debug text in the text editor"));
    chkDebugOn->setObjectName(QStringLiteral("chkDebugOn"));
    layout->addWidget(chkDebugOn);
    auto* changePassword = new QPushButton(QStringLiteral("Change &Upload Password..."));
    changePassword->setObjectName(QStringLiteral("cmdUploadPassword"));
    changePassword->setToolTip(QStringLiteral(" Choose or change the password that opens the upload "));
    connect(changePassword, &QPushButton::clicked, this, &PreferencesWindow::uploadPasswordChangeRequested);
    layout->addWidget(changePassword, 0, Qt::AlignLeft);
    cmdAccept = new QPushButton(QStringLiteral("Accept"));
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    cmdAccept->setToolTip(QStringLiteral(" Save and implement changes "));
    cmdAccept->setDefault(true); // Enter presses it
    layout->addWidget(cmdAccept, 0, Qt::AlignRight);
    // The window takes the size the layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    txtServerSettings[0]->setText(m_state.ApacheDocumentRoot);
    txtServerSettings[1]->setText(m_state.ApacheLocalServer);
    // Set before the toggled signal is connected, so that filling in the stored value does not
    // save it again.
    chkThumbnailOrientation->setChecked(m_state.ThumbnailOrientation == 1);

    connect(chkThumbnailOrientation, &QCheckBox::toggled, this, [this](bool on) {
        m_state.ThumbnailOrientation = on ? 1 : 0;
        saveSetting(Setting::ThumbnailOrientation, QString::number(m_state.ThumbnailOrientation));
    });
    // Changes the state only; unlike the orientation, it is not written to the settings here.
    connect(chkDebugOn, &QCheckBox::toggled, this, [this](bool on) { m_state.DebugOn = on; });
    connect(cmdAccept, &QPushButton::clicked, this, &QWidget::close);
}

// Qt presses a default button on Enter only within a QDialog. This window is a plain QWidget, so
// the key is turned into a click here.
void PreferencesWindow::keyPressEvent(QKeyEvent* event) {
    // the boxes leave Enter and Esc to the window; both close it, which stores the values
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cmdAccept->click();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The fields go into the state first because Settings_SavePreferences works from it, and the
// signal comes last, so its receivers find the new values. Outer blanks are cut, " localhost:8080
// " becoming "localhost:8080", and an emptied field is stored as empty.
void PreferencesWindow::closeEvent(QCloseEvent* event) {
    m_state.ApacheDocumentRoot = txtServerSettings[0]->text().trimmed();
    m_state.ApacheLocalServer = txtServerSettings[1]->text().trimmed();
    Settings_SavePreferences(m_state);
    QWidget::closeEvent(event);
    Q_EMIT closedByUser();
}

} // namespace quorrel
