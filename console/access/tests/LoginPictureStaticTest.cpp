/*
 * Checks which login picture the control builds for a screen depth and where it places it. Bitmaps
 * are written into a temporary folder, the depth comes from a callback, and the finished picture
 * is read pixel by pixel. The built-in bitmap is the fallback, so the tests load it too for
 * comparison.
 */
#include "console/access/ui/LoginPictureStatic.h"

#include "console/ui/NumberedResources.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace tw::shell {
namespace login_picture_static_test {

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class LoginPictureStaticTest : public testing::Test {
protected:
    void put(const char* name, const QImage& image) const
    {
        ASSERT_TRUE(image.save(QDir(m_dir.path()).filePath(QString::fromLatin1(name)), "BMP"));
    }
    // Makes a new control on every call, because a control keeps the first picture it builds. Size
    // and depth must be set before BuildPicture.
    QImage pictureAt(int depth, QSize size = { 300, 100 })
    {
        CLoginPictureStatic control(nullptr, m_dir.path(), [depth] { return depth; });
        control.resize(size);
        control.BuildPicture();
        return control.Picture().toImage();
    }

    QTemporaryDir m_dir;
    const QImage m_builtIn = QImage::fromData(ui::LoadBitmapResource(ui::IDB_LOGIN), "BMP");
};

TEST_F(LoginPictureStaticTest, BuiltInBitmapIsThere)
{
    ASSERT_FALSE(m_builtIn.isNull());
    EXPECT_EQ(m_builtIn.size(), QSize(240, 80));
}

TEST_F(LoginPictureStaticTest, ScreenDepthChoosesThePicture)
{
    put("Login_256.bmp", filled(300, 100, Qt::red));
    put("Login_many.bmp", filled(300, 100, Qt::green));
    struct Case {
        int depth;
        QRgb centre;
    };
    // The built-in bitmap is 240 by 80 and the control 300 by 100, so (120, 40) of the one lies on
    // (150, 50) of the other when centred. At depth 4 neither file is used, although both exist.
    const QRgb builtInCentre = m_builtIn.pixel(120, 40);
    for (const Case row : { Case { 8, qRgb(255, 0, 0) }, Case { 24, qRgb(0, 255, 0) }, Case { 32, qRgb(0, 255, 0) },
             Case { 4, builtInCentre } }) {
        SCOPED_TRACE(row.depth);
        EXPECT_EQ(pictureAt(row.depth).pixel(150, 50), row.centre);
    }
}

TEST_F(LoginPictureStaticTest, MissingOrBrokenFileShowsTheBuiltInBitmap)
{
    const QImage missing = pictureAt(24);
    // Centred, the bitmap starts at (300 - 240) / 2 = 30 and (100 - 80) / 2 = 10, so this is its
    // top left pixel.
    EXPECT_EQ(missing.pixel(30, 10), m_builtIn.pixel(0, 0));
    QFile broken(QDir(m_dir.path()).filePath(QStringLiteral("Login_many.bmp")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a bitmap");
    broken.close();
    EXPECT_EQ(pictureAt(24), missing);
}

TEST_F(LoginPictureStaticTest, LargerPictureIsCentredAndClippedEqually)
{
    // 400 wide in 300: 50 columns cut on each side; 140 high in 100: 20 rows.
    QImage picture = filled(400, 140, Qt::blue);
    // Marks the outermost columns that stay visible, 50 and 50 + 299 = 349. The rows below do the
    // same with 20 and 20 + 99 = 119. A shift by one pixel would lose a marker from the edge.
    for (int y = 0; y < 140; ++y) {
        picture.setPixel(50, y, qRgb(255, 255, 0));
        picture.setPixel(349, y, qRgb(255, 255, 0));
    }
    for (int x = 0; x < 400; ++x) {
        picture.setPixel(x, 20, qRgb(0, 255, 255));
        picture.setPixel(x, 119, qRgb(0, 255, 255));
    }
    put("Login_many.bmp", picture);
    const QImage shown = pictureAt(32);
    EXPECT_EQ(shown.pixel(0, 50), qRgb(255, 255, 0));
    EXPECT_EQ(shown.pixel(299, 50), qRgb(255, 255, 0));
    EXPECT_EQ(shown.pixel(150, 0), qRgb(0, 255, 255));
    EXPECT_EQ(shown.pixel(150, 99), qRgb(0, 255, 255));
}

TEST_F(LoginPictureStaticTest, PictureIsBuiltOnceAndPainted)
{
    put("Login_many.bmp", filled(300, 100, Qt::green));
    CLoginPictureStatic control(nullptr, m_dir.path(), [] { return 24; });
    control.resize(300, 100);
    // No BuildPicture call comes before this, so painting has to work without one.
    EXPECT_EQ(control.grab().toImage().pixel(10, 10), qRgb(0, 255, 0));
    const qint64 key = control.Picture().cacheKey();
    put("Login_many.bmp", filled(300, 100, Qt::red));
    control.BuildPicture();
    // An equal cache key means the same pixmap. The red file written meanwhile is not read, even
    // on an explicit BuildPicture.
    EXPECT_EQ(control.Picture().cacheKey(), key);
    EXPECT_EQ(control.grab().toImage().pixel(10, 10), qRgb(0, 255, 0));
}

} // namespace login_picture_static_test
} // namespace tw::shell
