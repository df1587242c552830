#pragma once
#include <QObject>
#include <QString>

namespace common {

// The one-line status panel of a main window. Logic writes to it; the window
// shows whatever it says.
class StatusLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString text() const { return m_text; }
    void setText(const QString& text);
    // A count for long work ("120 of 500"); a total of 0 ends it.
    void setProgress(int done, int total);
    int progressDone() const { return m_done; }
    int progressTotal() const { return m_total; }

Q_SIGNALS:
    void textChanged(const QString& text);
    void progressChanged(int done, int total);

private:
    QString m_text;
    int m_done = 0;
    int m_total = 0;
};

} // namespace common
