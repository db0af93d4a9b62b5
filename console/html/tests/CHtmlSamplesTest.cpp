/*
 * Checks which sample page is named for a kind within the folder the caller gives.
 */
#include "console/html/CHtmlSamples.h"

#include <gtest/gtest.h>

namespace chtml_samples_test {

using tw::html::CHtmlSamples;
using namespace Qt::StringLiterals;

TEST(CHtmlSamplesTest, EachKindNamesItsSampleFile)
{
    // Kinds outside 0 to 2, here 7 and -1, fall back to the user guide, the same file as kind 1.
    const std::pair<int, QString> cases[] = {
        { 0, u"/opt/tw/HTML Samples/ReleaseNotes.html"_s },
        { 1, u"/opt/tw/HTML Samples/UserGuide.html"_s },
        { 2, u"/opt/tw/HTML Samples/CoverPage.html"_s },
        { 7, u"/opt/tw/HTML Samples/UserGuide.html"_s },
        { -1, u"/opt/tw/HTML Samples/UserGuide.html"_s },
    };
    for (const auto& [kind, path] : cases)
        EXPECT_EQ(CHtmlSamples::GetFile(kind, u"/opt/tw/HTML Samples/"_s), path) << kind;
}

} // namespace chtml_samples_test
