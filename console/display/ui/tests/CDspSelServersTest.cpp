// The "Agents" dialog offscreen over agent definitions of the session on the
// real authorization server: its keys and what OK stores (and Cancel does
// not), the filter, pingable agents, groups kept or replaced, paste, drops,
// type-ahead and the orders of its lists.

#include "console/display/ui/CDspSelServers.h"

#include "console/agents/AgentDefinitions.h"
#include "console/settings/CSettingsStore.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/tools/DroppedLines.h"
#include "console/tools/ui/DropLinesTarget.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace tw::display {
namespace cdsp_sel_servers_test {

using Dialog = CDspSelServers;

// Six agents and two groups, each there for a case: web1, WEB2 and myweb for the filter and the
// case of letters, mail for sorting by a different picture, pinger for an agent that is disabled
// but pingable, off for one that is neither enabled nor pingable. Web farm holds enabled agents
// only, while Odd has the disabled off as a member.
class CDspSelServersTest : public shell::test::MainFrameFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, since the agent definitions are reached through
        // m_services. They are then cleared, because several tests check exact lists of names.
        MainFrameFixture::SetUp();
        connections::CAgentDefinitions& agents = m_services.agentDefinitions();
        agents.ClearAll();
        // Icon 5 (the default picture) unless said otherwise.
        const auto add = [&agents](const char* title, bool enabled, bool pingable, std::uint32_t icon = 5) {
            agents.AddAgentFields(QString::fromLatin1(title), QStringLiteral("10.0.0.1"), QStringLiteral("7251"), {},
                QStringLiteral("desc of ") + QString::fromLatin1(title), {}, enabled, pingable, icon);
        };
        add("web1", true, false);
        add("WEB2", true, false);
        add("myweb", true, false);
        add("mail", true, false, 2);
        add("pinger", false, true);
        add("off", false, false);
        agents.AddGroupFields(QStringLiteral("Web farm"), { QStringLiteral("web1"), QStringLiteral("WEB2") }, true);
        agents.AddGroupFields(QStringLiteral("Odd"), { QStringLiteral("mail"), QStringLiteral("off") }, true);
    }

    // Opens the dialog over the settings as they are at that moment, so opening it again after
    // accept() shows what was saved. names is the starting selection, and keepGroups lets a group
    // stand in it under its own name.
    std::unique_ptr<Dialog> Open(std::int32_t kind, const QString& title, const QStringList& names, bool keepGroups)
    {
        auto dialog = std::make_unique<Dialog>(
            nullptr, m_services.agentDefinitions(), m_services.settingsStore(), kind, title, names, keepGroups);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    // The dialog's drop target; it has no meta-object of its own, so it is
    // found by its C++ type.
    static QObject* DropTarget(Dialog& dialog)
    {
        // Looks at direct children only and gives null if none is a drop target, which the callers
        // check before use.
        for (QObject* child : dialog.children())
            if (auto* found = dynamic_cast<tools::CDropLinesTarget*>(child))
                return found;
        return nullptr;
    }

    static void Select(ui::CColorListCtrl& list, const QStringList& names)
    {
        list.clearSelection();
        // Column 1 holds the names; column 0 is the picture.
        list.SelectByColumnText(names, 1);
    }

    settings::CSettingsStore& Settings() { return m_services.settingsStore(); }
};

