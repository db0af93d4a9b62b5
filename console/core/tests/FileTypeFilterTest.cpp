/*
 * Checks the two steps from a text of file types to a file dialog's filters. BuildFileTypeFilter
 * turns the text into one string of description and pattern pairs, separated by bars, plus a
 * default extension; QtNameFilters then splits such a string into the list form Qt's dialogs take.
 */
#include "console/core/FileTypeFilter.h"

#include <gtest/gtest.h>

namespace tw {
namespace file_type_filter_test {

TEST(FileTypeFilterTest, TypeTextsGiveFiltersInTableOrder)
{
    const struct {
        const char* types;
        const char* filter;
        const char* defaultExtension;
    } cases[] = {
        { "BMP GIF JPG", "Bitmap (*.BMP)|*.BMP|GIF Image (*.GIF)|*.GIF|JPEG Image (*.JPG)|*.JPG||", "*.BMP" },
        { "JPG BMP", "Bitmap (*.BMP)|*.BMP|JPEG Image (*.JPG)|*.JPG||", "*.BMP" },
        { "HTML", "Web (HTML) Files (*.HTM;*.HTML)|*.HTM;*.HTML||", "*.HTM" },
        { "XYZ", "All Files (*.*)|*.*||", "*.*" },
        { "txt", "All Files (*.*)|*.*||", "*.*" },
        { "", "All Files (*.*)|*.*||", "*.*" },
        { "TXT *", "All (*.*)|*.*|Text Files (*.TXT)|*.TXT||", "*.*" },
        { "ZIPLOG", "Log Files (*.LOG)|*.LOG|Zip Files (*.ZIP)|*.ZIP||", "*.LOG" },
    };
    // The order of the types in the text does not matter: "JPG BMP" still lists BMP first.
    // "ZIPLOG" finds both ZIP and LOG, so types need no separator, while lower-case "txt" finds
    // nothing and falls back to all files.
    for (const auto& c : cases) {
        const FileTypeFilter filter = BuildFileTypeFilter(QString::fromLatin1(c.types));
        EXPECT_EQ(filter.filter, QString::fromLatin1(c.filter)) << c.types;
        EXPECT_EQ(filter.defaultExtension, QString::fromLatin1(c.defaultExtension)) << c.types;
    }
}

TEST(FileTypeFilterTest, FiltersInQtsFormKeepTheirDescriptionsAndSplitThePatterns)
{
    EXPECT_EQ(QtNameFilters(BuildFileTypeFilter(QStringLiteral("HTML * PDF")).filter),
        (QStringList { QStringLiteral("All (*.*)"), QStringLiteral("Web (HTML) Files (*.HTM *.HTML)"),
            QStringLiteral("Acrobat (*.PDF)") }));
    EXPECT_EQ(
        QtNameFilters(QStringLiteral("All Files (*.*)|*.*||")), QStringList { QStringLiteral("All Files (*.*)") });
    // A description without a pattern in brackets gets one.
    EXPECT_EQ(
        QtNameFilters(QStringLiteral("Pictures|*.a;*.b||")), QStringList { QStringLiteral("Pictures (*.a *.b)") });
    EXPECT_TRUE(QtNameFilters(QString()).isEmpty());
}

} // namespace file_type_filter_test
} // namespace tw
