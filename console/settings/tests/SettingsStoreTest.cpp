// The settings store against both back ends: the test program's private
// registry root and the real authorization server on loopback.

#include "console/settings/tests/LocalSettings.h"

#include "console/core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace tw::settings {
namespace settings_store_test {

// Parameter of the suite below. Each TEST_P body runs once per value, so its expectations must
// hold for the registry and the server alike unless it asks GetParam().
enum class Backend { Local, Central };

// The user's part of the path is in lower case, while tests set the user as "Alice" or "ALICE".
// Reading this key directly therefore also checks that the name is folded.
const std::string kUserKey = "Software\\Dervo\\Tarnwell\\Users 001\\alice\\QUENRA\\Settings";
// Stands in for the user's key until a registry user is set; the routing test shows values landing
// here.
const std::string kInitialKey = "Software\\Dervo\\Tarnwell\\Users 001\\Initial Logon\\QUENRA\\Settings";

class SettingsStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // The user has to be set for both back ends, since without one the values go to the
        // "Initial Logon" key.
        m_settings.state.SetRegistryUser(QStringLiteral("Alice"));
        if (GetParam() == Backend::Central) {
            // A fatal failure in SetUp() keeps the test body from running. Central storage is
            // switched on last, once the client is logged on, because a central write without a
            // connection is lost and merely logged.
            ASSERT_TRUE(m_settings.bed.StartServer());
            ASSERT_TRUE(m_settings.bed.LogOn(*m_settings.client, QStringLiteral("alice")));
            m_settings.state.SetCentralStorage(true);
        }
    }

    test::LocalSettings m_settings;
    // Refers into m_settings and so has to be declared after it: members are initialised in the
    // order of their declaration.
    CSettingsStore& m_store = m_settings.store;
};

// The lambda puts "Local" or "Central" into the test names in place of an index, so a failure
// shows which back end it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreTest, ::testing::Values(Backend::Local, Backend::Central),
    [](const auto& info) { return info.param == Backend::Local ? "Local" : "Central"; });

// The values are picked to expose mix-ups. The negative height and orientation check the sign,
// 0xFF needs the full byte, and the underline 0 stands between two ones so that a shifted field is
// noticed.
LOGFONT sampleFont()
{
    LOGFONT font;
    font.lfHeight = -13;
    font.lfWidth = 7;
    font.lfEscapement = 900;
    font.lfOrientation = -900;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 0;
    font.lfStrikeOut = 1;
    font.lfCharSet = 0xFF;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 5;
    font.lfPitchAndFamily = 0x31;
    font.lfFaceName = QStringLiteral("Courier New");
    return font;
}