TEST_F(CDspSelServersTest, OkStoresTheDefaultsUnderTheKindAndTitleKeysAndCancelNothing)
{
    struct Case {
        std::int32_t kind;
        const char* title;
        const char* defaults;
        const char* filterOn;
    };
    // The first number is the kind in eight hex digits, so -1 becomes FFFFFFFF. The second depends
    // on the title alone: Disks gives 2103AE9B under both kinds, and an empty title gives
    // 00000000.
    const Case cases[] = {
        { 2, "Disks", "Default Servers 00000002 2103AE9B", "00000002 2103AE9B Filter On" },
        { 2, "", "Default Servers 00000002 00000000", "00000002 00000000 Filter On" },
        { -1, "Disks", "Default Servers FFFFFFFF 2103AE9B", "FFFFFFFF 2103AE9B Filter On" },
    };
    for (const Case& c : cases) {
        std::unique_ptr<Dialog> dialog = Open(c.kind, QString::fromLatin1(c.title), { QStringLiteral("mail") }, false);
        EXPECT_EQ(dialog->GetKeys().defaultServers, QString::fromLatin1(c.defaults));
        EXPECT_EQ(dialog->GetKeys().filterOn, QString::fromLatin1(c.filterOn));
        auto* save = dialog->findChild<QCheckBox*>(QStringLiteral("1067"));
        ASSERT_NE(save, nullptr);
        EXPECT_TRUE(save->isChecked());
        // For kind -1 the box is ticked and the user cannot change it, so OK stores the defaults
        // there too.
        EXPECT_EQ(save->isEnabled(), c.kind != -1);
        EXPECT_FALSE(dialog->findChild<ui::CMyXTButton*>(QStringLiteral("1066"))->isEnabled());

        // Cancel after changes writes nothing.
        Select(dialog->AvailableList(), { QStringLiteral("web1") });
        dialog->AddSelected();
        dialog->SortList(dialog->AvailableList(), 1);
        dialog->reject();
        EXPECT_TRUE(Settings().GetStringArray(QString::fromLatin1(c.defaults)).isEmpty()) << c.defaults;
        // Checked in the first pass only. This key does not contain the kind or the title, so from
        // the second pass on it may hold what the accept() of an earlier pass stored.
        if (&c == &cases[0]) {
            EXPECT_EQ(Settings().GetInt(QString::fromLatin1(kLhsSortColumnKey), -1), -1);
        }

        dialog
            = Open(c.kind, QString::fromLatin1(c.title), { QStringLiteral("mail"), QStringLiteral("nobody") }, false);
        EXPECT_EQ(dialog->SelectedNames(), QStringList { QStringLiteral("mail") }) << "unknown names are dropped";
        Select(dialog->AvailableList(), { QStringLiteral("web1") });
        dialog->AddSelected();
        dialog->accept();
        // In the order of the pictures: the default one before mail's.
        EXPECT_EQ(dialog->GetSelection(), (QStringList { QStringLiteral("web1"), QStringLiteral("mail") }));
        // One key holds both a list and a flag, told apart by the type asked for. The fallbacks of
        // the two flags are the opposite of what is expected, so a value that was never stored
        // fails the check.
        EXPECT_EQ(Settings().GetStringArray(QString::fromLatin1(c.defaults)), dialog->GetSelection());
        EXPECT_TRUE(Settings().GetBool(QString::fromLatin1(c.defaults), false));
        EXPECT_FALSE(Settings().GetBool(QString::fromLatin1(c.filterOn), true));
    }
    // The displays read them back through the agent definitions.
    QStringList names;
    m_services.agentDefinitions().GetDefaultServers(2, QStringLiteral("Disks"), names);
    EXPECT_EQ(names, (QStringList { QStringLiteral("web1"), QStringLiteral("mail") }));
}

