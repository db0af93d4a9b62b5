/*
 * Checks loading, painting and saving of bitmaps by building BMP bytes in memory and comparing
 * pixels or raw bytes. The same 2 x 2 picture of four colours serves the painting and control
 * tests, so a flipped row or swapped channel shows up as a wrong colour. The section tests go down
 * to the stored layout: header, colour table, padded rows and file size. Files are written to
 * temporary folders that disappear with the test.
 */
#include "console/ui/CDib.h"
#include "console/ui/CDibSection.h"
#include "console/ui/CDibStatic.h"
#include "console/ui/NumberedResources.h"

#include "console/ui/core/PackedDib.h"
#include "console/ui/core/StandardPalette.h"
#include "console/ui/core/tests/BmpFile.h"
#include "testing/FileSizeLimit.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace cdib_test {

using namespace tw::ui;
using test::BmpFile;
using test::Bytes;
using test::Put32;
using tw::syscolors::Rgb;

// 2 x 2, 24 bits: top row red, green; bottom row blue, white.
QByteArray quadrants()
{
    // Pixels are stored as blue, green, red, so 0, 0, 255 is red. The callback gets y counted from
    // the top of the picture.
    return BmpFile(2, 2, 24, [](int y) {
        return y == 0 ? Bytes({ 0, 0, 255, 0, 255, 0 }) : Bytes({ 255, 0, 0, 255, 255, 255 });
    });
}

// Takes the bytes by value because the buffer works on the array it is given, which must stay
// alive while it is read. Read reports 0 on failure.
bool readInto(PackedDib& dib, QByteArray bytes)
{
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    return dib.Read(in) != 0;
}

// Paints onto a black 4 x 4 canvas, so pixels the picture does not reach stay black. The optional
// flag hands out the result of Paint.
QImage painted(const CDib& dib, const QRect& destination, const QRect& source, bool* drawn = nullptr)
{
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    const bool ok = dib.Paint(painter, destination, source);
    if (drawn != nullptr)
        *drawn = ok;
    return canvas;
}

