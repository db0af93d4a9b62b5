#pragma once
// Line data: a list of text lines kept in a long binary column as one
// UTF-16LE text, the lines joined by line feeds, with its terminating NUL
// (two zero bytes); optionally in the compressed-buffer format, which is
// used only when it is shorter (never below 256 bytes). Thread-safe.

#include <QByteArray>
#include <QStringList>

namespace tw::archive {

// The stored bytes of `lines`; compressed (verification off, zlib's
// default level) when `compress` is set and that makes them shorter.
QByteArray LinesToBytes(const QStringList& lines, bool compress);

// Replaces `lines` with the lines of stored bytes, raw or compressed; the
// text ends at its first NUL or at the end of the bytes. An empty text has
// no lines, and a final line feed starts none.
void BytesToLines(const QByteArray& bytes, QStringList& lines);

} // namespace tw::archive
