/*
 * Builds the fixed-size "About" window in code: a styled title, a selectable text and a Close
 * button stacked in one layout. The two static functions supply the texts, so they can be read
 * without creating a dialog.
 */
#include "varnel/ui/AboutDialog.h"

#include "common/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace varnel {

QString AboutDialog::titleText() {
    return QStringLiteral("Varnel ver. ") + QStringLiteral(QUORREL_VERSION);
}

QString AboutDialog::infoText() {
    // Line breaks are written out only between paragraphs; within a paragraph the label wraps the
    // text to its own width.
    return QStringLiteral("This application is intended to assist you managing ") +
           QStringLiteral("color usage in your web design.") + QStringLiteral("\n\n") +
           QStringLiteral("Grab color information from any pixel on your screen. Store the color in an ") +
           QStringLiteral("advanced editor for flexible adjustment of colors.") + QStringLiteral("\n\n") +
           QStringLiteral("Up to 10 colors can be saved in a color palette and later loaded ") +
           QStringLiteral("into Varnel facilitating consistent usage of colors on your web pages.") +
           QStringLiteral("\n\n") + QStringLiteral("Suggestions and ideas to:") + QStringLiteral("\n") +
           QStringLiteral("the issue tracker of the Quorrel suite");
}

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral(" About Varnel"));

    auto* lblTitle = new QLabel(titleText());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    // The label's own font is copied and changed, so properties not set here keep the values of
    // the application font.
    QFont f = lblTitle->font();
    // Tahoma where it is installed, else the sans-serif families every desktop has
    f.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(15.75);
    f.setBold(true);
    f.setItalic(true);
    lblTitle->setFont(f);
    // Only the text colour is replaced in the copied palette; the background stays that of the
    // dialog.
    QPalette pal = lblTitle->palette();
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    lblTitle->setPalette(pal);

    auto* lblInfo = new QLabel(infoText());
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // lines of about sixty characters, however large the font
    lblInfo->setFixedWidth(lblInfo->fontMetrics().averageCharWidth() * 62);

    auto* cmdClose = new QPushButton(QStringLiteral("Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // The default button answers the Enter key, so the dialog can be closed without the mouse.
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    // The layout belongs to the dialog, and widgets added to it become the dialog's children,
    // which are deleted with it; that is why the labels and the button are created without a
    // parent.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);
    layout->addWidget(lblTitle);
    layout->addWidget(lblInfo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized; the text's fixed width
    // therefore decides the width of the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDialog::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Skipping them leaves the dialog where the user moved it.
    if (!event->spontaneous())
        common::centreWindow(this);
    QDialog::showEvent(event);
}

} // namespace varnel
