#pragma once
#include <QWidget>

class QTextBrowser;

namespace quorrel {

// "View as HTML": a legend as the page will show it, with its FileInfo line.
class LegendPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit LegendPreviewWindow(QWidget* parent = nullptr);
    // Writes the preview file into the scratch folder and shows it.
    bool showLegend(const QString& fileName, const QString& storedLegend, const QDateTime& fileDate,
                    int fileInfoFontSize);
    QTextBrowser* browser() const { return m_browser; }
    QString previewFile() const { return m_file; }

    // The HTML text of the preview file.
    static QString previewHtml(const QString& fileName, const QString& storedLegend,
                               const QDateTime& fileDate, int fileInfoFontSize);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* m_browser;
    QString m_file;
    bool m_placed = false;
};

} // namespace quorrel
