// Dialog control states in the settings store, offscreen.

#include "console/settings/ui/ControlStates.h"
#include "console/settings/tests/LocalSettings.h"

#include "console/ui/CBaseDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tw::settings {
namespace control_states_test {

// The first number in the keys: control 1040 of this dialog is stored under "Dialog 300 button
// control 1040".
constexpr quint32 kDialog = 300;

// Returns the control with its own type, so that a setter of that type can follow in the same
// expression, as in withId(&edit, 12)->setText(...).
template <typename Control> Control* withId(Control* control, int id)
{
    ui::CBaseDialog::SetControlId(control, id);
    return control;
}

class ControlStatesTest : public ::testing::Test {
protected:
    test::LocalSettings m_settings;
    CSettingsStore& m_store = m_settings.store;
};

TEST_F(ControlStatesTest, KeysNeedAControlWithAnId)
{
    // A text no key could have, to show that a refused call leaves the caller's string alone.
    QString key = QStringLiteral("unchanged");
    QLineEdit noId;
    EXPECT_FALSE(BuildControlKey(key, kDialog, nullptr));
    EXPECT_FALSE(BuildControlKey(key, kDialog, &noId));
    EXPECT_EQ(key, QStringLiteral("unchanged"));
    QLineEdit edit;
    EXPECT_TRUE(BuildControlKey(key, kDialog, withId(&edit, 1040)));
    EXPECT_EQ(key, QStringLiteral("Dialog 300 button control 1040"));

    // A control without an id must not be saved at all. The key read here is the one that an id of
    // 0 would give.
    noId.setText(QStringLiteral("not kept"));
    SaveControlText(m_store, kDialog, &noId);
    EXPECT_EQ(m_store.GetString(QStringLiteral("Dialog 300 button control 0"), QString()), QString());
}

TEST_F(ControlStatesTest, CheckStatesAndTextsRoundTrip)
{
    QCheckBox box;
    withId(&box, 10)->setTristate(true);
    QRadioButton radio;
    withId(&radio, 11);
    LoadCheckState(m_store, kDialog, &box); // nothing stored: unchanged
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    for (const Qt::CheckState state : { Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked }) {
        box.setCheckState(state);
        SaveCheckState(m_store, kDialog, &box);
        // Moves the box away from the saved state first, so that only the load can bring it back:
        // Checked becomes Unchecked, the other two become Checked.
        box.setCheckState(state == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        LoadCheckState(m_store, kDialog, &box);
        EXPECT_EQ(box.checkState(), state);
    }
    // Unchecked came last in the loop and is stored as 0; the fallback of -1 tells that from a
    // missing value.
    EXPECT_EQ(m_store.GetInt(QStringLiteral("Dialog 300 button control 10"), -1), 0);
    m_store.SetInt(QStringLiteral("Dialog 300 button control 11"), 5); // 5 and 3 is 1
    LoadCheckState(m_store, kDialog, &radio);
    EXPECT_TRUE(radio.isChecked());

    QLineEdit edit;
    withId(&edit, 12)->setText(QStringLiteral("typed"));
    // Nothing is stored for control 12 yet, so the load must keep the typed text instead of
    // emptying the field.
    LoadControlText(m_store, kDialog, &edit);
    EXPECT_EQ(edit.text(), QStringLiteral("typed"));
    SaveControlText(m_store, kDialog, &edit);
    edit.clear();
    LoadControlText(m_store, kDialog, &edit);
    EXPECT_EQ(edit.text(), QStringLiteral("typed"));
}

TEST_F(ControlStatesTest, StoredTabIndexesAreClampedToTheTabsThereAre)
{
    struct Row {
        int stored;
        int tabs;
        int selected;
    };
    // With three tabs the valid indexes are 0 to 2, so 7 becomes 2, -5 becomes 0 and 1 stays. With
    // no tabs there is nothing to select, and Qt's current index is -1.
    const Row rows[] = { { 7, 3, 2 }, { -5, 3, 0 }, { 1, 3, 1 }, { 4, 0, -1 } };
    for (const Row& row : rows) {
        QTabWidget widget;
        QTabBar bar;
        // The two widgets have ids of their own, so that each load reads its own key and one
        // cannot pass on the other's value.
        withId(&widget, 20);
        withId(&bar, 21);
        for (int i = 0; i < row.tabs; ++i) {
            widget.addTab(new QWidget, QString::number(i));
            bar.addTab(QString::number(i));
        }
        m_store.SetInt(QStringLiteral("Dialog 300 button control 20"), row.stored);
        m_store.SetInt(QStringLiteral("Dialog 300 button control 21"), row.stored);
        LoadTabSelection(m_store, kDialog, &widget);
        LoadTabSelection(m_store, kDialog, &bar);
        EXPECT_EQ(widget.currentIndex(), row.selected) << row.stored;
        EXPECT_EQ(bar.currentIndex(), row.selected) << row.stored;
    }
    QTabBar bar;
    withId(&bar, 22);
    bar.addTab(QStringLiteral("a"));
    bar.addTab(QStringLiteral("b"));
    // Qt makes the first tab added the current one, so the second is chosen here: a stored 1
    // differs from both that start and the fallback of 0.
    bar.setCurrentIndex(1);
    SaveTabSelection(m_store, kDialog, &bar);
    EXPECT_EQ(m_store.GetInt(QStringLiteral("Dialog 300 button control 22"), 0), 1);
}

TEST_F(ControlStatesTest, ListSelectionsAreClampedSelectedAloneAndShown)
{
    QListWidget list;
    // This mode allows several selected items, so the list does not drop the old selection by
    // itself; the load has to do it.
    withId(&list, 30)->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < 10; ++i)
        list.addItem(QStringLiteral("item %1").arg(i));
    // Far too low for ten rows, and shown so that the rows have a real layout: the last item comes
    // into view only by scrolling.
    list.resize(120, 60);
    list.show();

    SaveListSelection(m_store, kDialog, &list); // nothing selected: nothing saved
    EXPECT_EQ(m_store.GetInt(QStringLiteral("Dialog 300 button control 30"), -7), -7);

    // A stored -1 stands for no selection and must leave the present one as it is, here item 2.
    list.item(2)->setSelected(true);
    m_store.SetInt(QStringLiteral("Dialog 300 button control 30"), -1);
    LoadListSelection(m_store, kDialog, &list);
    EXPECT_EQ(list.selectedItems(), QList<QListWidgetItem*>({ list.item(2) }));

    // With ten items the last index is 9, so 50 selects item 9. Item 2 must be deselected, and the
    // list scrolled until the whole row is visible.
    m_store.SetInt(QStringLiteral("Dialog 300 button control 30"), 50);
    LoadListSelection(m_store, kDialog, &list);
    ASSERT_EQ(list.selectedItems(), QList<QListWidgetItem*>({ list.item(9) }));
    EXPECT_TRUE(list.viewport()->rect().contains(list.visualItemRect(list.item(9))));

    // This adds to the selection, so items 4 and 9 are now both selected; the one index that is
    // saved is 4.
    list.item(4)->setSelected(true);
    SaveListSelection(m_store, kDialog, &list);
    EXPECT_EQ(m_store.GetInt(QStringLiteral("Dialog 300 button control 30"), 0), 4);
}

} // namespace control_states_test
} // namespace tw::settings
