/*
 * Checks that lines turned into bytes by LinesToBytes come back unchanged through BytesToLines,
 * raw or compressed. Compression is a request: the bytes themselves show whether it was used, so
 * the reader needs no flag.
 */
#include "console/archive/LineData.h"

#include "common/net/CompressedBuffer.h"

#include <gtest/gtest.h>

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace line_data_test {

TEST(LineDataTest, RoundTripsRawAndCompressed)
{
    const QStringList few = { u"one"_s, u"two"_s, u"dr\u00e9i"_s };
    QStringList many;
    for (int line = 0; line < 200; ++line) {
        many.append(QStringLiteral("line %1 of the report").arg(line));
    }
    struct Case {
        QStringList lines;
        bool compress;
        bool stored_compressed;
    };
    // The few lines stay raw even when compression is asked for; the 200 lines are compressed.
    const Case cases[] = { { few, false, false }, { few, true, false }, { many, false, false }, { many, true, true } };
    for (const Case& c : cases) {
        const QByteArray bytes = LinesToBytes(c.lines, c.compress);
        EXPECT_EQ(net::IsCompressedBuffer(
                      reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())),
            c.stored_compressed);
        if (!c.stored_compressed) {
            // Raw text takes two bytes per UTF-16 unit plus a two-byte NUL: the few lines join to
            // 12 units, so 26 bytes.
            EXPECT_EQ(bytes.size(), c.lines.join(QChar(u'\n')).size() * 2 + 2);
        }
        // The old entry must be replaced, not added to.
        QStringList read = { u"old"_s };
        BytesToLines(bytes, read);
        EXPECT_EQ(read, c.lines);
    }
}

TEST(LineDataTest, NoLinesAreTheTwoByteNul)
{
    const QByteArray bytes = LinesToBytes({}, true);
    EXPECT_EQ(bytes, QByteArray(2, '\0'));
    QStringList read = { u"old"_s };
    BytesToLines(bytes, read);
    EXPECT_TRUE(read.isEmpty());
}

} // namespace line_data_test
} // namespace tw::archive
