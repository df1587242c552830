#pragma once
#include <QMutex>
#include <QMutexLocker>
#include <utility>

namespace common {

// The last result of a pure function (the same input always makes the same
// output), kept with the input it was made from: a program that reads the
// same file again and again (an open of an unchanged slideshow) makes its
// text once. The input is compared whole; Qt's shared copies make keeping
// both cheap. Safe on several threads at once.
template <class In, class Out> class LastMade {
public:
    template <class Make> Out operator()(const In& in, Make&& make) {
        {
            QMutexLocker lock(&m_mutex);
            if (m_made && in == m_in)
                return m_out;
        }
        Out out = std::forward<Make>(make)(in);
        QMutexLocker lock(&m_mutex);
        m_in = in;
        m_out = out;
        m_made = true;
        return out;
    }

private:
    QMutex m_mutex;
    bool m_made = false;
    In m_in;
    Out m_out;
};

} // namespace common