// The arrow buttons stand between the lists, so Tab reaches them after the
// list of agents to add and before the list of the chosen ones.
TEST_F(CDspSelServersTest, TabGoesFromTheAgentsThroughTheArrowsToTheSelection)
{
    for (const bool filterOn : { false, true }) {
        // Written before the dialog opens, which reads it then. The 0 is the number of an empty
        // title, matching the QString() passed to Open.
        m_services.settingsStore().SetBool(SelServersKeysOf(2, 0).filterOn, filterOn);
        std::unique_ptr<Dialog> dialog = Open(2, QString(), { QStringLiteral("mail") }, true);
        ASSERT_TRUE(ui::test::OpenForKeyboard(*dialog)) << filterOn;
        // A disabled button is left out of the Tab order, so both lists get a selected row that
        // the arrow buttons can act on.
        Select(*dialog->findChild<ui::CColorListCtrl*>(QString::number(Dialog::IDC_AVAILABLE)),
            { QStringLiteral("web1") });
        Select(
            *dialog->findChild<ui::CColorListCtrl*>(QString::number(Dialog::IDC_SELECTED)), { QStringLiteral("mail") });
        // The keyboard starts in the filter field when that is shown, otherwise in the list of
        // agents.
        EXPECT_EQ(dialog->focusWidget(), dialog->GetDlgItem(filterOn ? Dialog::IDC_FILTER : Dialog::IDC_AVAILABLE))
            << filterOn;
        EXPECT_EQ(ui::test::FocusFaults(*dialog), "") << filterOn;
        // "&Select:" and "&Save as the default..." share Alt+S, as the dialog's texts have it.
        EXPECT_EQ(ui::test::MnemonicFaults(
                      *dialog, { QStringLiteral("&Select:"), QStringLiteral("&Save as the default for this display") }),
            "")
            << filterOn;
    }
}

TEST_F(CDspSelServersTest, ThePictureColumnIsNamedThoughItsHeadingShowsNoText)
{
    std::unique_ptr<Dialog> dialog = Open(2, QString(), { QStringLiteral("mail") }, true);
    // The heading's text is empty, so the name the audit finds has to come from something other
    // than the display text that headerData gives below.
    EXPECT_EQ(ui::test::AccessibleFaults(*dialog), "");
    for (const int id : { Dialog::IDC_AVAILABLE, Dialog::IDC_SELECTED }) {
        const QAbstractItemModel* model = dialog->findChild<ui::CColorListCtrl*>(QString::number(id))->model();
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString()) << id;
    }
}

TEST_F(CDspSelServersTest, TheFilterFindsNamesInAnyCaseAndIsRemembered)
{
    std::unique_ptr<Dialog> dialog = Open(2, QStringLiteral("Disks"), {}, false);
    dialog->ToggleFilter();
    auto* filter = dialog->findChild<QLineEdit*>(QStringLiteral("1148"));
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->isVisible());
    // Blanks around the text are ignored, ^ ties it to the start of the name and case does not
    // count: web1, WEB2 and Web farm match, while myweb has web only further on.
    filter->setText(QStringLiteral(" ^Web "));
    // The filter runs a little after the typing, so the test waits for its result and does not
    // read the list at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->AvailableNames().size() == 3; }, 2000))
        << dialog->AvailableNames().join(u',').toStdString();
    QStringList shown = dialog->AvailableNames();
    shown.sort();
    EXPECT_EQ(shown, (QStringList { QStringLiteral("WEB2"), QStringLiteral("Web farm"), QStringLiteral("web1") }));
    filter->setText(QStringLiteral("   "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->AvailableNames().size() > 3; }, 2000)) << "blank: everything";
    filter->setText(QStringLiteral("^web"));
    // Accepted at once, without waiting for the delayed filter pass: OK stores the text as it
    // stands in the field.
    dialog->accept();

    // The new dialog is made before the assignment destroys the old one, so the settings must have
    // been written by accept() and not by the destructor.
    dialog = Open(2, QStringLiteral("Disks"), {}, false);
    EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("1148"))->isVisible());
    EXPECT_EQ(dialog->AvailableNames().size(), 3) << "shown again with its text";
}

TEST_F(CDspSelServersTest, AddAllFollowsWhatEachFilterPassLeavesAvailable)
{
    std::unique_ptr<Dialog> dialog = Open(2, QStringLiteral("Disks"), {}, false);
    auto* addAll = dialog->findChild<ui::CMyXTButton*>(QStringLiteral("1057"));
    ASSERT_NE(addAll, nullptr);
    EXPECT_TRUE(addAll->isEnabled());
    dialog->ToggleFilter();
    auto* filter = dialog->findChild<QLineEdit*>(QStringLiteral("1148"));
    QTest::keyClicks(filter, QStringLiteral("nothing matches"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->AvailableNames().isEmpty(); }, 2000));
    EXPECT_FALSE(addAll->isEnabled()) << "nothing is left to add";
    filter->clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->AvailableNames().isEmpty(); }, 2000));
    EXPECT_TRUE(addAll->isEnabled());
    filter->setText(QStringLiteral("nothing matches"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->AvailableNames().isEmpty(); }, 2000));
    // No wait here: unlike a change of the text, hiding the field is followed by a filter pass
    // before ToggleFilter returns.
    dialog->ToggleFilter();
    EXPECT_FALSE(dialog->AvailableNames().isEmpty()) << "a hidden filter lets everything through";
    EXPECT_TRUE(addAll->isEnabled());
}

