// "Configuration.cfg": its lines as one table, the missing file, the logos.

#include "console/settings/CResellerConfig.h"

#include "console/core/tests/RecordedBoxes.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw::settings {
namespace reseller_config_test {

// Starts out as what a file without any known key gives: the maker's name, address and e-mail, the
// badge shown and the desktop not blank. A row alters just the fields it is about, and the
// remaining getters are still compared with these defaults.
struct Expected {
    QString product;
    QString reseller = QLatin1String(CResellerConfig::kMakerName);
    QString url = QLatin1String(CResellerConfig::kMakerUrl);
    QString email = QLatin1String(CResellerConfig::kMakerEmail);
    QString runtimeTitle;
    QStringList textLines;
    bool badge = true;
    bool blankDesktop = false;
};

// A row changes the defaults into what its file gives.
struct Row {
    const char* what;
    std::string file;
    std::function<void(Expected&)> change;
};

class ResellerConfigTest : public ::testing::Test {
protected:
    // The slash at the end matters: the message expected for a missing file has the file name
    // directly behind this text.
    QString folder() const { return QString::fromStdString(m_folder.path().string()) + QLatin1Char('/'); }

    // GoogleTest builds a new fixture for each test, so every test begins with its own folder
    // without a configuration file and with no recorded boxes.
    testsupport::TempFolder m_folder { "tw-branding" };
    tw::test::RecordedBoxes m_boxes;
};

TEST_F(ResellerConfigTest, LinesOfTheFile)
{
    const std::vector<Row> rows = {
        { "only comments", "; branding\nnothing here\n\n", [](Expected&) {} },
        { "blanks around key and value", "   #PRODUCT   My Console  \n",
            [](Expected& e) { e.product = QStringLiteral("My Console"); } },
        { "the last line of a key wins", "#URL https://one\n#URL https://two\n",
            [](Expected& e) { e.url = QStringLiteral("https://two"); } },
        { "text lines keep order, empty is a blank", "#TEXT first\n#TEXT\n  #TEXT   third  \n",
            [](Expected& e) {
                // The bare "#TEXT" keeps its place in the list as a single blank, not as an empty
                // text. The third line loses the blanks on both sides.
                e.textLines = { QStringLiteral("first"), QStringLiteral(" "), QStringLiteral("third") };
            } },
        { "badge no", "#VELDAFLAG no\n", [](Expected& e) { e.badge = false; } },
        { "badge No", "#VELDAFLAG No\n", [](Expected& e) { e.badge = false; } },
        { "badge n", "#VELDAFLAG n\n", [](Expected& e) { e.badge = false; } },
        { "badge empty", "#VELDAFLAG\n", [](Expected&) {} },
        { "badge yes", "#VELDAFLAG yes\n", [](Expected&) {} },
        { "blank desktop yes keeps text lines", "#BLANKDESKTOP yes\n#TEXT still shown\n",
            [](Expected& e) {
                // A blank desktop does not discard the text lines; both facts are reported side by
                // side.
                e.textLines = { QStringLiteral("still shown") };
                e.blankDesktop = true;
            } },
        { "blank desktop Y", "#BLANKDESKTOP Y\n", [](Expected& e) { e.blankDesktop = true; } },
        { "blank desktop no", "#BLANKDESKTOP no\n", [](Expected&) {} },
        { "a byte-order mark before the first key, CR LF lines", "\xEF\xBB\xBF#PRODUCT P\r\n#URL U\r\n",
            [](Expected& e) {
                // The three bytes of the mark have to be skipped or the first line would not begin
                // with its key, and the CR has to go or the product would be "P" plus a control
                // character.
                e.product = QStringLiteral("P");
                e.url = QStringLiteral("U");
            } },
        { "a key in lower case is ignored", "#product Mine\n#url x\n", [](Expected&) {} },
        { "a key after other text is no key", "see #URL https://x\n", [](Expected&) {} },
        { "every key", "#PRODUCT P\n#RESELLER R\n#URL U\n#SUPPORT S\n#RUNTIMETITLE T\n#RUNTIMEBITMAP r.png\n",
            [](Expected& e) {
                // The runtime bitmap has no field to compare here; what it names shows only
                // through LoadLogo(), which has a test of its own.
                e.product = QStringLiteral("P");
                e.reseller = QStringLiteral("R");
                e.url = QStringLiteral("U");
                e.email = QStringLiteral("S");
                e.runtimeTitle = QStringLiteral("T");
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row overwrites the file of the row before and reads it with a new object, so no
        // value can carry over from one row to the next.
        m_folder.write(CResellerConfig::kFileName, row.file);
        Expected expected;
        row.change(expected);
        CResellerConfig config(folder(), m_boxes);
        ASSERT_TRUE(config.Initialise());
        EXPECT_EQ(config.GetProduct(), expected.product);
        EXPECT_EQ(config.GetReseller(), expected.reseller);
        EXPECT_EQ(config.GetUrl(), expected.url);
        EXPECT_EQ(config.GetEmail(), expected.email);
        EXPECT_EQ(config.GetRuntimeTitle(), expected.runtimeTitle);
        EXPECT_EQ(config.GetTextLines(), expected.textLines);
        EXPECT_EQ(config.ShowBadge(), expected.badge);
        EXPECT_EQ(config.IsBlankDesktop(), expected.blankDesktop);
    }
    // Neither an unknown key nor a file without any key counts as an error, so after all rows
    // there must be no message box.
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(ResellerConfigTest, AMissingFileShowsWhyAndFails)
{
    // Nothing has been written to the folder, so the file is missing when Initialise() looks for
    // it.
    CResellerConfig config(folder(), m_boxes);
    EXPECT_FALSE(config.Initialise());
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    const QString box = m_boxes.boxes().first();
    // Only the beginning and the end of the recorded text are checked; whatever stands between
    // "error:" and the last bar is left open.
    EXPECT_TRUE(box.startsWith(QStringLiteral("error:"))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("|The configuration file \"") + folder()
        + QStringLiteral("Configuration.cfg\" cannot be loaded.\n \nMake sure that you have not deleted this file.")))
        << box.toStdString();
}

TEST_F(ResellerConfigTest, LogosComeFromTheProgramFolderOrTheBuiltInPicture)
{
    // The unusual size lets the test recognise this picture by its size alone.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(m_folder.file("logo.png"))));
    // This file exists but cannot be decoded, which is a different failure from the missing file
    // used further down. Both have to end at the built-in picture.
    m_folder.write("broken.png", "not a picture");
    const QImage builtIn = CResellerConfig::BuiltInLogo();
    ASSERT_FALSE(builtIn.isNull());

    m_folder.write(CResellerConfig::kFileName, "#BITMAP logo.png\n#RUNTIMEBITMAP broken.png\n");
    CResellerConfig config(folder(), m_boxes);
    ASSERT_TRUE(config.Initialise());
    // false asks for the picture named by "#BITMAP", true for the one named by "#RUNTIMEBITMAP". A
    // bad runtime picture falls back to the built-in one and not to the good "#BITMAP".
    EXPECT_EQ(config.LoadLogo(false).size(), QSize(7, 5));
    EXPECT_EQ(config.LoadLogo(true), builtIn);

    m_folder.write(CResellerConfig::kFileName, "#RUNTIMEBITMAP missing.png\n");
    CResellerConfig unnamed(folder(), m_boxes);
    ASSERT_TRUE(unnamed.Initialise());
    // No "#BITMAP" line at all leads to the built-in picture as well, without Initialise()
    // failing.
    EXPECT_EQ(unnamed.LoadLogo(false), builtIn);
    EXPECT_EQ(unnamed.LoadLogo(true), builtIn);

    m_folder.write(CResellerConfig::kFileName, "#BITMAP logo.png\n#BLANKDESKTOP yes\n");
    CResellerConfig blank(folder(), m_boxes);
    ASSERT_TRUE(blank.Initialise());
    // A blank desktop wins over a logo that could be loaded: the result is a null image, not the
    // built-in picture.
    EXPECT_TRUE(blank.LoadLogo(false).isNull());
}

} // namespace reseller_config_test
} // namespace tw::settings
