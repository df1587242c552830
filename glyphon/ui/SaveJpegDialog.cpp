/*
 * Asks for quality and luminance sampling, then writes the picture as a JPEG file. The caller
 * hands over picture and file name with SaveImage, runs the dialog with exec() and afterwards
 * reads written(). The Encode button leads to encode(), which turns the controls into JpegSettings
 * and calls writeJpegFile; success accepts the dialog, failure rejects it.
 */
#include "glyphon/ui/SaveJpegDialog.h"

#include "common/Dialogs.h"
#include "common/ui/WindowPlacement.h"
#include "glyphon/Separator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace glyphon {

// Each entry must begin with one digit, a colon and one digit: encode() reads the characters at 0
// and 2, and the constructor finds the default by this start. The text in brackets is only shown.
QStringList SaveJpegDialog::samplingEntries() {
    return {"1:1  [Max Quality]",
            "1:2",
            "2:1",
            "2:2  [Default]",
            "1:3",
            "3:1",
            "2:3",
            "3:2",
            "3:3",
            "1:4",
            "4:1",
            "2:4",
            "4:2",
            "3:4",
            "4:3",
            "4:4  [Max Compress]"};
}

SaveJpegDialog::SaveJpegDialog(common::Services& services, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_services(services),
      m_quality(new QSlider(Qt::Horizontal)), m_qualityLabel(new QLabel), m_sampling(new QComboBox),
      m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_encode(new QPushButton(QStringLiteral("Encode Text File"))) {
    setObjectName(QStringLiteral("fSaveJPG"));
    setWindowTitle(QStringLiteral("JPEG Compression Settings"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    m_qualityLabel->setObjectName(QStringLiteral("lblQuality"));
    m_quality->setObjectName(QStringLiteral("hscQuality"));
    m_quality->setRange(1, 100);
    m_sampling->setObjectName(QStringLiteral("cboSubSample"));
    m_sampling->addItems(samplingEntries());
    m_cancel->setObjectName(QStringLiteral("cmdFinish_0"));
    m_encode->setObjectName(QStringLiteral("cmdFinish_1"));
    grid->addWidget(m_qualityLabel, 0, 0);
    grid->addWidget(m_quality, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sub Sampling:")), 1, 0);
    grid->addWidget(m_sampling, 1, 1);
    grid->addWidget(m_cancel, 2, 0);
    grid->addWidget(m_encode, 2, 1);
    connect(m_quality, &QSlider::valueChanged, this,
            [this](int v) { m_qualityLabel->setText(QStringLiteral("Quality: %1").arg(v)); });
    // the defaults are those `glyphon --export-text` encodes with
    const JpegSettings defaults;
    // Picks the entry by its first three characters: lumaH 2 and lumaV 1 give "2:1", the third
    // entry. Without a match the first stays selected.
    for (int i = 0; i < m_sampling->count(); ++i) {
        if (m_sampling->itemText(i).startsWith(
                QStringLiteral("%1:%2").arg(defaults.lumaH).arg(defaults.lumaV)))
            m_sampling->setCurrentIndex(i);
    }
    m_quality->setValue(defaults.quality);
    // Set directly as well, because the slider sends no valueChanged when the default equals the
    // value it already has.
    m_qualityLabel->setText(QStringLiteral("Quality: %1").arg(defaults.quality));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_written = false;
        reject();
    });
    connect(m_encode, &QPushButton::clicked, this, &SaveJpegDialog::encode);
    // Enter encodes, Esc cancels
    m_cancel->setAutoDefault(false);
    // With autoDefault off, Enter reaches the Encode button even while Cancel has the focus.
    m_encode->setAutoDefault(false);
    m_encode->setDefault(true);
}

// Only remembers the arguments; nothing is written until encode() runs.
void SaveJpegDialog::SaveImage(const cImage* image, const QString& fileName) {
    m_image = image;
    m_file = fileName;
}

void SaveJpegDialog::encode() {
    const QString entry = m_sampling->currentText();
    JpegSettings settings;
    settings.quality = m_quality->value();
    // "3:2" gives lumaH 3 and lumaV 2.
    settings.lumaH = entry.at(0).digitValue();
    settings.lumaV = entry.at(2).digitValue();
    QString error;
    // A failure is reported and closes the dialog, so another attempt starts from the caller.
    if (!writeJpegFile(m_image, m_file, settings, &error)) {
        m_services.dialogs().inform(common::MsgIcon::Error, QStringLiteral(" ERROR"), error);
        m_written = false;
        reject();
        return;
    }
    m_written = true;
    accept();
}

void SaveJpegDialog::showEvent(QShowEvent* event) {
    // The base class handles the event first; the dialog is then centred on its parent's window,
    // the first time only.
    QDialog::showEvent(event);
    if (!m_placed) { // where it first opens; the user may move it afterwards
        m_placed = true;
        common::centreWindow(this, parentWidget() ? parentWidget()->window() : nullptr);
    }
}

} // namespace glyphon