TEST_P(SettingsStoreTest, EveryValueTypeRoundTripsAndMissingValuesGiveTheDefault)
{
    const LOGFONT font = sampleFont();
    const SettingsRect rect { .left = -10, .top = 20, .right = 300, .bottom = 400 };
    m_store.SetInt(QStringLiteral("Count"), -42);
    m_store.SetBool(QStringLiteral("Flag"), true);
    m_store.SetString(QStringLiteral("Colour"), QStringLiteral("grün"));
    m_store.SetRect(QStringLiteral("Window"), rect);
    m_store.SetPoint(QStringLiteral("Origin"), QPoint(-5, 6));
    // The empty text in the middle has to come back as an element; it must neither end the list
    // nor vanish from it.
    m_store.SetStringArray(QStringLiteral("Names"), { QStringLiteral("one"), QString(), QStringLiteral("drei") });
    m_store.SetStringArray(QStringLiteral("None"), {});
    m_store.SetUIntArray(QStringLiteral("Widths"), { 0, 1, 0xFFFFFFFFu });
    m_store.SetFont(QStringLiteral("Grid"), font);
    m_store.SetControlInt(101, 2003, 17);
    m_store.SetMenuValues(
        QStringLiteral("Tools"), QStringLiteral("Ping"), { QStringLiteral("HOST") }, { QStringLiteral("server1") });

    EXPECT_EQ(m_store.GetInt(QStringLiteral("Count"), 0), -42);
    EXPECT_TRUE(m_store.GetBool(QStringLiteral("Flag"), false));
    EXPECT_EQ(m_store.GetString(QStringLiteral("Colour"), QString()), QStringLiteral("grün"));
    EXPECT_EQ(m_store.GetRect(QStringLiteral("Window"), {}), rect);
    EXPECT_EQ(m_store.GetPoint(QStringLiteral("Origin"), {}), QPoint(-5, 6));
    EXPECT_EQ(m_store.GetStringArray(QStringLiteral("Names")),
        QStringList({ QStringLiteral("one"), QString(), QStringLiteral("drei") }));
    EXPECT_TRUE(m_store.GetStringArray(QStringLiteral("None")).isEmpty());
    EXPECT_EQ(m_store.GetUIntArray(QStringLiteral("Widths")), QList<std::uint32_t>({ 0, 1, 0xFFFFFFFFu }));
    // Signed and unsigned lists share their stored form. 0xFFFFFFFF written as unsigned reads back
    // as -1, the same 32 bits taken as signed.
    EXPECT_EQ(m_store.GetIntArray(QStringLiteral("Widths")), QList<qint32>({ 0, 1, -1 }));
    EXPECT_EQ(m_store.GetFont(QStringLiteral("Grid"), {}), font);
    std::int32_t control = 0;
    m_store.GetControlInt(101, 2003, control);
    EXPECT_EQ(control, 17);
    // A control's value is an ordinary integer under a composed name, here "Dialog 101 button
    // control 2003", so changing that wording would orphan values already stored.
    EXPECT_EQ(m_store.GetInt(QStringLiteral("Dialog 101 button control 2003"), 0), 17);
    QStringList codes;
    QStringList values;
    m_store.GetMenuValues(QStringLiteral("Tools"), QStringLiteral("Ping"), codes, values);
    EXPECT_EQ(codes, QStringList({ QStringLiteral("HOST") }));
    EXPECT_EQ(values, QStringList({ QStringLiteral("server1") }));

    const SettingsRect fallback { .left = 1, .top = 2, .right = 3, .bottom = 4 };
    EXPECT_EQ(m_store.GetInt(QStringLiteral("Missing"), 9), 9);
    EXPECT_TRUE(m_store.GetBool(QStringLiteral("Missing"), true));
    EXPECT_EQ(m_store.GetString(QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(m_store.GetRect(QStringLiteral("Missing"), fallback), fallback);
    EXPECT_EQ(m_store.GetPoint(QStringLiteral("Missing"), QPoint(3, 4)), QPoint(3, 4));
    // A missing list reads as empty, just like the stored empty list "None" above, so callers
    // cannot tell the two apart this way.
    EXPECT_TRUE(m_store.GetStringArray(QStringLiteral("Missing")).isEmpty());
    EXPECT_TRUE(m_store.GetUIntArray(QStringLiteral("Missing")).isEmpty());
    EXPECT_EQ(m_store.GetFont(QStringLiteral("Missing"), font), font);
    // The argument carries the default in and the result out. A missing control leaves it alone,
    // so 5 is still there after the call.
    control = 5;
    m_store.GetControlInt(1, 1, control);
    EXPECT_EQ(control, 5);
}

TEST_P(SettingsStoreTest, EdgeRowsOfEveryBackend)
{
    m_store.SetInt(QStringLiteral("Flag"), 2);
    // The default passed is true, so a false result can come only from the stored 2.
    EXPECT_FALSE(m_store.GetBool(QStringLiteral("Flag"), true)) << "only exactly 1 is true";

    const SettingsRect fallback { .left = 1, .top = 2, .right = 3, .bottom = 4 };
    // A rectangle is kept as an integer list named with " Rect" at the end. With three of its four
    // numbers present the whole fallback is returned, not 10, 20, 30 mixed with a default.
    m_store.SetUIntArray(QStringLiteral("Short Rect"), { 10, 20, 30 });
    EXPECT_EQ(m_store.GetRect(QStringLiteral("Short"), fallback), fallback);

    LOGFONT longName;
    // A LOGFONT face name has room for 32 characters including the terminator, so 31 of these 40
    // remain.
    longName.lfFaceName = QString(40, QLatin1Char('F'));
    m_store.SetFont(QStringLiteral("Long"), longName);
    EXPECT_EQ(m_store.GetFont(QStringLiteral("Long"), {}).lfFaceName, QString(31, QLatin1Char('F')));
    // Each font field is a value of its own, so one can be planted without the rest. 0x101 does
    // not fit into a byte and has to come back as 1.
    m_store.SetInt(QStringLiteral("Wide Italic"), 0x101);
    EXPECT_EQ(m_store.GetFont(QStringLiteral("Wide"), {}).lfItalic, 1);

    QStringList codes;
    QStringList values;
    // Codes and values belong together by index. Two codes with one value cannot be paired, and
    // the reader gets two empty lists instead of a partial match.
    m_store.SetParamsValues(
        QStringLiteral("Script"), { QStringLiteral("A"), QStringLiteral("B") }, { QStringLiteral("1") });
    m_store.GetParamsValues(QStringLiteral("Script"), codes, values);
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_TRUE(values.isEmpty());

    // Prefix, name and option are joined with underscores, and a backslash, the registry's key
    // separator, becomes an underscore too. An empty option still leaves its separator, as in
    // "Params_n_".
    EXPECT_EQ(CSettingsStore::BuildCodesKey(QStringLiteral("Menu"), QStringLiteral("a\\b"), QStringLiteral("o\\p")),
        QStringLiteral("Menu_a_b_o_p"));
    EXPECT_EQ(CSettingsStore::BuildCodesKey(QStringLiteral("Params"), QStringLiteral("n"), QString()),
        QStringLiteral("Params_n_"));
    m_store.SetMenuOptionValues(
        QStringLiteral("a\\b"), QStringLiteral("x"), { QStringLiteral("C") }, { QStringLiteral("v") });
    // Written as "a\b" and read as "a_b": both build the same key, so names that differ only in
    // this character share their values.
    m_store.GetMenuOptionValues(QStringLiteral("a_b"), QStringLiteral("x"), codes, values);
    EXPECT_EQ(codes, QStringList({ QStringLiteral("C") }));
    EXPECT_EQ(values, QStringList({ QStringLiteral("v") }));
    // codes still holds "C" from the call before, so finding it empty also shows that the getter
    // clears its output when nothing is stored.
    m_store.GetMenuValues(QStringLiteral("a_b"), QStringLiteral("x"), codes, values);
    EXPECT_TRUE(codes.isEmpty()) << "the menu values have a prefix of their own";

    // Names must pass through unchanged: colons, backslashes, blanks at either end and trailing
    // dots have no meaning of their own. The different numbers reveal two names that fall
    // together.
    const QStringList opaque = { QStringLiteral("a:b"), QStringLiteral("Menu::x"), QStringLiteral("a\\b"),
        QStringLiteral(" lead"), QStringLiteral("trail "), QStringLiteral("dots...") };
    for (qsizetype i = 0; i < opaque.size(); ++i)
        m_store.SetInt(opaque[i], static_cast<std::int32_t>(i + 100));
    for (qsizetype i = 0; i < opaque.size(); ++i)
        EXPECT_EQ(m_store.GetInt(opaque[i], 0), i + 100) << opaque[i].toStdString();
    // Had " lead" been trimmed on its way in, this name would now answer 103.
    EXPECT_EQ(m_store.GetInt(QStringLiteral("lead"), 0), 0);
}

TEST_P(SettingsStoreTest, ListsOfOneNameShareTheirCountOnlyOnTheServer)
{
    m_store.SetStringArray(QStringLiteral("Both"), { QStringLiteral("7"), QStringLiteral("8") });
    // The second write replaces the count on the server, so the two texts there now read as three.
    // Locally each kind of list is one value with its own suffix, and the texts stay as they were.
    m_store.SetUIntArray(QStringLiteral("Both"), { 1, 2, 3 });
    const QStringList strings = m_store.GetStringArray(QStringLiteral("Both"));
    if (GetParam() == Backend::Central)
        EXPECT_EQ(strings.size(), 3) << "one count, one set of element names";
    else
        EXPECT_EQ(strings, QStringList({ QStringLiteral("7"), QStringLiteral("8") }));
    // The list written last reads back complete on either back end.
    EXPECT_EQ(m_store.GetUIntArray(QStringLiteral("Both")), QList<std::uint32_t>({ 1, 2, 3 }));
}

class LocalSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.state.SetRegistryUser(QStringLiteral("alice"));
        // The key is created up front because some tests put raw values into it before the store
        // has written anything.
        ASSERT_TRUE(m_registry.createKey(kUserKey));
    }

    test::LocalSettings m_settings;
    CSettingsStore& m_store = m_settings.store;
    // The registry the store itself writes to, used to look at stored forms and to plant values
    // the store would not produce.
    const registry::Registry& m_registry = m_settings.state.UserRegistry();
};

