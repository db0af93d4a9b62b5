/*
 * Packs a list of lines into one block of bytes and unpacks it again. Writing joins, encodes and
 * then perhaps compresses; reading undoes this in reverse and recognises compression from the
 * bytes themselves, so callers need not record which form they stored.
 */
#include "console/archive/LineData.h"

#include "common/net/CompressedBuffer.h"

#include <QtEndian>

namespace tw::archive {

namespace {

// The stored length never exceeds what a column holds; inflating more is refused.
constexpr std::size_t kMaxInflatedBytes = 256u * 1024u * 1024u;

} // namespace

QByteArray LinesToBytes(const QStringList& lines, bool compress)
{
    const QString text = lines.join(QChar(u'\n'));
    // The two extra bytes stay zero as the terminator: "ab" takes 6 bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(text.size()) * 2 + 2, 0);
    for (qsizetype index = 0; index < text.size(); ++index) {
        qToLittleEndian<quint16>(text.at(index).unicode(), bytes.data() + index * 2);
    }
    std::size_t length = bytes.size();
    if (compress) {
        // Works inside the vector, which keeps its size, so the copy below must go by length.
        net::CompressBuffer(bytes.data(), length);
    }
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(length));
}

void BytesToLines(const QByteArray& bytes, QStringList& lines)
{
    const auto* stored = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    std::vector<std::uint8_t> inflated;
    const std::uint8_t* data = stored;
    std::size_t length = static_cast<std::size_t>(bytes.size());
    if (net::IsCompressedBuffer(stored, length)) {
        if (auto result = net::DecompressBuffer(stored, length, kMaxInflatedBytes)) {
            inflated = std::move(*result);
            data = inflated.data();
            length = inflated.size();
        }
    }
    QString text;
    // Leaves out an odd last byte; written as length - 1, the test would wrap for no bytes.
    for (std::size_t offset = 0; offset + 1 < length; offset += 2) {
        const char16_t unit = qFromLittleEndian<quint16>(data + offset);
        if (unit == 0) {
            break;
        }
        text.append(QChar(unit));
    }
    // As the string array's Split: no element for an empty text, none after a final line feed.
    lines = text.split(QChar(u'\n'));
    // split gives at least one element, so there is one to remove: "a\n" splits into "a" and an
    // empty text.
    if (text.isEmpty() || text.endsWith(QChar(u'\n'))) {
        lines.removeLast();
    }
}

} // namespace tw::archive
