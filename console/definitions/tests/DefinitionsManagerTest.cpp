/*
 * Checks the rules around the definitions manager that need no window: the title given to a copy,
 * the texts that name the owner of a list, and the commands enabled for a given state. The first
 * two tests run through tables of cases; the last changes one state step by step.
 */
#include "console/definitions/DefinitionsManager.h"
#include "console/definitions/ManagerCommands.h"
#include "console/definitions/ManagerOwner.h"

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definitions_manager_test {

TEST(DefinitionsManagerTest, CopyTitlesSkipTheNamesTaken)
{
    struct Case {
        QStringList taken;
        const char* expected;
    };
    // The first copy has no number and later ones count from 2 until a title is free. The third
    // case shows that the prefix is added even when "Disk" itself is not taken.
    const Case cases[] = {
        { { QStringLiteral("Disk") }, "Copy of Disk" },
        { { QStringLiteral("Disk"), QStringLiteral("Copy of Disk") }, "Copy (2) of Disk" },
        { { QStringLiteral("Copy of Disk"), QStringLiteral("Copy (2) of Disk") }, "Copy (3) of Disk" },
        // Listed texts compare exactly.
        { { QStringLiteral("copy of Disk") }, "Copy of Disk" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefinitionsManager::MakeCopyTitle(QStringLiteral("Disk"), c.taken), QLatin1StringView(c.expected));
}

TEST(DefinitionsManagerTest, OwnerTextsFollowTheOwnerIndex)
{
    struct Case {
        ManagerOwner owner;
        const char* name;
        const char* location;
        const char* caption;
    };
    // The passed name "ann" is used only for index 0, and -1 gives "System". For a positive index
    // the owner's own texts decide: the user's name comes first, then the library's, and with
    // neither the name and location are empty and the caption has no prefix.
    const Case cases[] = {
        { { 0, {}, {} }, "ann", "User: ann", "Alarms" },
        { { -1, {}, {} }, "System", "User: System", "Alarms" },
        { { 2, QStringLiteral("joe"), QStringLiteral("Sales") }, "User: joe", "User: joe", "joe: Alarms" },
        { { 1, {}, QStringLiteral("Sales") }, "Library: Sales", "Library: Sales", "Sales: Alarms" },
        { { 3, {}, {} }, "", "", "Alarms" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.owner.OwnerName(QStringLiteral("ann")), QLatin1StringView(c.name));
        EXPECT_EQ(c.owner.LockLocation(QStringLiteral("ann")), QLatin1StringView(c.location));
        EXPECT_EQ(c.owner.CaptionBase(QStringLiteral("Alarms")), QLatin1StringView(c.caption));
    }
    EXPECT_TRUE((ManagerOwner { 1, {}, QStringLiteral("Sales") }).IsLibrary());
    // A user name rules out a library, even when the other text is filled in.
    EXPECT_FALSE((ManagerOwner { 1, QStringLiteral("joe"), QStringLiteral("Sales") }).IsLibrary());
}

TEST(DefinitionsManagerTest, CommandStatesFollowRightsSelectionAndChanges)
{
    // The lists are compared whole, so the order of the commands counts as well as their presence.
    const auto enabled = [](const ManagerState& state) { return ManagerCommandStatesFor(state).enabled; };
    ManagerState state;
    EXPECT_TRUE(enabled(state).isEmpty());

    state.canCreate = state.canDelete = state.canEdit = true;
    EXPECT_EQ(enabled(state), QList<int>({ ID_DEFS_NEW }));
    // Copy and Delete need a selection, while New needs only the right to create.
    state.entrySelected = true;
    EXPECT_EQ(enabled(state), QList<int>({ ID_DEFS_NEW, ID_DEFS_COPY, ID_DEFS_DELETE }));
    // Both flags change at once, and Properties and Save join the list together.
    state.oneEntrySelected = true;
    state.modified = true;
    EXPECT_EQ(
        enabled(state), QList<int>({ ID_DEFS_NEW, ID_DEFS_COPY, ID_DEFS_DELETE, ID_DEFS_PROPERTIES, ID_DEFS_SAVE }));

    // Without rights nothing changes the definitions, whatever is selected.
    state.canCreate = state.canDelete = state.canEdit = false;
    // The selection and modified flags are still set, so only the missing rights can empty the
    // list.
    EXPECT_TRUE(enabled(state).isEmpty());
    // The commands not built here stay disabled.
    const QList<int> disabled = ManagerCommandStatesFor(state).disabled;
    for (const int command : { ID_DEFS_FROM_FILE, ID_DEFS_TO_FILE, ID_DEFS_SEND_MAIL, ID_DEFS_TRACK_CHANGES })
        EXPECT_TRUE(disabled.contains(command)) << command;
}

} // namespace definitions_manager_test
} // namespace tw::definitions