TEST_F(LocalSettingsStoreTest, StoredFormsAndRawValuesOfTheLists)
{
    m_store.SetStringArray(QStringLiteral("Empty"), {});
    const auto empty = m_registry.value(kUserKey, "Empty StringArray");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->type, registry::ValueType::MultiString);
    // An empty list is stored as a lone NUL, so the value exists although it holds no text.
    EXPECT_EQ(empty->data, std::string(1, '\0'));
    m_store.SetUIntArray(QStringLiteral("Words"), { 1, 0x01020304 });
    // Four bytes per number, lowest byte first: 0x01020304 becomes 4, 3, 2, 1. The length 8 is
    // spelled out because the bytes contain NULs.
    EXPECT_EQ(*m_registry.getBinary(kUserKey, "Words IntegerArray"), std::string("\1\0\0\0\4\3\2\1", 8));
    // top and right are given out of numeric order to show the stored sequence. Reading 1, 2, 3, 4
    // back means left, right, top, bottom; another order would misread rectangles already stored.
    m_store.SetRect(QStringLiteral("Win"), { .left = 1, .top = 3, .right = 2, .bottom = 4 });
    EXPECT_EQ(m_registry.getBinary(kUserKey, "Win Rect IntegerArray")->size(), 16u);
    EXPECT_EQ(m_store.GetUIntArray(QStringLiteral("Win Rect")), QList<std::uint32_t>({ 1, 2, 3, 4 }));

    struct Row {
        const char* name;
        registry::ValueType type;
        std::string data;
        qsizetype strings;
        QList<std::uint32_t> words;
    };
    using registry::ValueType;
    // Each row is planted under both list suffixes and read both ways. Ten bytes give two whole
    // numbers and the last two bytes are dropped; three bytes give none. A value of the wrong type
    // reads as an empty list, not as an error.
    const std::vector<Row> rows = {
        { "Zero", ValueType::MultiString, "", 0, {} },
        { "Nul", ValueType::MultiString, std::string(1, '\0'), 0, {} },
        { "Two", ValueType::MultiString, std::string("a\0b\0\0", 5), 2, {} },
        { "Bytes10", ValueType::Binary, std::string("\1\0\0\0\2\0\0\0\3\0", 10), 0, { 1, 2 } },
        { "Bytes3", ValueType::Binary, "abc", 0, {} },
        { "Text", ValueType::String, "a b", 0, {} },
        { "Number", ValueType::Dword, std::string("\1\0\0\0", 4), 0, {} },
    };
    for (const Row& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        ASSERT_TRUE(m_registry.setValue(kUserKey, { std::string(row.name) + " StringArray", row.type, row.data }));
        ASSERT_TRUE(m_registry.setValue(kUserKey, { std::string(row.name) + " IntegerArray", row.type, row.data }));
        EXPECT_EQ(m_store.GetStringArray(name).size(), row.strings) << row.name;
        EXPECT_EQ(m_store.GetUIntArray(name), row.words) << row.name;
    }
    ASSERT_TRUE(m_registry.setString(kUserKey, "Typed", "12"));
    EXPECT_EQ(m_store.GetInt(QStringLiteral("Typed"), 5), 5) << "a text is not an integer";
}

