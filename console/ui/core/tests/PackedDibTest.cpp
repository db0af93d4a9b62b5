/*
 * Builds small BMP files in memory, reads them into a PackedDib, saves them again and compares the
 * bytes. Most tests start from sample(), then patch header fields at their fixed file offsets to
 * get the variant they need. CountingBuffer feeds the reads and records how many bytes were taken,
 * which lets the refusal tests show that a bad file was turned down on its headers and size. The
 * last test pins the entries of the standard palette and its shortened forms.
 */
#include "console/ui/core/PackedDib.h"
#include "console/ui/core/DibFileHeader.h"
#include "console/ui/core/StandardPalette.h"
#include "console/ui/core/tests/BmpFile.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

namespace packed_dib_test {

using namespace tw::ui;
using test::BmpFile;
using test::Put16;
using test::Put32;
using tw::syscolors::Rgb;

// A buffer that counts the bytes taken from it and may claim another size.
class CountingBuffer final : public QBuffer {
public:
    // The base class is constructed before m_bytes, so the buffer is attached in the body, once
    // the member exists. Unbuffered mode keeps QIODevice from reading ahead, which would inflate
    // the count. A negative claimed size means the real size is reported.
    explicit CountingBuffer(const QByteArray& bytes, qint64 claimedSize = -1)
        : m_bytes(bytes)
        , m_claimedSize(claimedSize)
    {
        setBuffer(&m_bytes);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_claimedSize >= 0 ? m_claimedSize : QBuffer::size(); }
    qint64 taken() const { return m_taken; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        // A failed read returns -1 and must not lower the total.
        m_taken += n > 0 ? n : 0;
        return n;
    }

private:
    QByteArray m_bytes;
    qint64 m_claimedSize;
    qint64 m_taken = 0;
};

// Rows of varied bytes, so that a row read from the wrong place shows.
QByteArray rowOf(int y, int stride)
{
    // Neighbouring bytes differ by 7 and neighbouring rows by 31, modulo 256, so a shifted column
    // or swapped row changes the data.
    QByteArray row(stride, '\0');
    for (int i = 0; i < stride; ++i)
        row[i] = static_cast<char>((y * 31 + i * 7 + 1) & 0xFF);
    return row;
}

QByteArray sample(int bits, int width = 5, int height = 3, int tableEntries = 0)
{
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, which takes four
    // 32-bit words, or 16 bytes.
    const int stride = ((width * bits + 31) / 32) * 4;
    QList<quint32> colours;
    // Entry 1 is 0x010203, which the depth test looks for. The mask matters for entry 255, whose
    // product no longer fits in 24 bits.
    for (int i = 0; i < 256; ++i)
        colours.append(static_cast<quint32>(0x010203 * i) & 0xFFFFFF);
    QByteArray file = BmpFile(
        width, height, bits, [stride](int y) { return rowOf(y, stride); }, colours, tableEntries);
    // Offset 34 is the image size field. It is filled in because Save writes it, and the round
    // trips compare whole files.
    Put32(file, 34, static_cast<quint32>(stride * height));
    return file;
}

QByteArray saved(const PackedDib& dib)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    // The returned count must agree with what reached the buffer, so each use of this helper
    // checks that as well.
    const qint64 written = dib.Save(out);
    EXPECT_EQ(written, bytes.size());
    return bytes;
}

TEST(PackedDib, EveryDepthIsWrittenByteForByteAndReadBack)
{
    for (int bits : { 1, 4, 8, 16, 24, 32 }) {
        const QByteArray file = sample(bits);
        PackedDib dib;
        CountingBuffer in(file);
        ASSERT_EQ(dib.Read(in), file.size()) << bits;
        EXPECT_EQ(dib.Width(), 5);
        EXPECT_EQ(dib.Height(), 3);
        // Depths up to 8 bits have a full table, such as 16 colours for 4 bits, at 4 bytes an
        // entry; deeper ones have none.
        EXPECT_EQ(dib.NumColors(), bits <= 8 ? 1 << bits : 0) << bits;
        EXPECT_EQ(dib.PaletteSize(), 4 * dib.NumColors());
        EXPECT_EQ(dib.Palette().size(), dib.NumColors());
        if (bits <= 8) {
            EXPECT_EQ(dib.Palette().at(1), (Rgb { 1, 2, 3 })) << bits;
        }
        const QByteArray written = saved(dib);
        EXPECT_EQ(written, file) << bits;

        PackedDib again;
        CountingBuffer back(written);
        ASSERT_EQ(again.Read(back), written.size()) << bits;
        EXPECT_EQ(again.Bits(), dib.Bits());
        EXPECT_EQ(again.Palette(), dib.Palette());
    }
}

