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

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString m_text;
};

} // namespace common