TEST_F(LocalSettingsStoreTest, ResetLocalDeletesOnlyTheUsersSettingsValues)
{
    // A key beside the settings and one below them each hold a value, to catch a reset that
    // reaches too far in either direction.
    const std::string other = "Software\\Dervo\\Tarnwell\\Users 001\\alice\\QUENRA\\Other";
    ASSERT_TRUE(m_registry.createKey(kUserKey + "\\Sub"));
    ASSERT_TRUE(m_registry.setDword(kUserKey + "\\Sub", "kept", 1));
    ASSERT_TRUE(m_registry.createKey(other));
    ASSERT_TRUE(m_registry.setDword(other, "kept", 1));
    // The sizes range from one integer to 5000 characters and 600 numbers, so that large values
    // are deleted as surely as small ones.
    m_store.SetString(QStringLiteral("Long"), QString(5000, QLatin1Char('x')));
    m_store.SetUIntArray(QStringLiteral("Big"), QList<std::uint32_t>(600, 7));
    m_store.SetInt(QStringLiteral("Small"), 1);

    m_store.ResetLocal();
    // The values go but the key stays: a list of values must still be available here, and it must
    // be empty.
    EXPECT_TRUE(m_registry.values(kUserKey)->empty());
    EXPECT_EQ(*m_registry.getDword(kUserKey + "\\Sub", "kept"), 1u);
    EXPECT_EQ(*m_registry.getDword(other, "kept"), 1u);
    m_store.ResetLocal(); // an empty key stays empty
    EXPECT_TRUE(m_registry.values(kUserKey)->empty());
}