TEST_F(CDspSelServersTest, PingableAgentsAreOfferedToThePingDisplayOnly)
{
    std::unique_ptr<Dialog> ping = Open(5, QString(), {}, false);
    // pinger is disabled but pingable, which is enough for kind 5; for kind 2 below it is left
    // out.
    EXPECT_TRUE(ping->AvailableNames().contains(QStringLiteral("pinger")));
    Select(ping->AvailableList(), { QStringLiteral("pinger") });
    ping->AddSelected();
    EXPECT_EQ(ping->SelectedNames(), QStringList { QStringLiteral("pinger") });
    EXPECT_EQ(ping->SelectedList().SourceModel()->index(0, 0).data(ui::ImageIndexRole).toInt(), 38);

    std::unique_ptr<Dialog> other = Open(2, QString(), {}, false);
    EXPECT_FALSE(other->AvailableNames().contains(QStringLiteral("pinger")));
    // A disabled member of a group is offered, but adding it does nothing.
    ASSERT_TRUE(other->AvailableNames().contains(QStringLiteral("off")));
    Select(other->AvailableList(), { QStringLiteral("off") });
    other->AddSelected();
    EXPECT_TRUE(other->SelectedNames().isEmpty());
    // Adds web1, WEB2, myweb and mail. Web farm then has no member left to add and goes, while Odd
    // keeps off and stays.
    other->AddAll();
    EXPECT_TRUE(other->AvailableNames().contains(QStringLiteral("Odd"))) << "its disabled member stays unselected";
    EXPECT_FALSE(other->AvailableNames().contains(QStringLiteral("Web farm"))) << "all its members are selected";
}

// An agent's title may hold a comma: a group whose every member is chosen
// is no longer offered, whatever its members are called.
TEST_F(CDspSelServersTest, AGroupOfChosenAgentsWithCommasInTheirTitlesIsNotOffered)
{
    connections::CAgentDefinitions& agents = m_services.agentDefinitions();
    // Joined to one string with commas, these two titles would look like four names, Paris, Nord,
    // Paris and Sud, so the members have to be compared as whole titles.
    for (const QString& title : { QStringLiteral("Paris, Nord"), QStringLiteral("Paris, Sud") })
        agents.AddAgentFields(title, QStringLiteral("10.0.0.2"), QStringLiteral("7251"), {}, {}, {}, true, false, 5);
    agents.AddGroupFields(
        QStringLiteral("Paris"), { QStringLiteral("Paris, Nord"), QStringLiteral("Paris, Sud") }, true);
    std::unique_ptr<Dialog> dialog = Open(2, QString(), {}, false);
    EXPECT_TRUE(dialog->AvailableNames().contains(QStringLiteral("Paris")));
    Select(dialog->AvailableList(), { QStringLiteral("Paris, Nord") });
    dialog->AddSelected();
    EXPECT_TRUE(dialog->AvailableNames().contains(QStringLiteral("Paris"))) << "one member is left";
    Select(dialog->AvailableList(), { QStringLiteral("Paris, Sud") });
    dialog->AddSelected();
    EXPECT_FALSE(dialog->AvailableNames().contains(QStringLiteral("Paris")))
        << dialog->AvailableNames().join(u'|').toStdString();
}

