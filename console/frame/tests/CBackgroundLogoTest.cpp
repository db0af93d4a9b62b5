/*
 * Checks the logo painter by the lines it builds and by single pixels of what it paints: into a
 * standalone image, an MDI viewport and a tabbed workspace. Each test first writes a branding file
 * through the fixture's helper and hands the loaded configuration to the code under test. Expected
 * positions come from the 240 by 64 logo, the size of the painted area and the text height that
 * the painter reports after preparing a background, so no font size is assumed.
 */
#include "console/frame/CBackgroundLogo.h"

#include "console/frame/LogoMdiBackground.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include "console/core/VersionInfo.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/settings/CResellerConfig.h"
#include "testing/TempFolder.h"

#include <QFile>
#include <QMdiArea>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace cbackground_logo_test {

using namespace tw::ui;
using tw::settings::CResellerConfig;

const QColor kLogo(0x1f, 0x3a, 0x5f); // the built-in logo's face

class CBackgroundLogoTest : public ::testing::Test {
protected:
    // The branding of a "Configuration.cfg" with these lines.
    CResellerConfig& branding(const QByteArray& lines)
    {
        const QString folder = QString::fromStdString(m_folder.path().string()) + QLatin1Char('/');
        QFile file(folder + QLatin1String(CResellerConfig::kFileName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
        // Closing flushes the buffered lines to disk; the configuration that reads the file next
        // could otherwise find it incomplete.
        file.close();
        // A second call replaces the configuration and leaves an earlier returned reference
        // dangling, so each test calls this once.
        m_config = std::make_unique<CResellerConfig>(folder, m_boxes);
        EXPECT_TRUE(m_config->Initialise());
        return *m_config;
    }

    // Rows of the image with some dark (text) pixel that is not the logo's.
    static QList<int> textRows(const QImage& image, int from, int to)
    {
        QList<int> rows;
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // The logo's face has a grey value of 54, from (31 * 11 + 58 * 16 + 95 * 5) / 32,
                // well under 128. Without the second condition the logo's rows would count as
                // text.
                if (qGray(pixel) < 128 && pixel != kLogo.rgb()) {
                    rows.append(y);
                    // One dark pixel settles the row; leaving the inner loop lists each row once,
                    // in rising order.
                    break;
                }
            }
        }
        return rows;
    }

    const QByteArray m_brandingLines
        = "#URL https://www.example.com\n#SUPPORT help@example.com\n#TEXT Supplied by Example\n";
    tw::testsupport::TempFolder m_folder { "tw-logo" };
    tw::test::RecordedBoxes m_boxes;
    std::unique_ptr<CResellerConfig> m_config;
    QImage m_device { 10, 10, QImage::Format_RGB32 };
};

TEST_F(CBackgroundLogoTest, LinesUnderTheLogo)
{
    CBackgroundLogo painter(branding(m_brandingLines));
    const QString version = tw::CVersionInfo().GetVersionText();
    const QString special = tw::CVersionInfo().GetSpecialBuild();
    QStringList few = { QStringLiteral(" "), version };
    if (!special.isEmpty())
        few.append(special);
    painter.BuildLines(false);
    EXPECT_EQ(painter.Lines(), few + QStringList { QStringLiteral("Supplied by Example") });
    // The second call on the same painter must replace the lines of the first, not add to them.
    // With true, a blank line, the web address and the support address come in ahead of the text
    // line.
    painter.BuildLines(true);
    const QStringList all = few
        + QStringList { QStringLiteral(" "), QStringLiteral("https://www.example.com"),
              QStringLiteral("help@example.com"), QStringLiteral("Supplied by Example") };
    EXPECT_EQ(painter.Lines(), all);
}

TEST_F(CBackgroundLogoTest, BackgroundOfNineTilesWithLogoAndLines)
{
    CBackgroundLogo painter(branding(m_brandingLines));
    EXPECT_EQ(painter.LoadTileBitmap().size(), QSize(128, 128));
    const QImage background = painter.PrepareBackground(m_device, true, true);
    ASSERT_EQ(background.size(), QSize(384, 384));
    const int textHeight = painter.TextBlockSize().height();
    ASSERT_GT(textHeight, 0);
    // Logo and lines are centred as one block.
    const int logoTop = (384 - 64 - textHeight) / 2;
    // The logo's first column is (384 - 240) / 2 = 72 and its last 72 + 239 = 311. With a text
    // height of 60 its top row would be (384 - 64 - 60) / 2 = 130.
    EXPECT_EQ(background.pixelColor(72, logoTop), kLogo);
    EXPECT_EQ(background.pixelColor(72 + 239, logoTop + 63), kLogo);
    EXPECT_NE(background.pixelColor(71, logoTop), kLogo);
    EXPECT_NE(background.pixelColor(72, logoTop - 1), kLogo);
    // The lines stand under the logo, within the block.
    EXPECT_TRUE(textRows(background, 0, logoTop + 64).isEmpty());
    const QList<int> rows = textRows(background, logoTop + 64, 384);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_LT(rows.last(), logoTop + 64 + textHeight);
}