TEST(CDib, PaintsUnscaledAndStretched)
{
    CDib dib;
    bool drawn = false;
    // With nothing loaded, Paint draws nothing and says so.
    painted(dib, { 0, 0, 2, 2 }, { 0, 0, 2, 2 }, &drawn);
    EXPECT_FALSE(drawn);
    ASSERT_TRUE(readInto(dib, quadrants()));

    // The offset of (1, 1) puts the red top-left pixel at (1, 1) and leaves (0, 0) black.
    const QImage same = painted(dib, { 1, 1, 2, 2 }, { 0, 0, 2, 2 }, &drawn);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(same.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(same.pixel(2, 1), qRgb(0, 255, 0));
    EXPECT_EQ(same.pixel(1, 2), qRgb(0, 0, 255));
    EXPECT_EQ(same.pixel(0, 0), qRgb(0, 0, 0));

    // Doubling gives every source pixel a 2 x 2 block, so (1, 1) is still red and (3, 3) white.
    const QImage stretched = painted(dib, { 0, 0, 4, 4 }, { 0, 0, 2, 2 });
    EXPECT_EQ(stretched.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(stretched.pixel(3, 3), qRgb(255, 255, 255));
    // The bottom-right source pixel alone.
    EXPECT_EQ(painted(dib, { 0, 0, 1, 1 }, { 1, 1, 1, 1 }).pixel(0, 0), qRgb(255, 255, 255));
}

TEST(CDib, PalettePicturesShowTheirTableColours)
{
    // 4 bits: pixel values 1 and 2 from a two-colour table.
    CDib dib;
    // The high four bits are the left pixel: 0x12 gives entry 1, green, and then entry 2, blue.
    // Entry 0, red, is there to show up if the indexes were off by one.
    ASSERT_TRUE(
        readInto(dib, BmpFile(2, 1, 4, [](int) { return Bytes({ 0x12 }); }, { 0x00FF0000, 0x0000FF00, 0x000000FF })));
    const QImage image = dib.ToImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
}

TEST(CDibStatic, PictureRectKeepsSmallPicturesAndFitsOthers)
{
    // The area starts at (1, 1), which all results include. For 20 x 10 that gives 1 + (100 - 20)
    // / 2 = 41 and 1 + (50 - 10) / 2 = 21. For 200 x 50 the height becomes 50 * 100 / 200 = 25,
    // and the top 1 + 25 / 2 = 13 in whole numbers.
    const QRect area(1, 1, 100, 50);
    const struct {
        QSize picture;
        QRect placed;
    } cases[] = {
        { { 20, 10 }, { 41, 21, 20, 10 } }, // smaller both ways: natural size, centred
        { { 100, 10 }, { 1, 21, 100, 10 } }, // exactly as wide: scaled (to the same size)
        { { 200, 50 }, { 1, 13, 100, 25 } }, // wide: full width, centred vertically
        { { 50, 100 }, { 38, 1, 25, 50 } }, // tall: full height, centred horizontally
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDibStatic::PictureRect(c.picture, area), c.placed) << c.picture.width() << "x" << c.picture.height();
}

TEST(CDibStatic, ShowsACrossWhenEmptyAndThePictureOnceLoaded)
{
    CDibStatic control;
    // Without a frame the contents fill all 21 x 21 pixels, which the coordinates below rely on.
    control.setFrameStyle(QFrame::NoFrame);
    control.resize(21, 21);
    const QImage empty = control.grab().toImage();
    // Both diagonals pass through the centre (10, 10); (16, 4) is on the rising one, as 16 + 4 =
    // 20, and (10, 4) is on neither.
    EXPECT_EQ(empty.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(empty.pixel(10, 4), qRgb(255, 255, 255));
    EXPECT_EQ(empty.pixel(16, 4), qRgb(0, 0, 0));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_FALSE(control.LoadFile(folder.filePath(QStringLiteral("missing.bmp"))));
    const QString path = folder.filePath(QStringLiteral("quadrants.bmp"));
    {
        // The inner scope closes the file, so its bytes are written out before the control loads
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(quadrants());
    }
    ASSERT_TRUE(control.LoadFile(path));
    EXPECT_TRUE(control.IsValid());
    // 2 x 2 in 19 x 19: never enlarged, centred at (9, 9).
    const QImage shown = control.grab().toImage();
    EXPECT_EQ(shown.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(10, 9), qRgb(0, 255, 0));
    // This point lies on a diagonal of the cross, so white here shows that the cross is gone.
    EXPECT_EQ(shown.pixel(3, 3), qRgb(255, 255, 255));

    QByteArray refused = quadrants();
    // Spoils the first byte of the file signature. The refused load also drops the picture shown
    // before.
    refused[0] = 'X';
    QBuffer in(&refused);
    in.open(QIODevice::ReadOnly);
    EXPECT_FALSE(control.Load(in));
    EXPECT_FALSE(control.IsValid());
}

TEST(CDibSection, ATwentyFourBitResourceSavesWithoutATableAndHasTheStandardPalette)
{
    CDibSection section;
    QImage picture(3, 2, QImage::Format_RGB888);
    picture.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(section.SetBitmapFromHandle(picture));
    // At 24 bits the pixels hold their colours themselves, so there is no table, and the palette
    // is the standard one of 256 colours.
    EXPECT_EQ(section.TableSize(), 0);
    EXPECT_EQ(section.Palette(), CreateStandardPalette(256));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.bmp"));
    ASSERT_TRUE(section.Save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The offset of the pixels, stored at byte 10: a 14-byte file header and a 40-byte info
    // header, with no table between them and the pixels.
    EXPECT_EQ(bytes.mid(10, 4), Bytes({ 54, 0, 0, 0 }));
    // Three pixels take 9 bytes, padded to 12 because rows end on a multiple of four; there are
    // two rows.
    EXPECT_EQ(bytes.size(), 54 + 12 * 2);
    // Blue, green, red.
    EXPECT_EQ(bytes.mid(54, 3), Bytes({ 30, 20, 10 }));
    EXPECT_EQ(QImage::fromData(bytes, "BMP").pixel(2, 1), qRgb(10, 20, 30));
    EXPECT_FALSE(section.Save(QString()));
}

// A picture the disk cannot take whole is not reported saved, and the file
// saved before under the name stays as it was.
TEST(CDibSection, APictureThatCannotBeWrittenWholeKeepsTheOldFile)
{
    CDibSection section;
    QImage picture(3, 2, QImage::Format_RGB888);
    picture.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(section.SetBitmapFromHandle(picture));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.bmp"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old picture") == 11 && old.flush());
    old.close();

    // The whole file needs 54 + 24 = 78 bytes, so a limit of 16 stops the write partway. The outer
    // optional tells whether there is a result at all, the inner bool what Save returned.
    const std::optional<bool> saved = tw::testsupport::WritesWithFileSizeLimit(16, [&] { return section.Save(path); });
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(*saved);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old picture"));
}

TEST(CDibSection, DescriptionsResourcesTablesAndPainting)
{
    // A 4-bit description with two colours used; bits shorter than the rows.
    QByteArray file = BmpFile(
        4, 2, 4,
        [](int) {
            // Four pixels of four bits each: entries 0, 1, 1, 0.
            return Bytes({ 0x01, 0x10 });
        },
        { 0x000000, 0xFFFFFF }, 2);
    // Skips the 14-byte file header and keeps the 40-byte info header with two table entries of
    // four bytes.
    const QByteArray info = file.mid(14, 40 + 8);
    CDibSection section;
    ASSERT_TRUE(section.SetBitmapFromInfo(info, QByteArrayView(file).sliced(14 + 48, 2)));
    EXPECT_EQ(section.TableSize(), 2);
    // A row of four pixels takes 2 bytes padded to 4, so two rows need 8. The bytes that were not
    // supplied are zero.
    EXPECT_EQ(section.Bits(), Bytes({ 0x01, 0x10, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(section.Palette(), (QList<Rgb> { { 0, 0, 0 }, { 255, 255, 255 } }));

    // Changing the table leaves the palette alone until CreatePalette rebuilds it, hence black
    // here and red after the call.
    EXPECT_TRUE(section.SetColorTable({ { 255, 0, 0 } }));
    EXPECT_EQ(section.Palette().at(0), (Rgb { 0, 0, 0 }));
    ASSERT_TRUE(section.CreatePalette());
    EXPECT_EQ(section.Palette().at(0), (Rgb { 255, 0, 0 }));
    EXPECT_TRUE(section.SetLogPalette({ { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 } }));
    EXPECT_EQ(section.Palette().size(), 3);
    // The palette takes all three colours, but the table has room for two and gets the first ones,
    // stored as blue, green, red and a zero.
    EXPECT_EQ(section.HeaderBlock().sliced(40, 8), Bytes({ 3, 2, 1, 0, 6, 5, 4, 0 }));
    EXPECT_FALSE(section.SetLogPalette({}));
    // An empty list is refused, and the palette is back to the table's two colours.
    EXPECT_EQ(section.Palette().size(), 2);

    // Painting through the memory DC reaches the bits.
    QPainter* dc = section.GetMemoryDC();
    ASSERT_NE(dc, nullptr);
    // The colour equals table entry 1, set above, so every pixel becomes index 1 and a byte of two
    // pixels 0x11. The bits are read after the painter has been released.
    dc->fillRect(QRect(0, 0, 4, 2), QColor(4, 5, 6));
    section.ReleaseMemoryDC();
    EXPECT_EQ(section.Bits().first(2), Bytes({ 0x11, 0x11 }));

    // Overwrites the size field of the info header, at byte 14 of the file, with 12 in place of
    // 40. The refused description also empties the section.
    Put32(file, 14, 12);
    EXPECT_FALSE(section.SetBitmapFromInfo(file.mid(14), {}));
    EXPECT_FALSE(section.IsValid());
    EXPECT_TRUE(CDibSection(IDB_TICK).IsValid());
    EXPECT_FALSE(CDibSection(99999).IsValid());
}

} // namespace cdib_test
