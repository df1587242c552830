#include "common/StatusLine.h"

namespace common {

void StatusLine::setText(const QString& text) {
    m_text = text;
    Q_EMIT textChanged(text);
}

} // namespace common
