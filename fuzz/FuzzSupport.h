#pragma once
// What the fuzz targets share: a Qt application made once per process with the
// user's folders moved into a scratch folder, and a scratch file for readers
// that take a path.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzzing {

// Makes the application (a QGuiApplication on the offscreen platform when
// `gui`), after pointing HOME and the XDG folders into a scratch folder, so
// that no reader or writer reaches the real user's files.
void initialise(int* argc, char*** argv, bool gui);

// The process's scratch folder (made by initialise), without a final "/".
QString scratchFolder();

// Writes the bytes to the path, replacing what was there.
void writeFile(const QString& path, const uint8_t* data, size_t size);
void writeFile(const QString& path, const QByteArray& bytes);

// The bytes as a QByteArray without a copy.
inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzzing
