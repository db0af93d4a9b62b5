/*
 * Feeds the import dialog the lines of a serialised telnet client list and checks what its parsed
 * list holds after accept. A second test pins the numbers and one option of the dialog kinds.
 */
#include "console/tools/ui/AddToolDefinitionsKinds.h"

#include "console/definitions/tests/FixedServices.h"
#include "console/ui/CColorListCtrl.h"

#include <gtest/gtest.h>

namespace tw::tools {
namespace add_tool_definitions_dlg_test {

TEST(AddToolDefinitionsDlgTest, TelnetRepliesOfSensitiveEntriesAreMaskedOnImport)
{
    definitions::test::FixedServices fixed;
    CTelnetDefList source(fixed.Services());
    CTelnetDef sensitive;
    sensitive.SetTitle(QStringLiteral("Router"));
    sensitive.SetComment({ QStringLiteral("core router"), QStringLiteral("second line") });
    sensitive.SetSensitive(true);
    sensitive.SetDialogue({ QStringLiteral("#Prompt         login:"), QStringLiteral("#Reply          secret") });
    source.Add(sensitive);
    QStringList lines;
    source.SerializeAll(lines);

    CAddTelnetClientsDlg dialog(kAddTelnetClients, nullptr, lines, nullptr, fixed.Services());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Telnet Clients"));
    // The comment has two lines, and the column shows just the first.
    EXPECT_EQ(dialog.List()->model()->index(0, 2).data().toString(), QStringLiteral("core router"));
    dialog.accept();
    ASSERT_EQ(dialog.GetParsedList().GetCount(), 1);
    const QStringList dialogue = dialog.GetParsedList().GetAt(0).GetDialogue();
    // The escaped backslashes are meant: the masked line ends in the four plain characters of
    // \r\n, not in a carriage return and a line feed.
    EXPECT_TRUE(dialogue.value(1).endsWith(QStringLiteral("******\\r\\n"))) << dialogue.value(1).toStdString();
    EXPECT_FALSE(dialogue.join(u'\n').contains(QStringLiteral("secret")));
}

TEST(AddToolDefinitionsDlgTest, EachKindKeepsItsOwnGeometryNumber)
{
    // Plain literals, so that renumbering a kind fails here instead of passing unnoticed.
    EXPECT_EQ(kAddTelnetClients.number, 13);
    EXPECT_EQ(kAddRemoteDesktops.number, 16);
    EXPECT_EQ(kAddDosCommands.number, 17);
    EXPECT_FALSE(kAddRemoteDesktops.keepOption);
}

} // namespace add_tool_definitions_dlg_test
} // namespace tw::tools