TEST_F(CDspSelServersTest, KeptGroupsAreAddedByNameButAddAllAddsTheirAgents)
{
    std::unique_ptr<Dialog> dialog = Open(2, QString(), {}, true);
    Select(dialog->AvailableList(), { QStringLiteral("Web farm") });
    dialog->AddSelected();
    EXPECT_EQ(dialog->SelectedNames(), QStringList { QStringLiteral("Web farm") });
    // Clears the group entry, so that what follows is the work of AddAll alone: the four enabled
    // agents, with neither group and without the disabled pinger and off.
    dialog->RemoveAll();
    dialog->AddAll();
    QStringList names = dialog->SelectedNames();
    names.sort();
    EXPECT_EQ(names,
        (QStringList {
            QStringLiteral("WEB2"), QStringLiteral("mail"), QStringLiteral("myweb"), QStringLiteral("web1") }));
    Select(dialog->AvailableList(), { QStringLiteral("web1") });
    dialog->AddSelected();
    EXPECT_EQ(dialog->SelectedNames().count(QStringLiteral("web1")), 1) << "names already chosen are not added again";
}

TEST_F(CDspSelServersTest, PastingReplacesTheSelectionAndCopyingGivesLines)
{
    std::unique_ptr<Dialog> dialog
        = Open(2, QString(), { QStringLiteral("mail"), QStringLiteral("web1"), QStringLiteral("myweb") }, false);
    // By picture. The default picture sorts before mail's and, within one picture, capitals come
    // before small letters, so the paste below ends up as WEB2, myweb, mail.
    dialog->SortList(dialog->SelectedList(), 0);
    Select(dialog->SelectedList(), { QStringLiteral("web1") });
    // Copy takes the selected rows, or all of them when none is selected, as the second Copy
    // shows. Each name ends in a line break, the last one too.
    dialog->Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("web1\r\n"));
    QGuiApplication::clipboard()->setText(QStringLiteral("WEB2\r\nnobody\r\nmyweb"));
    // Only the selected web1 is replaced. nobody is no agent and is dropped, myweb is already
    // chosen and is not added twice, and mail was not selected and stays.
    dialog->Paste();
    EXPECT_EQ(dialog->SelectedNames(),
        (QStringList { QStringLiteral("WEB2"), QStringLiteral("myweb"), QStringLiteral("mail") }))
        << "web1 replaced, myweb was there; by their pictures, then by name";
    dialog->SelectedList().clearSelection();
    dialog->Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("WEB2\r\nmyweb\r\nmail\r\n"));

    // Removing one of three leaves the others by name, whatever the sort.
    Select(dialog->SelectedList(), { QStringLiteral("WEB2") });
    dialog->RemoveSelected();
    EXPECT_EQ(dialog->SelectedNames(), (QStringList { QStringLiteral("mail"), QStringLiteral("myweb") }))
        << "by name, no longer by picture";
}

TEST_F(CDspSelServersTest, PastedTextFromOtherProgramsIsTakenAsADropIs)
{
    // In each case web1 is selected and mail is not. Known names take the place of web1, whether
    // lines end in LF or CRLF and with or without a last line break. A text that names no agent
    // leaves even the selected web1 in place.
    const struct {
        const char* clipboard;
        QStringList chosen; // sorted
    } cases[] = {
        { "WEB2\nmyweb\n", { QStringLiteral("WEB2"), QStringLiteral("mail"), QStringLiteral("myweb") } },
        { "WEB2\r\nmyweb", { QStringLiteral("WEB2"), QStringLiteral("mail"), QStringLiteral("myweb") } },
        { "https://example.org/agents", { QStringLiteral("mail"), QStringLiteral("web1") } },
        { "nobody\nelse\n", { QStringLiteral("mail"), QStringLiteral("web1") } },
    };
    for (const auto& c : cases) {
        std::unique_ptr<Dialog> dialog = Open(2, QString(), { QStringLiteral("mail"), QStringLiteral("web1") }, false);
        Select(dialog->SelectedList(), { QStringLiteral("web1") });
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        dialog->Paste();
        QStringList names = dialog->SelectedNames();
        names.sort();
        EXPECT_EQ(names, c.chosen) << c.clipboard;
    }
}