TEST_F(CBackgroundLogoTest, WindowAreaPaintedWithTheBackground)
{
    CBackgroundLogo painter(branding(m_brandingLines));
    const QImage background = painter.PrepareBackground(m_device, true, false);
    const int logoTop = (384 - 64 - painter.TextBlockSize().height()) / 2;
    QMdiArea area;
    area.setBackground(QBrush(background));
    area.resize(384, 384);
    area.show();
    // The viewport is filled with the background from its own top-left corner.
    const QImage shown = area.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(75, logoTop + 5), kLogo);
    EXPECT_FALSE(textRows(shown, logoTop + 64, shown.height()).isEmpty());
}

TEST_F(CBackgroundLogoTest, BlankDesktopShowsOnlyTheBrandingLines)
{
    CBackgroundLogo painter(branding(m_brandingLines + "#BLANKDESKTOP yes\n"));
    const QImage tile = painter.LoadTileBitmap();
    ASSERT_EQ(tile.size(), QSize(128, 128));
    EXPECT_EQ(tile.pixelColor(5, 5), Qt::white);
    const QImage background = painter.PrepareBackground(m_device, true, true);
    // The arguments are the same as in the nine-tile test, yet the version, web address and
    // support lines stay out on a blank desktop.
    EXPECT_EQ(painter.Lines(), QStringList { QStringLiteral("Supplied by Example") });
    // No logo: the line is centred as if it had no size.
    const QList<int> rows = textRows(background, 0, 384);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_GE(rows.first(), (384 - painter.TextBlockSize().height()) / 2);
    EXPECT_LE(rows.last(), 192 + painter.TextBlockSize().height() / 2);
}

TEST_F(CBackgroundLogoTest, TabbedWorkspaceShowsTheTileAndTheLogo)
{
    LogoMdiBackground background(branding(m_brandingLines));
    CMyXTPTabClientWnd client(&background);
    client.resize(600, 500);
    client.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&client));
    const QImage shown = client.viewport()->grab().toImage();
    const QImage tile = CBackgroundLogo(*m_config).LoadTileBitmap();
    ASSERT_FALSE(tile.isNull());
    // Tiles repeat from the top-left corner, so with a 128-pixel tile the points (129, 1) and (1,
    // 129) show the same tile pixel as (1, 1).
    for (const QPoint& at : { QPoint(1, 1), QPoint(tile.width() + 1, 1), QPoint(1, tile.height() + 1) })
        EXPECT_EQ(shown.pixelColor(at), tile.pixelColor(1, 1)) << at.x() << "," << at.y();
    // The logo stands in the middle column, the lines under it.
    int logoBottom = -1;
    // Later rows overwrite the value, which leaves the lowest logo row. If the middle column has
    // no logo pixel, -1 remains and the assertion below stops the test.
    for (int y = 0; y < shown.height(); ++y) {
        if (shown.pixelColor(shown.width() / 2, y) == kLogo)
            logoBottom = y;
    }
    ASSERT_GT(logoBottom, 0);
    EXPECT_FALSE(textRows(shown, logoBottom + 1, shown.height()).isEmpty());
}

TEST_F(CBackgroundLogoTest, PaintLogoCentresInTheCallersArea)
{
    CBackgroundLogo painter(branding(m_brandingLines));
    QImage area(400, 200, QImage::Format_RGB32);
    area.fill(Qt::gray);
    QPainter device(&area);
    painter.PaintLogo(m_device, device, 400, 200, false, false);
    device.end();
    // No room is kept for lines here: the logo alone is centred, at (400 - 240) / 2 = 80 and (200
    // - 64) / 2 = 68.
    EXPECT_EQ(area.pixelColor(80, 68), kLogo);
    EXPECT_EQ(area.pixelColor(79, 68), QColor(Qt::gray));
    EXPECT_EQ(area.pixelColor(80, 67), QColor(Qt::gray));
}

} // namespace cbackground_logo_test
