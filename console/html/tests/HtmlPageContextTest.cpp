/*
 * Checks how a page context is put together from the branding file, a user name, the program
 * folders and a clock. MakePageContext gets these as arguments, while RootPageContext takes none
 * and relies on the ServiceRootRegistration that is alive at the time of the call. The fixture
 * therefore supplies real folders under a temporary directory, and each test registers them before
 * it asks for the root context.
 */
#include "console/html/HtmlPageContext.h"

#include "console/base/Clock.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/settings/CResellerConfig.h"

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace html_page_context_test {

using namespace tw;
using namespace tw::html;
using namespace Qt::StringLiterals;

class HtmlPageContextTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so `folders` already exists when TMPDIR
    // changes; the temp folder check below needs the path to follow the new value.
    HtmlPageContextTest() { environment.set("TMPDIR", folder.makeFolder("tmp")); }

    // Declared first and so destroyed last: the directory object outlives the override whose
    // TMPDIR value points into it.
    testsupport::TempFolder folder { "tw-context" };
    testsupport::EnvironmentOverride environment;
    CProgramFolders folders;
    tw::test::RecordedBoxes boxes;
};

TEST_F(HtmlPageContextTest, TheConsoleContextTakesTheBrandingFileTheUserAndTheFolders)
{
    folder.write("program/Configuration.cfg",
        "#PRODUCT Tarnwell Console\r\n#RESELLER ACME\r\n#SUPPORT help@acme.example\r\n#URL https://acme.example\r\n");
    settings::CResellerConfig branding(QString::fromStdString(folder.file("program/")), boxes);
    ASSERT_TRUE(branding.Initialise());
    // Declared after `branding`, so it is destroyed before the object whose address it was given.
    const ServiceRootRegistration root { { .programFolders = &folders, .branding = &branding } };

    const HtmlPageContext context = MakePageContext(branding, u"alice"_s, folders, systemClock());
    EXPECT_EQ(context.product, u"Tarnwell Console"_s);
    EXPECT_EQ(context.reseller, u"ACME"_s);
    EXPECT_EQ(context.email, u"help@acme.example"_s);
    EXPECT_EQ(context.url, u"https://acme.example"_s);
    EXPECT_EQ(context.author, u"alice"_s);
    EXPECT_EQ(context.styleSheetsFolder, folders.GetStyleSheetsFolder());
    EXPECT_EQ(context.variousFolder, folders.GetVariousFolder());
    EXPECT_EQ(context.tempFolder, folders.GetProgramTempFolder());
    EXPECT_TRUE(context.tempFolder.startsWith(QString::fromStdString(folder.file("tmp"))));
    // Compares addresses: the context refers to the very clock passed in.
    EXPECT_EQ(context.clock, &systemClock());

    const HtmlPageContext fromRoot = RootPageContext();
    EXPECT_EQ(fromRoot.email, u"help@acme.example"_s);
    EXPECT_EQ(fromRoot.tempFolder, context.tempFolder);
    // Neither the call nor the registration names a user, so the author stays empty.
    EXPECT_TRUE(fromRoot.author.isEmpty());
}

TEST_F(HtmlPageContextTest, WithoutABrandingFileTheRootContextHasTheMakersTexts)
{
    // Only the folders are registered, so the texts checked below cannot come from a branding
    // object.
    const ServiceRootRegistration root { { .programFolders = &folders } };
    const HtmlPageContext context = RootPageContext();
    EXPECT_EQ(context.reseller, u"QUENRA"_s);
    EXPECT_EQ(context.email, QLatin1String(settings::CResellerConfig::kMakerEmail));
    EXPECT_EQ(context.url, QLatin1String(settings::CResellerConfig::kMakerUrl));
    EXPECT_EQ(context.tempFolder, folders.GetProgramTempFolder());
}

} // namespace html_page_context_test