TEST_F(CDspSelServersTest, TipsShowTheDetailsAsTextAndDraggingOffersTheNames)
{
    // The title is itself markup and the description holds &, so the tip, which is HTML, shows
    // them right only if both were escaped.
    m_services.agentDefinitions().AddAgentFields(QStringLiteral("<b>bold</b>"), QStringLiteral("10.0.0.9"),
        QStringLiteral("7000"), {}, QStringLiteral("a & b"), {}, true, false, 5);
    std::unique_ptr<Dialog> dialog = Open(2, QString(), { QStringLiteral("WEB2"), QStringLiteral("Web farm") }, true);
    QAbstractItemModel& left = *dialog->AvailableList().SourceModel();
    // The list of names and the source model run in the same order, so a position in one is used
    // as the row in the other.
    const int row = dialog->AvailableNames().indexOf(QStringLiteral("<b>bold</b>"));
    ASSERT_GE(row, 0);
    QTextDocument tip;
    tip.setHtml(left.index(row, 1).data(Qt::ToolTipRole).toString());
    EXPECT_EQ(tip.toPlainText(), QStringLiteral("Agent = <b>bold</b>\nAddress = 10.0.0.9:7000\nDescription = a & b"));
    QAbstractItemModel& right = *dialog->SelectedList().SourceModel();
    const int group = dialog->SelectedNames().indexOf(QStringLiteral("Web farm"));
    tip.setHtml(right.index(group, 0).data(Qt::ToolTipRole).toString());
    EXPECT_EQ(tip.toPlainText(), QStringLiteral("Group = Web farm\nAgents = web1, WEB2"));

    // Two cells of row 0 and one of row 1: a row is written once however many of its cells are
    // dragged, so two lines come out.
    const std::unique_ptr<QMimeData> dragged(
        right.mimeData({ right.index(0, 0), right.index(0, 1), right.index(1, 0) }));
    EXPECT_EQ(dragged->text(), dialog->SelectedNames().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(right.supportedDragActions(), Qt::CopyAction);
}

TEST_F(CDspSelServersTest, DroppedLinesReplaceTheSelectionOrWithCtrlAddToIt)
{
    std::unique_ptr<Dialog> dialog = Open(2, QString(), { QStringLiteral("mail") }, false);
    QObject* target = DropTarget(*dialog);
    ASSERT_NE(target, nullptr);
    // Hands the event to the target's filter directly, with the dialog as the watched object, so
    // no real drag is needed. Both copy and move are offered; Qt then proposes a move, or a copy
    // while Ctrl is held.
    const auto drop = [&](const char* text, Qt::KeyboardModifiers modifiers) {
        QMimeData data;
        data.setText(QString::fromLatin1(text));
        QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, modifiers);
        target->eventFilter(dialog.get(), &event);
        QApplication::processEvents();
    };
    // mail is not among the lines and goes, as a drop without Ctrl is the whole new selection.
    drop("web1\r\nmyweb\r\n", Qt::NoModifier);
    QStringList names = dialog->SelectedNames();
    names.sort();
    EXPECT_EQ(names, (QStringList { QStringLiteral("myweb"), QStringLiteral("web1") }));
    drop("mail", Qt::ControlModifier);
    names = dialog->SelectedNames();
    names.sort();
    EXPECT_EQ(names, (QStringList { QStringLiteral("mail"), QStringLiteral("myweb"), QStringLiteral("web1") }));
}