TEST(SettingsStoreRoutingTest, TheCentralFlagAndTheLocalOnlyFlagChooseTheBackend)
{
    test::LocalSettings settings;
    ASSERT_TRUE(settings.bed.StartServer());
    const auto& client = settings.client;
    ASSERT_TRUE(settings.bed.LogOn(*client, QStringLiteral("alice")));
    ApplicationState& state = settings.state;
    CSettingsStore& global = settings.store;
    const registry::Registry& registry = state.UserRegistry();

    // Before logon every value is local, in the "Initial Logon" key, even
    // while the global handle is central.
    global.SetCentral(true);
    global.SetInt(QStringLiteral("Where"), 1);
    EXPECT_EQ(*registry.getDword(kInitialKey, "Where"), 1u);
    // The client is already logged on, so a write sent to the server would show here. 0 is the
    // default handed in.
    EXPECT_EQ(client->RegGetInt(QStringLiteral("Where"), 0), 0u);

    // From here on the number tells the place: 1 lies in the "Initial Logon" key, 2 goes to the
    // server and 3 to the user's own key.
    state.SetRegistryUser(QStringLiteral("ALICE"));
    state.SetCentralStorage(true);
    global.SetInt(QStringLiteral("Where"), 2);
    EXPECT_EQ(client->RegGetInt(QStringLiteral("Where"), 0), 2u);
    // A central write must leave nothing behind locally, not even an empty key for the user.
    EXPECT_FALSE(registry.keyExists(kUserKey));

    // A separate handle on the local values, for settings that stay on this machine even while the
    // global handle goes to the server.
    CSettingsStore local = global.LocalHandle();
    EXPECT_TRUE(local.IsLocalOnly());
    local.SetInt(QStringLiteral("Where"), 3);
    EXPECT_EQ(*registry.getDword(kUserKey, "Where"), 3u);
    global.SetLocalOnly(true);
    EXPECT_EQ(global.GetInt(QStringLiteral("Where"), 0), 3);
    // Asking for central storage also lifts the local-only flag, so the same handle reads the
    // server's 2 again.
    global.SetCentral(true);
    EXPECT_FALSE(global.IsLocalOnly());
    EXPECT_EQ(global.GetInt(QStringLiteral("Where"), 0), 2);
    // Setting a user neither moves nor overwrites what was stored before logon.
    EXPECT_EQ(*registry.getDword(kInitialKey, "Where"), 1u);
}

// Every ".key" file under `root` that holds a value named `valueName`.
std::vector<std::filesystem::path> keyFilesHolding(const std::string& root, const std::string& valueName)
{
    std::vector<std::filesystem::path> found;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        // The whole file name is compared, not an extension, since each such file is called just
        // ".key".
        if (item.path().filename() != ".key")
            continue;
        std::ifstream file(item.path());
        const std::string text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        // The blanks on both sides make this match a whole name, so a longer name that merely
        // contains it is not found.
        if (text.find(" " + valueName + " ") != std::string::npos)
            found.push_back(item.path());
    }
    return found;
}

TEST(SettingsStoreFailureTest, AFailedLocalWriteLogsOneErrorAndLaterWritesGoOn)
{
    test::LocalSettings settings;
    tw::test::LogCapture log;
    settings.state.SetRegistryUser(QStringLiteral("Alice"));
    settings.store.SetInt(QStringLiteral("Before"), 1);
    // The file has to be located now, while it can still be read; below it gives way to a folder.
    const auto keyFiles = keyFilesHolding(settings.registry.userRoot(), "Before");
    ASSERT_EQ(keyFiles.size(), 1u);
    EXPECT_TRUE(log.WithTitle(QString::fromLatin1(CSettingsStore::kWriteFailedTitle)).empty());

    // A folder where the key's file belongs: the file can no longer be replaced.
    std::filesystem::remove(keyFiles[0]);
    std::filesystem::create_directory(keyFiles[0]);
    // The failed write does not throw. It shows up only as a log entry, whose first line begins
    // with the name of the lost value.
    settings.store.SetInt(QStringLiteral("Lost"), 2);
    const auto entries = log.WithTitle(QString::fromLatin1(CSettingsStore::kWriteFailedTitle));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0]->GetLines().at(0).startsWith(QStringLiteral("\"Lost\" - ")))
        << entries[0]->GetLines().at(0).toStdString();

    settings.store.SetString(QStringLiteral("Text"), QStringLiteral("x"));
    // The folder is still in the way, so this write fails too and gets an entry of its own; an
    // earlier failure does not silence later ones.
    EXPECT_EQ(log.WithTitle(QString::fromLatin1(CSettingsStore::kWriteFailedTitle)).size(), 2u);
}

