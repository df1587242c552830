#pragma once
#include "common/Services.h"
#include <QFont>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace glyphon {

// Glyphon's window (fMain): a few lines of text saved as a JPEG picture, for
// a slideshow separator (Slideshow Mode, started by Quorrel) or on its own.
class GlyphonWindow : public QWidget {
    Q_OBJECT
public:
    GlyphonWindow(common::Services& services, bool slideshowMode, const QString& currentFolder,
                  QWidget* parent = nullptr);

    static QString caption();
    bool slideshowMode() const { return m_slideshow; }
    QString currentFolder() const { return m_folder; }
    QString separatorName() const { return m_separator; }
    QPlainTextEdit* textBox() const { return m_text; }
    QComboBox* fontSize() const { return m_size; }
    QComboBox* colour() const { return m_colour; }
    QCheckBox* bold() const { return m_bold; }
    QCheckBox* centre() const { return m_centre; }
    QCheckBox* leftAlign() const { return m_left; }
    QPushButton* moveButton(int index) const { return m_move[size_t(index)]; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* exitButton() const { return m_exit; }
    QLabel* signal() const { return m_signal; }
    QLabel* currentDirLabel() const { return m_currentDir; }

    void clearText();
    void saveAsJpeg();
    // The text box drawn into a picture of its size, as it is shown.
    QImage renderText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // the Exit button becomes "Export" while a separator waits to be taken
    void setExportReady(bool ready);
    void layoutLines();
    // the instructions in a size at which every line shows whole
    void fitInstructions();
    void applyLook();
    void lock(bool locked, bool clearToo);
    int measure(const QString& line) const;

    common::Services& m_services;
    bool m_slideshow;
    bool m_exportReady = false; // a separator was written for the waiting slideshow
    QString m_folder;
    QString m_separator;
    QPlainTextEdit* m_text;
    QLabel* m_currentDir;
    QLabel* m_separatorLabel;
    QComboBox* m_size;
    QComboBox* m_colour;
    QCheckBox* m_bold;
    QCheckBox* m_centre;
    QCheckBox* m_left;
    std::array<QPushButton*, 4> m_move{};
    QLabel* m_signal;
    QPushButton* m_clear;
    QPushButton* m_save;
    QPushButton* m_exit;
    QList<QWidget*> m_lockable;
    bool m_loading = true;
    QFont m_measureFont; // the font the centring widths are made for
    bool m_placed = false;
};

} // namespace glyphon
