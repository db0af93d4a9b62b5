// Column layouts of a display kept in the real settings store, on the test
// program's private registry root.

#include "console/display/DspGenericFormat.h"

#include "console/display/tests/DisplayTestData.h"
#include "console/settings/tests/LocalSettings.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace dsp_column_layout_test {

// Saves, reloads and deletes column layouts through a settings store. The current layout is kept
// as column numbers and named layouts as lists of titles, with one more value listing the layout
// names; the keys end in the display type and name, here "2 Disks". The tests change the order on
// one format, save it, and then read either the raw stored value or what a load gives back. Absent
// and outdated values must leave the columns as they are.
QStringList S(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

class DspColumnLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the format, so that each later settings call runs under this user.
        m_settings.state.SetRegistryUser(QStringLiteral("Alice"));
        test::SetUpGeneric(m_format, m_definition);
    }

    QStringList Shown() const
    {
        QStringList titles;
        m_format.GetShownColumnTitles(titles);
        return titles;
    }

    settings::test::LocalSettings m_settings;
    // A reference into m_settings, which must therefore be declared before it.
    settings::CSettingsStore& m_store = m_settings.store;
    // The last 0 hides Free, so Agent, Name and Size are shown at the start.
    customdisplay::CCusDspDef m_definition
        = test::MakeDefinition({ { "NA", "Name" }, { "SZ", "Size" }, { "FR", "Free", 0, 0, 0 } });
    CDspGenericFormat m_format;
};

TEST_F(DspColumnLayoutTest, CurrentLayoutSavedAndApplied)
{
    m_format.SetColumnOrderByTitle(S({ "Size", "Agent" }));
    m_format.SaveColumnLayout(m_store);
    // Numbers are those of the definition's order, Agent 0, Name 1, Size 2, and not the present
    // positions, which would give 0, 1.
    EXPECT_EQ(m_store.GetIntArray(QStringLiteral("Displayes Columns 2 Disks")), (QList<qint32> { 2, 0 }));

    // A second format with the default order, so the result can come only from the store.
    CDspGenericFormat reopened;
    test::SetUpGeneric(reopened, m_definition);
    reopened.ApplySavedColumnLayout(m_store);
    QStringList titles;
    reopened.GetShownColumnTitles(titles);
    EXPECT_EQ(titles, S({ "Size", "Agent" }));

    QStringList loaded;
    reopened.LoadColumnLayout(m_store, loaded, false);
    EXPECT_EQ(loaded, S({ "Size", "Agent" }));
}

TEST_F(DspColumnLayoutTest, AbsentOrStaleLayoutLeavesTheColumns)
{
    const QStringList before = Shown();
    m_format.ApplySavedColumnLayout(m_store);
    EXPECT_EQ(Shown(), before);
    // The format has columns 0 to 3 only; none of the stored numbers names one.
    m_store.SetIntArray(QStringLiteral("Displayes Columns 2 Disks"), { 17, 40 });
    m_format.ApplySavedColumnLayout(m_store);
    EXPECT_EQ(Shown(), before);
}

TEST_F(DspColumnLayoutTest, NamedLayoutsSavedLoadedListedAndDeleted)
{
    m_format.SaveNamedColumnLayout(m_store, QStringLiteral("Wide"), S({ "Agent", "Name", "Size", "Free" }));
    m_format.SaveNamedColumnLayout(m_store, QStringLiteral("Narrow"), S({ "Name" }));
    // Saving under an existing name must not list it a second time. Narrow stands before Wide in
    // the list although it was saved later.
    m_format.SaveNamedColumnLayout(m_store, QStringLiteral("Wide"), S({ "Agent", "Name", "Size", "Free" }));

    EXPECT_EQ(m_store.GetStringArray(QStringLiteral("Displayes Columns All-Column-Layouts 2 Disks")),
        S({ "Narrow", "Wide" }));
    EXPECT_EQ(m_store.GetStringArray(QStringLiteral("Displayes Columns Column-Layout-Wide 2 Disks")),
        S({ "Agent", "Name", "Size", "Free" }));

    QStringList titles;
    m_format.LoadNamedColumnLayout(m_store, QStringLiteral("Wide"), titles);
    m_format.SetColumnOrderByTitle(titles);
    // Free was hidden by the definition; a layout that names it shows it.
    EXPECT_EQ(Shown(), S({ "Agent", "Name", "Size", "Free" }));
    // An unknown layout empties the list, so titles of an earlier load cannot be taken for its
    // own.
    m_format.LoadNamedColumnLayout(m_store, QStringLiteral("Missing"), titles);
    EXPECT_TRUE(titles.isEmpty());

    // Written directly, since saving does not produce a doubled name.
    m_store.SetStringArray(
        QStringLiteral("Displayes Columns All-Column-Layouts 2 Disks"), S({ "Narrow", "Wide", "Wide" }));
    m_format.DeleteNamedColumnLayout(m_store, QStringLiteral("Wide"));
    QStringList names;
    m_format.StoreAllColumnLayouts(m_store, names, false);
    EXPECT_EQ(names, S({ "Narrow" })) << "a name listed twice goes twice";
    EXPECT_FALSE(m_store.GetStringArray(QStringLiteral("Displayes Columns Column-Layout-Wide 2 Disks")).isEmpty())
        << "the layout's own value stays";
}

TEST_F(DspColumnLayoutTest, DefaultLayoutFlagAndBuiltInKeys)
{
    bool flag = false;
    // False reads the flag and true writes it. The variable starts as false, so the true can come
    // only from the default.
    m_format.StoreDefaultLayoutFlag(m_store, flag, false);
    EXPECT_TRUE(flag) << "true when absent";
    flag = false;
    m_format.StoreDefaultLayoutFlag(m_store, flag, true);
    // The default passed is true, so only a stored false satisfies this.
    EXPECT_FALSE(m_store.GetBool(QStringLiteral("Displayes Columns Save-As-Default-Column-Layout 2 Disks"), true));

    m_format.SetDisplayType(1);
    m_format.SetDisplayName(QString());
    m_format.SaveColumnLayout(m_store);
    // The key is built from type 1, a blank and the empty name. Free, number 3, is hidden and so
    // not saved.
    EXPECT_EQ(m_store.GetIntArray(QStringLiteral("Displayes Columns 1 ")), (QList<qint32> { 0, 1, 2 }))
        << "a built-in display's key ends in a blank";
}

} // namespace dsp_column_layout_test
} // namespace tw::display