TEST(PackedDib, SaveWritesTheImageSizeAndDropsWhatFollowsTheRows)
{
    // Written without an image size and with 3 stray bytes behind the rows.
    QByteArray file = sample(24);
    // The expected file is copied before the damage, with image size 16 * 3 = 48 and a file size
    // that excludes the stray bytes. Read still counts those bytes in its result, while Save must
    // restore both fields.
    const QByteArray expected = file;
    Put32(file, 34, 0);
    file.append("xyz");
    Put32(file, 2, static_cast<quint32>(file.size()));
    PackedDib dib;
    CountingBuffer in(file);
    EXPECT_EQ(dib.Read(in), file.size());
    EXPECT_EQ(saved(dib), expected);
}

TEST(PackedDib, MasksAndShortTablesAndRunLengthDataSurviveASave)
{
    // 16 bits with BI_BITFIELDS: the three masks sit behind the header.
    QByteArray bitfields = sample(16, 5, 3, 3);
    // Three table entries reserve the 12 bytes at offsets 54 to 65 for the masks. The colour count
    // at offset 46 goes back to 0 because these are not palette colours.
    Put32(bitfields, 30, DibInfoHeader::BI_BITFIELDS);
    Put32(bitfields, 46, 0);
    Put32(bitfields, 54, 0xF800);
    Put32(bitfields, 58, 0x07E0);
    Put32(bitfields, 62, 0x001F);
    // 8 bits with 4 colours used.
    const QByteArray shortTable = sample(8, 5, 3, 4);
    // Run-length data: the header's image size counts, not the rows.
    QByteArray rle = sample(8, 4, 2, 2).first(54 + 8);
    Put32(rle, 30, DibInfoHeader::BI_RLE8);
    // Two runs of four pixels, the first closed by the end-of-line code 0 0 and the second by the
    // end-of-bitmap code 0 1.
    const QByteArray runs = test::Bytes({ 4, 1, 0, 0, 4, 2, 0, 1 });
    rle.append(runs);
    Put32(rle, 34, static_cast<quint32>(runs.size()));
    Put32(rle, 2, static_cast<quint32>(rle.size()));

    for (const QByteArray& file : { bitfields, shortTable, rle }) {
        PackedDib dib;
        CountingBuffer in(file);
        ASSERT_EQ(dib.Read(in), file.size());
        EXPECT_EQ(saved(dib), file);
    }
}

TEST(PackedDib, AFileWithoutRoomForItsTableHasNoPaletteButAFullHeaderBlock)
{
    // 8 bits per pixel, yet the bits follow the header directly.
    QByteArray file = sample(8, 4, 1).first(54);
    // Offset 10 says where the pixel bits begin. At 54 it leaves no space for a table, and the 4
    // bytes appended below are the single row.
    Put32(file, 10, 54);
    file.append(QByteArray(4, '\x05'));
    Put32(file, 2, static_cast<quint32>(file.size()));
    PackedDib dib;
    CountingBuffer in(file);
    ASSERT_EQ(dib.Read(in), file.size());
    // The colour count follows from the depth alone, and the header block still reserves 256 * 4 =
    // 1024 bytes for the table behind the 40 byte header.
    EXPECT_EQ(dib.NumColors(), 256);
    EXPECT_TRUE(dib.Palette().isEmpty());
    EXPECT_EQ(dib.HeaderBlock().size(), 40 + 1024);
}

TEST(PackedDib, MalformedFilesAreRefusedBeforeAnythingIsAllocated)
{
    // The undamaged file has 54 header bytes, a 1024 byte table and 24 bytes of rows, 1102 in
    // total. The cases overwrite one field of it, and the values are wrong relative to these
    // sizes: 400 rows of 8 bytes would need 3200.
    const QByteArray good = sample(8);
    struct Case {
        const char* name;
        int offset;
        int width; // 2 or 4 bytes
        quint32 value;
    };
    const Case cases[] = {
        { "signature", 0, 2, 0x5A4D },
        { "bits offset below 54", 10, 4, 40 },
        { "bits offset past the end", 10, 4, 0x10000 },
        { "bits offset huge", 10, 4, 0xFFFFFFF0u },
        { "core header", 14, 4, 12 },
        { "header over the bits", 14, 4, 2000 },
        { "bit count", 28, 2, 7 },
        { "huge colour count", 46, 4, 0x40000000 },
        { "more colours than the depth", 46, 4, 257 },
        { "zero width", 18, 4, 0 },
        { "negative width", 18, 4, 0xFFFFFFFFu },
        { "zero height", 22, 4, 0 },
        { "rows beyond the data", 22, 4, 400 },
        { "width beyond the data", 18, 4, 0x7FFF },
        { "too many pixels", 18, 4, 0x7FFFFFFF },
        { "run-length size beyond the data", 30, 4, DibInfoHeader::BI_RLE8 },
    };
    for (const Case& c : cases) {
        QByteArray file = good;
        if (c.width == 2)
            Put16(file, c.offset, static_cast<quint16>(c.value));
        else
            Put32(file, c.offset, c.value);
        // Only the last case carries this value. Run-length data is measured by the image size
        // field, so that field must claim more than the file holds for the case to fail.
        if (c.value == DibInfoHeader::BI_RLE8)
            Put32(file, 34, 0x100000);
        PackedDib dib;
        CountingBuffer in(file);
        EXPECT_EQ(dib.Read(in), 0) << c.name;
        EXPECT_FALSE(dib.IsValid()) << c.name;
        EXPECT_EQ(dib.Width(), 0) << c.name;
        // Taking no more than the headers shows that the refusal came before any table or row was
        // read.
        EXPECT_LE(in.taken(), DibFileHeader::kHeadersSize) << c.name;
    }

    // Too short to hold the headers, and longer than any bitmap may be.
    for (const auto& [name, buffer] : { std::pair { "short", std::make_shared<CountingBuffer>(good.first(30)) },
             std::pair { "huge", std::make_shared<CountingBuffer>(good, DibFileHeader::kMaxFileSize + 1) } }) {
        PackedDib dib;
        EXPECT_EQ(dib.Read(*buffer), 0) << name;
        EXPECT_FALSE(dib.IsValid()) << name;
        // The huge buffer holds a good file and only claims its size, so the refusal has to come
        // from the size check.
        EXPECT_LE(buffer->taken(), DibFileHeader::kHeadersSize) << name;
    }
}

