/*
 * Declares the modal dialog that takes a picture and a file name through SaveImage, writes the
 * file when the user confirms, and reports the result through written().
 */
#pragma once
#include "common/Services.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace glyphon {
class cImage;

// "JPEG Compression Settings" (fSaveJPG): quality and luminance sampling, then encode and write.
class SaveJpegDialog : public QDialog {
    Q_OBJECT
public:
    explicit SaveJpegDialog(common::Services& services, QWidget* parent = nullptr);
    void SaveImage(const cImage* image, const QString& fileName);
    bool written() const { return m_written; }

    QSlider* quality() const { return m_quality; }
    QLabel* qualityLabel() const { return m_qualityLabel; }
    QComboBox* sampling() const { return m_sampling; }
    // Index 0 is Cancel and any other value Encode, matching the object names cmdFinish_0 and
    // cmdFinish_1.
    QPushButton* finish(int index) const { return index == 0 ? m_cancel : m_encode; }

    // "1:1  [Max Quality]" .. "4:4  [Max Compress]"
    static QStringList samplingEntries();

protected:
    void showEvent(QShowEvent* event) override;

private:
    common::Services& m_services;
    void encode();

    // Not owned: the caller keeps the picture alive until the dialog has finished.
    const cImage* m_image = nullptr;
    QString m_file;
    // Stays false when the user cancels or writing fails.
    bool m_written = false;
    QSlider* m_quality;
    QLabel* m_qualityLabel;
    QComboBox* m_sampling;
    QPushButton* m_cancel;
    QPushButton* m_encode;
    bool m_placed = false;
};

} // namespace glyphon
