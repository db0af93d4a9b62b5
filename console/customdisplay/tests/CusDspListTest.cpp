/*
 * Runs a list of custom displays through its whole life against a definition server: filling,
 * saving, reloading, editing through a wizard and expanding include lines. Displays go in through
 * Add, reach the server's user area through Save, and come back in a second list through Load or
 * LoadBuffered, where they are compared with the originals. The include files, the resolver built
 * on them and the list are shared fixture members, so an include must be added before a check that
 * names it. Two small helpers stand in for the progress receiver and the wizard, and record what
 * the list passes to them.
 */
#include "console/customdisplay/CusDspList.h"
#include "console/customdisplay/CustomDisplayWizard.h"
#include "console/customdisplay/tests/SampleDisplays.h"

#include "common/text/BlockStringArray.h"
#include "console/definitions/DefinitionFileCheck.h"
#include "console/definitions/DefinitionLoadProgress.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/scripts/IncludeResolver.h"

#include <gtest/gtest.h>

namespace tw::customdisplay {
namespace cus_dsp_list_test {

using test::u;

// Keeps the latest report and the number of reports. The start values differ (-1 and 0), so a load
// that never reports cannot pass the test for last == total.
class RecordedProgress final : public definitions::DefinitionLoadProgress {
public:
    void SetItemPercent(qsizetype done, qsizetype total) override
    {
        last = done;
        // The parameter hides the field of the same name, hence this->.
        this->total = total;
        ++calls;
    }
    qsizetype last = -1;
    qsizetype total = 0;
    int calls = 0;
};

// Renames the display it is given and answers `accept`.
class RenamingWizard final : public CustomDisplayWizard {
public:
    // Columns are read before the title is changed, so they describe the display as the list
    // handed it over. The rename happens even when the answer is false, which lets a test prove
    // that a refused change does not reach the list.
    bool Run(CCusDspDef& display, bool isNew, const QStringList& existingTitles) override
    {
        seenNew = isNew;
        seenTitles = existingTitles;
        seenColumns = display.GetColumnCount();
        display.SetTitle(QStringLiteral("Wizard Display"));
        return accept;
    }
    bool accept = true;
    bool seenNew = false;
    QStringList seenTitles;
    int seenColumns = -1;
};

class CusDspListTest : public definitions::test::DefinitionServerFixture {
protected:
    // The include file "Common", one line.
    void AddCommonInclude()
    {
        definitions::CIncludeFile common;
        common.SetTitle(QStringLiteral("Common"));
        common.SetLines({ QStringLiteral("shared();") });
        m_files.Add(common);
    }
    QString FileName() const { return m_services.Files().GetFileName(definitions::kCustomDisplayDefinitions); }

