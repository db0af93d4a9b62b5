/*
 * Checks how a store of integration classes is written to a file, read back, parsed from raw lines
 * and changed in memory. The save test goes through the fixture's server and reads the file itself
 * before a second store loads it, while the parse test feeds lines straight to ParseLines. The
 * last test needs no file, as it works on classes and stores in memory. Throughout, names that
 * differ only in case count as different names.
 */
#include "console/definitions/IntegrationClasses.h"
#include "console/definitions/tests/DefinitionServerFixture.h"

#include <gtest/gtest.h>

namespace tw::definitions {
namespace integration_classes_test {

// The routine names are out of alphabetical order, so a list that sorted them would fail the
// comparisons. The empty strings check that blank lines survive a save and a load.
CIntegrationClass sampleClass(const QString& name)
{
    CIntegrationClass sample;
    sample.SetName(name);
    sample.GetComment() = { QStringLiteral("Restarts things"), QString() };
    sample.GetCommonCode() = { QStringLiteral("#"), QStringLiteral("use strict;"), QString() };
    sample.GetAccess() = { QStringLiteral("User=[* Everybody *] Access=[Execute]") };
    sample.AddNewRoutine(
        QStringLiteral("Stop"), { QStringLiteral("# stop it"), QString(), QStringLiteral("kill 15;") });
    sample.AddNewRoutine(QStringLiteral("Start"), {});
    // This text begins like a routine's end marker. In the file it follows a "202 " prefix, so the
    // marker test must look at the whole line and not at the text after the number.
    sample.AddNewRoutine(QStringLiteral("Alpha"), { QStringLiteral("@R@ not a marker here") });
    return sample;
}

class IntegrationClassesTest : public test::DefinitionServerFixture { };

TEST_F(IntegrationClassesTest, ClassesRoundTripThroughTheServerWithRoutinesInOrder)
{
    CIntegrationClasses store(m_services);
    store.Add(sampleClass(QStringLiteral("Services")));
    // Differs from the first name only in case, and both must be kept as separate entries.
    store.Add(sampleClass(QStringLiteral("services")));
    QString error;
    ASSERT_TRUE(store.Save(error)) << error.toStdString();
    const QByteArray file = ReadAreaFile(kUserArea, QStringLiteral("Integration Classes.txt"));
    // Every stored text has its number in front, so an empty one leaves just the number and a
    // space. "Start" has no lines, and its 201 is followed directly by @R@.
    EXPECT_TRUE(file.contains("101 Services\r\n102 Restarts things\r\n102 \r\n103 #\r\n103 use strict;\r\n103 \r\n"
                              "104 User=[* Everybody *] Access=[Execute]\r\n#\r\n201 Stop\r\n202 # stop it\r\n202 \r\n"
                              "202 kill 15;\r\n@R@\r\n#\r\n201 Start\r\n@R@\r\n"))
        << file.toStdString();
    EXPECT_TRUE(file.contains("#{{PRODUCT:Integration Classes\r\n"));

    // A second store makes the comparisons below depend on the file and not on what the first
    // store still holds.
    CIntegrationClasses loaded(m_services);
    ASSERT_TRUE(loaded.Load(nullptr, error)) << error.toStdString();
    EXPECT_TRUE(loaded.IsLoaded());
    EXPECT_TRUE(loaded.IsValid());
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(*loaded.GetAt(0), sampleClass(QStringLiteral("Services")));
    EXPECT_EQ(*loaded.GetAt(1), sampleClass(QStringLiteral("services")));
    EXPECT_EQ(loaded.GetAt(2), nullptr);
    EXPECT_TRUE(loaded.TitleExists(QStringLiteral("services")));
    EXPECT_FALSE(loaded.TitleExists(QStringLiteral("SERVICES")));
    // Both entries match when case is ignored, and the first in list order is returned.
    EXPECT_EQ(loaded.FindNoCase(QStringLiteral("SERVICES")), loaded.GetAt(0));
}

TEST_F(IntegrationClassesTest, ClassesAndRoutinesWithoutTheirEndMarkersAreDropped)
{
    CIntegrationClasses store(m_services);
    // An entry is kept only when its end marker arrives: @R@ for a routine, @C@ for a class. The
    // unknown number 999 is skipped, the class without a 101 line is dropped at its @C@, and
    // "Unended" is lost although its routine was closed.
    store.ParseLines(nullptr,
        { QStringLiteral("101 Kept"), QStringLiteral("201 Lost routine"), QStringLiteral("202 x"),
            QStringLiteral("201 Kept routine"), QStringLiteral("@R@"), QStringLiteral("999 unknown"),
            QStringLiteral("@C@"), QStringLiteral("102 no name"), QStringLiteral("@C@"), QStringLiteral("101 Unended"),
            QStringLiteral("201 r"), QStringLiteral("@R@") });
    ASSERT_EQ(store.GetCount(), 1);
    const CIntegrationClass* kept = store.GetAt(0);
    ASSERT_EQ(kept->GetRoutineCount(), 1);
    EXPECT_EQ(kept->GetRoutine(0)->GetName(), QStringLiteral("Kept routine"));
    // A second 201 before @R@ replaces the routine's name but leaves the lines gathered so far, so
    // "x" ends up in "Kept routine".
    EXPECT_EQ(kept->GetRoutine(0)->GetLines(), QStringList { QStringLiteral("x") });
}

TEST_F(IntegrationClassesTest, ClassAndStoreOperationsCompareNamesExactly)
{
    CIntegrationClass routines;
    routines.AddNewRoutine(QStringLiteral("Run"), { QStringLiteral("1;") });
    routines.AddNewRoutine(QStringLiteral("run"), {});
    EXPECT_EQ(routines.FindRoutine(QStringLiteral("run")), routines.GetRoutine(1));
    EXPECT_EQ(routines.FindRoutineNoCase(QStringLiteral("RUN")), routines.GetRoutine(0));
    // The first argument finds the routine by its exact name, and the second renames it in place.
    // A search that ignored case would have changed "Run" at index 0 instead.
    routines.UpdateRoutine(QStringLiteral("run"), QStringLiteral("Walk"), { QStringLiteral("2;") });
    EXPECT_EQ(routines.GetRoutine(1)->GetName(), QStringLiteral("Walk"));
    // Neither "Run" nor "run" was spelled this way, so nothing is removed.
    routines.RemoveRoutine(QStringLiteral("RUN"));
    EXPECT_EQ(routines.GetRoutineCount(), 2);
    routines.RemoveRoutine(QStringLiteral("Run"));
    EXPECT_EQ(routines.GetRoutineCount(), 1);
    EXPECT_EQ(routines.GetRoutine(-1), nullptr);

    CIntegrationClass fresh;
    // The time and user name passed in go into the single comment line, which keeps the expected
    // text fixed.
    fresh.SetNewDefaults(m_services.Now(), QStringLiteral("ann"));
    EXPECT_EQ(fresh.GetName(), QStringLiteral("<New Integration Class>"));
    EXPECT_EQ(fresh.GetComment(), QStringList { QStringLiteral("Created 2024-03-05 14:03:09 by ann") });
    EXPECT_EQ(fresh.GetCommonCode(),
        (QStringList { QStringLiteral("#"), QStringLiteral("#   This code is added to all routine definitions."),
            QStringLiteral("#") }));

    CIntegrationClasses store(m_services);
    store.Add(sampleClass(QStringLiteral("A")));
    store.Add(sampleClass(QStringLiteral("a")));
    CIntegrationClass changed = fresh;
    // The replacement takes over the slot of "a" and brings its own name with it, so the entry can
    // no longer be found as "a".
    store.Update(QStringLiteral("a"), changed);
    EXPECT_EQ(store.GetAt(1)->GetName(), QStringLiteral("<New Integration Class>"));
    store.Remove(QStringLiteral("A"));
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_FALSE(store.Edit(QStringLiteral("missing")));
    EXPECT_FALSE(store.New()) << "no editor is registered";
    CIntegrationClasses copy(m_services);
    copy.CopyAll(store);
    EXPECT_EQ(*copy.GetAt(0), *store.GetAt(0));
    copy.DeleteAll();
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_FALSE(copy.IsLoaded());
}

} // namespace integration_classes_test
} // namespace tw::definitions
