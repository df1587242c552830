/*
 * Stores the text and progress count and signals them; repeated text is signalled again, an
 * unchanged count is not.
 */
#include "common/StatusLine.h"

namespace common {

void StatusLine::setText(const QString& text) {
    m_text = text;
    Q_EMIT textChanged(text);
}

void StatusLine::setProgress(int done, int total) {
    if (total <= 0)
        done = total = 0;
    if (done == m_done && total == m_total)
        return;
    m_done = done;
    m_total = total;
    Q_EMIT progressChanged(done, total);
}

} // namespace common