    // Members are built in the order of declaration: the resolver takes m_files and the list takes
    // m_resolver, so these three lines must keep their order.
    definitions::CIncludeFiles m_files { m_services };
    scripts::CIncludeResolver m_resolver { m_files };
    CCusDspList m_list { m_services, m_resolver };
};

// The title mixes umlauts and Japanese characters, so it survives only if each step from list to
// server and back keeps full Unicode.
TEST_F(CusDspListTest, SavedThroughTheServerAndReloadedIntact)
{
    const CCusDspDef first = test::SampleDisplay(u(u"Prozesse \u00e4\u00f6\u00fc \u65e5\u672c"));
    const CCusDspDef second = test::SampleDisplay(QStringLiteral("Disks"));
    m_list.Add(first);
    m_list.Add(second);
    QString error;
    ASSERT_TRUE(m_list.Save(error)) << error.toStdString();

    // Looks at the stored bytes themselves: a wrong encoding that Save and Load both applied would
    // cancel out in the reload below and go unnoticed there.
    const QByteArray stored = ReadAreaFile(definitions::kUserArea, FileName());
    EXPECT_TRUE(stored.contains(u(u"101 Prozesse \u00e4\u00f6\u00fc \u65e5\u672c").toUtf8()));

    // Both ways of loading must give the same result, each into a fresh list so that nothing is
    // left from the other pass.
    for (const bool buffered : { false, true }) {
        SCOPED_TRACE(buffered);
        CCusDspList reloaded(m_services, m_resolver);
        RecordedProgress progress;
        ASSERT_TRUE(buffered ? reloaded.LoadBuffered(&progress, error) : reloaded.Load(&progress, error))
            << error.toStdString();
        EXPECT_TRUE(reloaded.IsValid()) << "the checksum line was found and matched";
        // Progress must end at done == total, and the three calls asked for below rule out a
        // single report at the end.
        EXPECT_EQ(progress.last, progress.total);
        EXPECT_GE(progress.calls, 3);
        ASSERT_EQ(reloaded.GetCount(), 2);
        EXPECT_EQ(reloaded.GetAt(0).GetTitle(), first.GetTitle());
        // Titles must be right straight after loading; the full comparison is made only once the
        // entries have been reset.
        reloaded.ResetEntries();
        EXPECT_TRUE(reloaded.GetAt(0).IsEqual(first));
        EXPECT_TRUE(reloaded.GetAt(1).IsEqual(second));
        EXPECT_EQ(reloaded.GetAt(0).GetMenu(0).GetField(0).GetTitle(), first.GetMenu(0).GetField(0).GetTitle());
    }
}

TEST_F(CusDspListTest, AFailedReadLeavesTheListAsItWas)
{
    m_list.Add(test::SampleDisplay(QStringLiteral("Kept")));
    // The entry is added first, then the server is stopped, so both reads fail while the list has
    // something to lose.
    ASSERT_EQ(m_bed.Server().Stop(), 0);
    QString error;
    EXPECT_FALSE(m_list.Load(nullptr, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(m_list.LoadBuffered(nullptr, error));
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.GetAt(0).GetTitle(), QStringLiteral("Kept"));
    // An entry put in by Add does not make the list count as loaded, and neither does a failed
    // read.
    EXPECT_FALSE(m_list.IsLoaded());
}

// Nothing was saved here, so there is no file to read. Unlike a failed read, this is a success:
// the old entry is dropped and the list counts as loaded.
TEST_F(CusDspListTest, AMissingFileIsAnEmptyList)
{
    m_list.Add(test::SampleDisplay(QStringLiteral("Old")));
    QString error;
    EXPECT_TRUE(m_list.Load(nullptr, error)) << error.toStdString();
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_TRUE(m_list.IsLoaded());
}

// With no editor registered, New must not leave a half-made entry behind and Edit must not touch
// the one it found.
TEST_F(CusDspListTest, NewAndEditAnswerFalseWithoutTheWizard)
{
    m_list.Add(test::SampleDisplay(QStringLiteral("Disks")));
    EXPECT_FALSE(m_list.New());
    EXPECT_FALSE(m_list.Edit(QStringLiteral("Disks")));
    EXPECT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.GetAt(0).GetTitle(), QStringLiteral("Disks"));
}

TEST_F(CusDspListTest, NewAndEditRunTheRegisteredWizard)
{
    RenamingWizard wizard;
    m_fixed.Editors().add(definitions::kCustomDisplayDefinitions, wizard);
    // Takes the wizard out of the registry when the test ends, also when an ASSERT returns early.
    // It is declared after the wizard and so destroyed before it, which keeps the registry from
    // holding a dead object.
    struct Unregister {
        definitions::DefinitionEditorRegistry& editors;
        ~Unregister() { editors.remove(definitions::kCustomDisplayDefinitions); }
    } unregister { m_fixed.Editors() };
    m_list.Add(test::SampleDisplay(QStringLiteral("Disks")));

    ASSERT_TRUE(m_list.New());
    EXPECT_TRUE(wizard.seenNew);
    EXPECT_EQ(wizard.seenColumns, 5);
    // The list of existing titles does not include the display being created.
    EXPECT_EQ(wizard.seenTitles, QStringList({ QStringLiteral("Disks") }));
    ASSERT_EQ(m_list.GetCount(), 2);
    EXPECT_EQ(m_list.GetAt(1).GetTitle(), QStringLiteral("Wizard Display"));
    EXPECT_EQ(m_list.GetAt(1).GetDescription().value(1), QStringLiteral("<p>Created 2024-03-05 14:03:09 by ann</p>"));

    EXPECT_FALSE(m_list.Edit(QStringLiteral("Absent")));
    // The wizard still renames the display it gets, yet entry 0 must stay "Disks": Edit may store
    // the change only after a true answer.
    wizard.accept = false;
    EXPECT_FALSE(m_list.Edit(QStringLiteral("Disks")));
    EXPECT_EQ(m_list.GetAt(0).GetTitle(), QStringLiteral("Disks"));
    wizard.accept = true;
    EXPECT_TRUE(m_list.Edit(QStringLiteral("Disks")));
    EXPECT_FALSE(wizard.seenNew);
    EXPECT_EQ(m_list.GetAt(0).GetTitle(), QStringLiteral("Wizard Display"));
    // Three columns, against five for the display New offered, show that Edit passed on the stored
    // entry and not a fresh one.
    EXPECT_EQ(m_list.GetAt(0).GetColumnCount(), 3);
}

TEST_F(CusDspListTest, CheckAllExpandsTheIncludesOfEveryEntry)
{
    AddCommonInclude();
    CCusDspDef display = test::SampleDisplay(QStringLiteral("Disks"));
    display.SetPostScript({ QStringLiteral("#include Common") });
    m_list.Add(display);
    // The entry inside the list is rewritten: its include line is replaced by the lines of
    // "Common".
    EXPECT_TRUE(m_list.CheckAll(scripts::CIncludeResolver::kOwnFiles));
    EXPECT_EQ(m_list.GetAt(0).GetPostScript(), QStringList({ QStringLiteral("shared();") }));
    display.SetPostScript({ QStringLiteral("#include Missing") });
    m_list.Add(display);
    // One entry whose include cannot be found makes the answer false for the whole list, although
    // the first entry is fine.
    EXPECT_FALSE(m_list.CheckAll(scripts::CIncludeResolver::kOwnFiles));
}

TEST_F(CusDspListTest, CheckDisplayExpandsTheIncludesOfOneDisplayOutsideTheList)
{
    AddCommonInclude();
    CCusDspDef display = test::SampleDisplay(QStringLiteral("Disks"));
    display.SetPostScript({ QStringLiteral("#include Common") });
    // The caller's own object is expanded in place, and the list stays empty.
    EXPECT_TRUE(m_list.CheckDisplay(display, scripts::CIncludeResolver::kOwnFiles));
    EXPECT_EQ(display.GetPostScript(), QStringList({ QStringLiteral("shared();") }));
    EXPECT_EQ(m_list.GetCount(), 0);
    display.SetPostScript({ QStringLiteral("#include Missing") });
    EXPECT_FALSE(m_list.CheckDisplay(display, scripts::CIncludeResolver::kOwnFiles));
}

} // namespace cus_dsp_list_test
} // namespace tw::customdisplay