TEST_F(CDspSelServersTest, RowsDraggedFromTheChosenListAndDroppedOnTheDialogKeepTheRest)
{
    std::unique_ptr<Dialog> dialog = Open(2, QString(), { QStringLiteral("mail"), QStringLiteral("web1") }, false);
    QObject* target = DropTarget(*dialog);
    ASSERT_NE(target, nullptr);
    // The chosen list offers its rows for copying only: dropped back on the
    // dialog without Ctrl, they are a copy, not the whole new selection.
    QAbstractItemModel& right = *dialog->SelectedList().SourceModel();
    const int row = dialog->SelectedNames().indexOf(QStringLiteral("web1"));
    ASSERT_GE(row, 0);
    const std::unique_ptr<QMimeData> data(right.mimeData({ right.index(row, 1) }));
    // The list offers copying only, so Qt proposes a copy even with no key held. The target has to
    // leave it so at both the enter and the drop event.
    QDragEnterEvent enter(QPoint(5, 5), right.supportedDragActions(), data.get(), Qt::LeftButton, Qt::NoModifier);
    target->eventFilter(dialog.get(), &enter);
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(5, 5), right.supportedDragActions(), data.get(), Qt::NoButton, Qt::NoModifier);
    target->eventFilter(dialog.get(), &drop);
    QApplication::processEvents();
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    QStringList names = dialog->SelectedNames();
    names.sort();
    // Taken as a replacement, the drop would leave web1 alone; taken as an addition it changes
    // nothing, since web1 is already chosen.
    EXPECT_EQ(names, (QStringList { QStringLiteral("mail"), QStringLiteral("web1") }));
}

TEST_F(CDspSelServersTest, ADropNamingNoAgentLeavesTheSelection)
{
    std::unique_ptr<Dialog> dialog = Open(2, QString(), { QStringLiteral("mail"), QStringLiteral("web1") }, false);
    QObject* target = DropTarget(*dialog);
    ASSERT_NE(target, nullptr);
    testsupport::TempFolder folder;
    folder.write("one.txt", "web1\r\n");
    folder.write("two.txt", "WEB2\r\n");
    const QList<QUrl> both { QUrl::fromLocalFile(QString::fromStdString(folder.file("one.txt"))),
        QUrl::fromLocalFile(QString::fromStdString(folder.file("two.txt"))) };
    const QUrl folderUrl = QUrl::fromLocalFile(QString::fromStdString(folder.makeFolder("agents")));
    const QUrl missing = QUrl::fromLocalFile(QString::fromStdString(folder.file("gone.txt")));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The HTML and the foreign data both contain web1, so reading either as names would leave web1
    // alone and fail the check. The last one is plain text of the right form whose names are
    // unknown.
    const std::function<void(QMimeData&)> fills[] = {
        [&](QMimeData& data) { data.setUrls({ folderUrl }); },
        [&](QMimeData& data) { data.setUrls({ missing }); },
        [&](QMimeData& data) { data.setUrls(both); },
        [&](QMimeData& data) { data.setImageData(picture); },
        [&](QMimeData& data) { data.setHtml(QStringLiteral("<b>web1</b>")); },
        [&](QMimeData& data) { data.setData(QStringLiteral("application/x-other-program"), "web1"); },
        [&](QMimeData& data) { data.setText(QStringLiteral("nobody\r\nelse\r\n")); },
    };
    // The same dialog takes all the drops in turn, none with Ctrl, so one drop wrongly taken would
    // replace the selection and show up at once.
    for (std::size_t i = 0; i < std::size(fills); ++i) {
        QMimeData data;
        fills[i](data);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, Qt::NoModifier);
        target->eventFilter(dialog.get(), &event);
        QApplication::processEvents();
        QStringList names = dialog->SelectedNames();
        names.sort();
        EXPECT_EQ(names, (QStringList { QStringLiteral("mail"), QStringLiteral("web1") })) << "drop " << i;
    }
}

