#pragma once
// Reading and writing a byte range of a file. Neither function logs or shows
// anything: failures return false with the system's message in `error`.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tw {

// Reads up to `length` bytes from `offset`; `buffer` receives them and
// `length` the number read. The buffer is never larger than what the file
// holds past the offset. A failed read returns false with an empty buffer
// and a length of 0.
bool ReadBinaryFile(const QString& path, QByteArray& buffer, qint64 offset, qint64& length, QString& error);
// Writes `data` at `offset`, creating the file when missing and never
// truncating it.
[[nodiscard]] bool WriteBinaryFile(const QString& path, QByteArrayView data, qint64 offset, QString& error);

} // namespace tw
