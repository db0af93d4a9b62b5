/*
 * Builds the parts of a definition file's text that do not depend on its kind: the header box, the
 * checksum digest and two forms of a date. The functions keep no state between calls. The digest
 * serves both writing and checking, so a change to the bytes it takes would make checksums already
 * stored in files stop matching.
 */
#include "console/definitions/DefinitionFileFormat.h"

#include "common/net/Md5Digest.h"
#include "console/core/WholeCharacters.h"
#include "platform/codec/TextCodec.h"

#include <algorithm>
#include <array>
#include <bit>

namespace tw::definitions {
namespace {

constexpr qint64 kMsPerDay = 86400000;

} // namespace

QStringList FormatHeaderBox(const QString& productLine, const QString& copyright, const QString& contents,
    const QString& userName, const QDateTime& timestamp)
{
    const QString border = QStringLiteral("#");
    std::array<QString, 11> texts { border, border, QStringLiteral("#   ") + productLine,
        QStringLiteral("#   ") + copyright, border, QStringLiteral("#   Contents   : ") + contents, border,
        QStringLiteral("#   Created by : ") + userName,
        QStringLiteral("#   Timestamp  : ") + FormatDefinitionTimestamp(timestamp), border, border };
    qsizetype longest = 0;
    for (QString& text : texts) {
        text = LeftWholeCharacters(text, kMaxHeaderTextLength);
        longest = std::max(longest, text.size());
    }
    // Leaves at least three fill characters before the closing #. With a longest text of 30 units
    // the width is 33 and each box line has 34.
    const qsizetype width = longest + 3;

    QStringList box;
    box.reserve(12);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Chosen by position, since the inner empty rows hold the same single # as the borders but
        // are filled with blanks.
        const bool isBorder = i == 0 || i + 1 == texts.size();
        box.append(texts[i].leftJustified(width, isBorder ? QLatin1Char('#') : QLatin1Char(' ')) + border);
    }
    box.append(border);
    return box;
}

QString DigestDefinitionLines(const QStringList& lines, qsizetype count)
{
    net::CMd5Digest md5;
    md5.InitSalted();
    const qsizetype end = std::min(count, lines.size());
    // No line ends go into the digest, so it does not depend on how the stored file separates its
    // lines.
    for (qsizetype i = 0; i < end; ++i) {
        const QString& line = lines.at(i);
        if constexpr (std::endian::native == std::endian::little) {
            // A QString's code units are already the little-endian bytes the digest takes.
            md5.Update(line.constData(), std::size_t(line.size()) * sizeof(QChar));
        } else {
            const std::string units = codec::utf16ToLeBytes(
                std::u16string_view(reinterpret_cast<const char16_t*>(line.utf16()), std::size_t(line.size())));
            md5.Update(units.data(), units.size());
        }
    }
    return QString::fromStdString(net::CMd5Digest::FormatText(md5.Final()));
}

QString FormatDefinitionTimestamp(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

double ToOleDate(const QDateTime& time)
{
    const qint64 days = QDate(1899, 12, 30).daysTo(time.date());
    const double fraction = double(time.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before the base day the fraction is subtracted: 29 December 1899 18:00 gives -1 - 0.75 =
    // -1.75, while 1 January 1900 12:00 gives 2 + 0.5 = 2.5.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

} // namespace tw::definitions
