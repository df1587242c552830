/*
 * Builds a modal password question whose masked box starts out with a hint text, and copies the
 * box into the stored result only when Accept is clicked, so a window left in another way yields
 * an empty string.
 */
#include "quorrel/upload/ui/UploadPasswordWindow.h"

#include "common/ui/WindowPlacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace quorrel {

QString UploadPasswordWindow::defaultPrompt() {
    return QStringLiteral("Enter password for upload function :");
}

// Only the title hint is asked for, so the title bar has no close button; Escape still rejects the
// dialog.
UploadPasswordWindow::UploadPasswordWindow(const QString& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Upload  Password"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* label = new QLabel(prompt.isEmpty() ? defaultPrompt() : prompt);
    label->setObjectName(QStringLiteral("lblPassWordMsg"));
    label->setWordWrap(true);
    m_box = new QLineEdit(QStringLiteral("PassWord"));
    m_box->setObjectName(QStringLiteral("txtPassword"));
    m_box->setEchoMode(QLineEdit::Password);
    m_box->setToolTip(QStringLiteral(" Enter password to enable the upload function "));
    m_box->setMinimumWidth(220);
    m_box->selectAll(); // typing replaces the hint at once
    label->setBuddy(m_box);
    m_accept = new QPushButton(QStringLiteral("&Accept"));
    m_accept->setObjectName(QStringLiteral("cmdAccept"));
    // Enter in the box presses this button, and a hint left unchanged is then accepted like typed
    // text.
    m_accept->setDefault(true);
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(label, 0, 1);
    grid->addWidget(m_box, 1, 1);
    grid->addWidget(m_accept, 2, 1, Qt::AlignRight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The text is stored before accept(), so it is already there when the caller learns that the
    // dialog was accepted.
    connect(m_accept, &QPushButton::clicked, this, [this] {
        m_entered = m_box->text();
        accept();
    });
    common::centreWindow(this, parent ? parent->window() : nullptr);
}

} // namespace quorrel