TEST_F(CDspSelServersTest, TypingFindsTheNextEntryAndAPauseStartsAgain)
{
    std::unique_ptr<Dialog> dialog = Open(2, QString(), {}, false);
    // By name the list runs Odd, WEB2, Web farm, mail, myweb, off, web1, capitals first. The
    // searches below follow this order.
    dialog->SortList(dialog->AvailableList(), 1);
    ui::CColorListCtrl& list = dialog->AvailableList();
    const QStringList names = dialog->AvailableNames();
    ASSERT_EQ(names.first(), QStringLiteral("Odd"));
    Select(list, { QStringLiteral("Odd") });
    QTest::keyClicks(&list, QStringLiteral("my"));
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { QStringLiteral("myweb") }) << "m finds mail, my myweb";
    // Long enough for the letters typed so far to be forgotten, so the next key begins a new
    // search.
    QTest::qWait(600);
    // From myweb the next name with w in any case is web1, as off does not match; WEB2 and Web
    // farm lie above and would come only after a wrap.
    QTest::keyClicks(&list, QStringLiteral("W"));
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { QStringLiteral("web1") }) << "a new search after the current one";
    QTest::qWait(600);
    QTest::keyClicks(&list, QStringLiteral("o"));
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { QStringLiteral("Odd") }) << "wrapping to the top, in any case";
    // Typed without a pause, x makes the text ox, which no name begins with.
    QTest::keyClicks(&list, QStringLiteral("x"));
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { QStringLiteral("Odd") }) << "no match changes nothing";
}

TEST_F(CDspSelServersTest, TypingOnKeepsTheEntryFoundWhileItStillMatches)
{
    std::unique_ptr<Dialog> dialog = Open(2, QString(), {}, false);
    dialog->SortList(dialog->AvailableList(), 1);
    ui::CColorListCtrl& list = dialog->AvailableList();
    ASSERT_EQ(dialog->AvailableNames().mid(0, 3),
        (QStringList { QStringLiteral("Odd"), QStringLiteral("WEB2"), QStringLiteral("Web farm") }));
    Select(list, { QStringLiteral("Odd") });
    // The first w looks from the entry after Odd and finds WEB2. The e looks from WEB2 itself,
    // which we still fits; a search from the entry after it would go on to Web farm.
    QTest::keyClicks(&list, QStringLiteral("we"));
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { QStringLiteral("WEB2") })
        << "w finds WEB2, which still begins with we";
    QTest::keyClicks(&list, QStringLiteral("b"));
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { QStringLiteral("WEB2") }) << "and with web";
    QTest::qWait(600);
    QTest::keyClicks(&list, QStringLiteral("w"));
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { QStringLiteral("Web farm") })
        << "a new search starts after the current entry";
}

TEST_F(CDspSelServersTest, ACharacterBeyondTheBasicPlaneIsTypedAsOneKey)
{
    // Such a character comes as one key whose text is a surrogate pair.
    connections::CAgentDefinitions& agents = m_services.agentDefinitions();
    // One character but two QChars, a surrogate pair, as is cjk.
    const QString grin = QString::fromUcs4(U"\U0001F600");
    const QString cjk = QString::fromUcs4(U"\U00020000");
    for (const QString& title : { grin + QStringLiteral("1"), grin + QStringLiteral("2"), cjk + QStringLiteral("x") })
        agents.AddAgentFields(
            title, QStringLiteral("10.0.0.1"), QStringLiteral("7251"), {}, QString(), {}, true, false, 5);
    std::unique_ptr<Dialog> dialog = Open(2, QString(), {}, false);
    dialog->SortList(dialog->AvailableList(), 1);
    ui::CColorListCtrl& list = dialog->AvailableList();
    // keyClicks sends a string one QChar at a time, so the event is made by hand with the whole
    // pair as its text.
    const auto type = [&list](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&list, &press);
    };
    Select(list, { QStringLiteral("Odd") });
    type(cjk);
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { cjk + QStringLiteral("x") });
    QTest::qWait(600);
    // With the first grin entry selected, the first key starts below it and lands on the second.
    // The 2 then adds to the typed text, and the search starts at the entry found, which still
    // matches.
    Select(list, { grin + QStringLiteral("1") });
    type(grin);
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { grin + QStringLiteral("2") })
        << "the first key looks from the entry after the selected one";
    type(QStringLiteral("2"));
    EXPECT_EQ(list.GetSelectedTexts(1), QStringList { grin + QStringLiteral("2") }) << "and the next goes on";
}

} // namespace cdsp_sel_servers_test
} // namespace tw::display