TEST(SettingsStoreFailureTest, AnIntegerATextOrAListTheServerDidNotTakeLogsOneError)
{
    const struct {
        const char* name;
        std::function<void(CSettingsStore&)> write;
    } cases[] = {
        { "Count", [](CSettingsStore& store) { store.SetInt(QStringLiteral("Count"), 7); } },
        { "Colour", [](CSettingsStore& store) { store.SetString(QStringLiteral("Colour"), QStringLiteral("red")); } },
        // A list writes its size and every element, yet logs one entry.
        { "Columns",
            [](CSettingsStore& store) {
                store.SetStringArray(QStringLiteral("Columns"), { QStringLiteral("Name"), QStringLiteral("Size") });
            } },
        { "Widths",
            [](CSettingsStore& store) {
                store.SetUIntArray(QStringLiteral("Widths"), { 80, 120 });
            } },
    };
    // Settings and log are new for each case, so the single entry expected cannot stem from the
    // case before.
    for (const auto& c : cases) {
        // Central storage without a connection: every request fails.
        test::LocalSettings settings;
        tw::test::LogCapture log;
        settings.state.SetRegistryUser(QStringLiteral("Alice"));
        settings.state.SetCentralStorage(true);
        c.write(settings.store);
        const auto entries = log.WithTitle(QString::fromLatin1(CSettingsStore::kWriteFailedTitle));
        ASSERT_EQ(entries.size(), 1u) << c.name;
        // The message carries the name the caller used. For a list that is "Columns" and not the
        // name of its size or of one element.
        EXPECT_EQ(entries[0]->GetLines().at(0),
            QStringLiteral("\"%1\" was not stored on the authorization server.").arg(QLatin1String(c.name)));
    }
}

TEST(SettingsStoreCentralListTest, AListReadsNoFurtherThanTheElementsTheServerHolds)
{
    // A count the server holds stays readable however large it is: the
    // elements end at the first one missing, and the cut is logged.
    for (const std::uint32_t count : { 1000u, 0xFFFFFFFFu }) {
        test::LocalSettings settings;
        ASSERT_TRUE(settings.bed.StartServer());
        ASSERT_TRUE(settings.bed.LogOn(*settings.client, QStringLiteral("alice")));
        settings.state.SetRegistryUser(QStringLiteral("Alice"));
        settings.state.SetCentralStorage(true);
        CSettingsStore& store = settings.store;
        // The empty text and "0", like the 0 among the widths, are real elements that look like
        // defaults. Taking them for missing would end the list too early.
        const QStringList names = { QStringLiteral("Name"), QString(), QStringLiteral("0") };
        store.SetStringArray(QStringLiteral("Columns"), names);
        store.SetUIntArray(QStringLiteral("Widths"), { 80, 0, 1 });
        tw::test::LogCapture log;
        // Only the count is overwritten, straight through the client, while the three elements
        // stay. The count lives under the list's name followed by " size".
        ASSERT_TRUE(settings.client->RegSetInt(QStringLiteral("Columns size"), count));
        ASSERT_TRUE(settings.client->RegSetInt(QStringLiteral("Widths size"), count));

        EXPECT_EQ(store.GetStringArray(QStringLiteral("Columns")), names) << count;
        EXPECT_EQ(store.GetUIntArray(QStringLiteral("Widths")), QList<std::uint32_t>({ 80, 0, 1 })) << count;
        const auto entries = log.WithTitle(QString::fromLatin1(CSettingsStore::kListCutTitle));
        // One entry for each list read, in reading order, however many elements the count promised
        // beyond the three.
        ASSERT_EQ(entries.size(), 2u) << count;
        EXPECT_EQ(entries[0]->GetLines().at(0),
            QStringLiteral("\"Columns\" counts %1 elements, but the authorization server holds 3.").arg(count));
    }
}

} // namespace settings_store_test
} // namespace tw::settings