TEST(PackedDib, AFailedReadEmptiesAndSerializeReadsAndWrites)
{
    const QByteArray file = sample(4);
    PackedDib dib;
    CountingBuffer in(file);
    ASSERT_GT(dib.Read(in), 0);
    // One byte short of the full rows. The same object held a bitmap before, and the failed read
    // must not leave the old one in place.
    CountingBuffer bad(file.first(file.size() - 1));
    EXPECT_EQ(dib.Read(bad), 0);
    EXPECT_FALSE(dib.IsValid());
    EXPECT_EQ(dib.Save(bad), 0);

    CountingBuffer good(file);
    QDataStream loading(&good);
    // The flag chooses the direction: false loads from the stream, true stores to it. The stored
    // bytes must be the plain file with nothing added by QDataStream.
    dib.Serialize(loading, false);
    ASSERT_TRUE(dib.IsValid());
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QDataStream storing(&out);
    dib.Serialize(storing, true);
    EXPECT_EQ(bytes, file);
}

TEST(StandardPalette, EntriesAsBuilt)
{
    const QList<Rgb> all = CreateStandardPalette();
    ASSERT_EQ(all.size(), 256);
    // Triples are stored blue, green, red.
    EXPECT_EQ(all.at(1), (Rgb { 0, 0, 128 }));
    EXPECT_EQ(all.at(9), (Rgb { 240, 202, 166 }));
    EXPECT_EQ(all.at(10), (Rgb { 0, 0, 44 })); // the cube's first: (44, 0, 0)
    // Blue steps fastest and black is left out, so the first row of the cube has only five
    // entries, 10 to 14, and green takes its first step here.
    EXPECT_EQ(all.at(15), (Rgb { 0, 44, 0 })); // (0, 44, 0)
    EXPECT_EQ(all.at(222), (Rgb { 255, 255, 255 })); // the cube ends with (255, 255, 255)
    EXPECT_EQ(all.at(223), (Rgb { 17, 17, 17 }));
    EXPECT_EQ(all.at(245), (Rgb { 255, 255, 255 }));
    EXPECT_EQ(all.at(246), (Rgb { 240, 251, 255 }));
    EXPECT_EQ(all.at(254), (Rgb { 255, 255, 0 }));
    EXPECT_EQ(all.at(255), (Rgb { 255, 255, 255 }));
    // Nothing of the cube is left out twice or kept by mistake.
    EXPECT_EQ(std::count(all.begin() + 10, all.begin() + 223, Rgb { 0, 0, 0 }), 0);
    EXPECT_EQ(std::count(all.begin() + 10, all.begin() + 223, Rgb { 192, 192, 192 }), 0);
    EXPECT_EQ(std::count(all.begin() + 10, all.begin() + 223, Rgb { 255, 255, 0 }), 0);

    // Two colours take the outer entries and sixteen take eight from each end. The counts 17 and 0
    // give the full 256.
    EXPECT_EQ(CreateStandardPalette(2), (QList<Rgb> { all.at(0), all.at(255) }));
    const QList<Rgb> sixteen = CreateStandardPalette(16);
    EXPECT_EQ(sixteen, all.first(8) + all.last(8));
    EXPECT_EQ(CreateStandardPalette(17), all);
    EXPECT_EQ(CreateStandardPalette(0), all);
}

} // namespace packed_dib_test
