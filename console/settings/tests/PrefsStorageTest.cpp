// Loading, saving, exporting and importing the program settings against
// both back ends of the settings store (the private registry root before
// logon, the real authorization server on loopback after it) and the
// account's "Settings.txt" on that server.

#include "console/settings/tests/PrefsBed.h"

#include "console/access/UserAccounts.h"
#include "console/core/tests/LogCapture.h"
#include "console/messages/MessageMap.h"

#include "common/net/WireFormat.h"

#include <QFile>
#include <QSignalSpy>
#include <QStringEncoder>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace tw::settings {
namespace prefs_storage_test {

// Drives PrefsStorage through its whole cycle: values set in a CPrefs go out by Save or Export and
// come back by Load or Import, usually into a second, fresh CPrefs so that nothing left in memory
// can hide a lost value. PrefsStorageTest runs its cases once per back end, while CentralPrefsTest
// covers what needs the server. The stored result is also read past PrefsStorage, through a plain
// store handle, another client or the files themselves. The server has to be logged on to before
// central storage is used, which the bed's LogOn does in that order.
enum class Backend { Local, Central };

const QString kUser = QStringLiteral("alice");

// A value for every integer row that differs from its built-in value and
// from the other rows' values, with the full 32-bit range in use.
std::uint32_t sampleValue(int row)
{
    // Row 0 gives 0x80000001 and row 110 gives 0xEEEEEE6F, so the sum does not overflow and the
    // top bit is set throughout. A value that was cut or clamped as a signed number on its way
    // would therefore show.
    return row == kSelectionWindowPanes ? 0xFFFEFFFFu : 0x80000001u + std::uint32_t(row) * 0x01010101u;
}

// Gives each row a value by its type and changes the grid font as well. The ü makes texts depend
// on their encoding. "Startup Local" becomes non-zero here, so a test that needs the store to stay
// on the server has to set it back to 0 before saving.
void setEveryValue(CPrefs& prefs)
{
    for (int i = 0; i < kPrefCount; ++i) {
        const auto id = PrefId(i);
        if (PrefRowOf(id).type == PrefType::Text)
            prefs.SetText(id, QStringLiteral("text %1 \u00fc").arg(i));
        else
            prefs.SetValue(id, sampleValue(i));
    }
    LOGFONT font = CPrefs::DefaultGridFont();
    font.lfFaceName = QStringLiteral("Courier New");
    font.lfWeight = 700;
    prefs.SetGridFont(font);
}

// Every value of `actual` equals that of `expected`, but "Comms Encryption",
// which is always 3 afterwards.
void expectSameValues(const CPrefs& actual, const CPrefs& expected)
{
    // The grid font is not a row of the table, so it is not compared here; callers check it
    // themselves, as they expect different fonts after a load and after an import.
    for (int i = 0; i < kPrefCount; ++i) {
        const auto id = PrefId(i);
        const std::string label = PrefsStorage::FileLabel(id).toStdString();
        if (id == kCommsEncryption)
            EXPECT_EQ(actual.GetValue(id), CPrefs::kForcedEncryption);
        else if (PrefRowOf(id).type == PrefType::Text)
            EXPECT_EQ(actual.GetText(id), expected.GetText(id)) << label;
        else
            EXPECT_EQ(actual.GetValue(id), expected.GetValue(id)) << label;
    }
}

// True when some file below the folder holds the bytes.
bool anyFileHolds(const std::filesystem::path& folder, const QByteArray& bytes)
{
    // With the error code, a folder that cannot be opened gives an empty walk and the answer false
    // instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (content.find(bytes.toStdString()) != std::string::npos)
            return true;
    }
    return false;
}

// Runs each case before a logon, with values in the private registry, and after one, with values
// on the server. The local run still has to name the registry user, which LogOn does for the
// central run.
class PrefsStorageTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Central)
            ASSERT_TRUE(m_bed.LogOn(kUser));
        else
            m_bed.state.SetRegistryUser(kUser);
    }

    // A handle of the back end under test, whatever "Startup Local" says.
    CSettingsStore backend() { return CSettingsStore(m_bed.state, *m_bed.client, false); }

    // Declared before the two references below, because members are initialised in the order of
    // their declaration and both refer into the bed.
    test::PrefsBed m_bed;
    CPrefs& m_prefs = m_bed.prefs;
    PrefsStorage& m_storage = m_bed.storage;
};

// The generator ends the test names in "Local" or "Central" instead of an index, so a failure
// names its back end.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsStorageTest, ::testing::Values(Backend::Local, Backend::Central),
    [](const auto& info) { return info.param == Backend::Local ? "Local" : "Central"; });

// Every value is changed first, so the load has to put the built-in ones back; a load that skipped
// values missing from the store would leave the samples behind.
TEST_P(PrefsStorageTest, AFreshUserGetsEveryBuiltInValueAndALocalStore)
{
    setEveryValue(m_prefs);
    m_storage.Load();
    expectSameValues(m_prefs, CPrefs());
    EXPECT_EQ(m_prefs.GetGridFont(), CPrefs::DefaultGridFont());
    EXPECT_TRUE(m_bed.store.IsLocalOnly()) << "\"Startup Local\" 1";
}

TEST_P(PrefsStorageTest, SaveAndLoadRoundTripEveryValue)
{
    setEveryValue(m_prefs);
    m_prefs.SetValue(kCommsEncryption, 0);
    // A non-zero value would turn the store local during the save, and the check on IsLocalOnly
    // below expects the opposite.
    m_prefs.SetValue(kStartupLocal, 0);
    m_storage.Save();
    EXPECT_EQ(m_prefs.GetValue(kCommsEncryption), 3u);
    EXPECT_FALSE(m_bed.store.IsLocalOnly()) << "\"Startup Local\" 0";
    // The save writes the 0 that was set and raises the value to 3 only in memory. The fallback 9
    // tells a stored 0 from a value that was not written.
    EXPECT_EQ(backend().GetInt(QStringLiteral("Preferences Comms Encryption"), 9), 0);
    // The store hands out signed integers, so the value is cast back before it is compared with
    // its unsigned form.
    EXPECT_EQ(std::uint32_t(backend().GetInt(QStringLiteral("Preferences Selection Window Panes"), 0)), 0xFFFEFFFFu);

    CPrefs loaded;
    PrefsStorage storage(loaded, m_bed.store, *m_bed.client, m_bed.session, m_bed.definitions, m_bed.ProgramFolder());
    storage.Load();
    expectSameValues(loaded, m_prefs);
    EXPECT_EQ(loaded.GetGridFont(), m_prefs.GetGridFont());
}

TEST_P(PrefsStorageTest, TheSmtpPasswordIsStoredSealedAndAnOldPlainValueStillReads)
{
    const QString password = QStringLiteral("Pa55-w0rd!Sm7p");
    m_prefs.SetText(kAlarmsSmtpPassword, password);
    m_storage.Save();
    const QString stored = backend().GetString(QStringLiteral("Preferences Alarms SMTP Password"), QString());
    EXPECT_TRUE(SealedSecret::IsSealed(stored)) << stored.toStdString();
    // Both trees are searched whichever back end is in use, so a plain copy left in the other
    // place would be found too.
    EXPECT_FALSE(anyFileHolds(m_bed.registry.userRoot(), password.toUtf8()));
    EXPECT_FALSE(anyFileHolds(m_bed.bed.Server().Folder().path(), password.toUtf8()));

    CPrefs loaded;
    PrefsStorage storage(loaded, m_bed.store, *m_bed.client, m_bed.session, m_bed.definitions, m_bed.ProgramFolder());
    storage.Load();
    EXPECT_EQ(loaded.GetSmtpPassword(), password);

    // A stored text without the seal is taken as the password itself, so values written in plain
    // form stay readable.
    backend().SetString(QStringLiteral("Preferences Alarms SMTP Password"), QStringLiteral("plain old"));
    storage.Load();
    EXPECT_EQ(loaded.GetSmtpPassword(), QStringLiteral("plain old"));
}

// The stored number holds two flags: 1 for scripts and 2 for output. The rows build on each other,
// so their order matters: scripts on gives 1, output on adds 2 to make 3, scripts off leaves 2,
// output off leaves 0. Save is not called here; each command has to store its result itself.
TEST_P(PrefsStorageTest, TraceCommandsSaveAtOnce)
{
    const struct {
        bool scripts;
        bool on;
        std::int32_t stored;
    } rows[] = { { true, true, 1 }, { false, true, 3 }, { true, false, 2 }, { false, false, 0 } };
    for (const auto& row : rows) {
        if (row.scripts)
            m_storage.SetTraceScripts(row.on);
        else
            m_storage.SetTraceOutput(row.on);
        EXPECT_EQ(backend().GetInt(QStringLiteral("Preferences Logfile Show"), -1), row.stored);
    }
}

TEST_P(PrefsStorageTest, TheTiledPictureBecomesTheDefaultOnceItExists)
{
    m_storage.Load();
    EXPECT_TRUE(m_prefs.GetText(kBackgroundBitmap).isEmpty());
    EXPECT_EQ(m_prefs.GetValue(kBackgroundDisplay), 4u);
    EXPECT_EQ(m_prefs.GetValue(kBackgroundCycle), 0u);

    const QString picture = m_bed.ProgramFolder() + QStringLiteral("/Backgrounds/TiledBackground01.bmp");
    std::filesystem::create_directories(m_bed.programFolder.path() / "Backgrounds");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two bytes are enough, as the default depends on the file being there and not on a complete
    // picture in it.
    file.write("BM");
    file.close();
    m_storage.Load();
    EXPECT_EQ(m_prefs.GetText(kBackgroundBitmap), picture);
    EXPECT_EQ(m_prefs.GetValue(kBackgroundDisplay), 4u);
    EXPECT_EQ(m_prefs.GetValue(kBackgroundInterval), 300u);
    EXPECT_EQ(m_prefs.GetValue(kBackgroundCycle), 1u);
    EXPECT_EQ(m_prefs.GetValue(kBackgroundRandom), 1u);
    EXPECT_EQ(m_prefs.GetValue(kBackgroundSuper), 0u);

    // A stored path wins over the built-in picture. In the central run the loads above have
    // already turned m_bed.store local, so this writes through a handle of its own, and the next
    // load must still read the server.
    backend().SetString(QStringLiteral("Preferences Background Bitmap"), QStringLiteral("/own.bmp"));
    m_storage.Load();
    EXPECT_EQ(m_prefs.GetText(kBackgroundBitmap), QStringLiteral("/own.bmp"));
}

// A second console of the same user: a client, settings handle and
// preferences of its own over the same registry and server.
struct SecondConsole {
    // The client is built on this console's own prefs, not on the bed's. Only the central case
    // logs on; the local one needs no more than the registry user's name.
    SecondConsole(test::PrefsBed& bed, Backend backend)
        : client(bed.bed.CommsHost(), bed.bed.ConsoleKeys(), prefs)
    {
        state.SetRegistryUser(kUser);
        if (backend == Backend::Central) {
            loggedOn = bed.bed.LogOn(client, kUser);
            state.SetCentralStorage(true);
        }
    }

    // Stays true in a local run, where there is no logon that could fail.
    bool loggedOn = true;
    // The order of these members matters: the client takes prefs, the store takes state and
    // client, and the session and storage take what is declared above them.
    CPrefs prefs;
    connections::CAuthSvrClient client;
    ApplicationState state;
    CSettingsStore store { state, client };
    definitions::AuthSvrFileTransport transport { client };
    definitions::CDefinitionServices definitions { systemClock(), prefs, &transport };
    tw::test::RecordedBoxes boxes;
    access::CSessionAccount session { definitions, client, boxes };
    testsupport::TempFolder programFolder { "tw-prefs-second" };
    PrefsStorage storage { prefs, store, client, session, definitions,
        QString::fromStdString(programFolder.path().string()) };
};

// Two consoles of one user run side by side: the one that saves last (at its
// close) writes the values it changed, never its stale copies of the values
// the other console changed and saved meanwhile.
TEST_P(PrefsStorageTest, ASaveKeepsTheValuesAnotherConsoleOfTheUserSavedMeanwhile)
{
    // Both consoles load before either saves, so they start from the same values and each save can
    // tell its own changes from what it merely loaded.
    m_storage.Load();
    SecondConsole other(m_bed, GetParam());
    ASSERT_TRUE(other.loggedOn);
    other.storage.Load();

    LOGFONT font = CPrefs::DefaultGridFont();
    font.lfFaceName = QStringLiteral("Courier New");
    other.prefs.SetText(kTextEditor, QStringLiteral("/usr/bin/vim"));
    other.prefs.SetValue(kMarqueeInterval, 17);
    other.prefs.SetValue(kClockLed, 0);
    other.prefs.SetGridFont(font);
    other.storage.Save();

    // This console still holds the marquee interval it loaded, 10, and must not write it over the
    // 17 saved above. The clock value was changed on both sides, 0 there and 2 here, so the later
    // save decides and 2 remains.
    m_prefs.SetThemeMain(5);
    m_prefs.SetValue(kClockLed, 2);
    m_storage.Save();

    CPrefs loaded;
    PrefsStorage storage(loaded, m_bed.store, *m_bed.client, m_bed.session, m_bed.definitions, m_bed.ProgramFolder());
    storage.Load();
    EXPECT_EQ(loaded.GetTextEditor(), QStringLiteral("/usr/bin/vim"));
    EXPECT_EQ(loaded.GetMarqueeInterval(), 17u);
    EXPECT_EQ(loaded.GetGridFont(), font);
    EXPECT_EQ(loaded.GetThemeMain(), 5u) << "the later console's own change";
    EXPECT_EQ(loaded.GetValue(kClockLed), 2u) << "a value both changed: the later save's";
}

// Values read from the local key before the logon say nothing of what the
// server holds: the first save there writes every value.
TEST(PrefsStoragePlaceTest, ASaveToAnotherPlaceThanTheLoadWritesEveryValue)
{
    test::PrefsBed bed;
    bed.state.SetRegistryUser(kUser);
    // Nothing is edited between this load and the save, so a save that compared values with this
    // load alone would write nothing to the server.
    bed.storage.Load();
    ASSERT_TRUE(bed.LogOn(kUser));
    bed.storage.Save();
    const CSettingsStore server(bed.state, *bed.client, false);
    // The fallbacks -1 and "none" differ from the built-in 10 and the empty text, so they would
    // show a value that was not written, even an empty one.
    EXPECT_EQ(server.GetInt(QStringLiteral("Preferences Marquee Interval"), -1), 10);
    EXPECT_EQ(server.GetString(QStringLiteral("Preferences Text Editor"), QStringLiteral("none")), QString());
}

// A receiver of the messages the settings send to the main window.
class MainWindow : public QObject {
public:
    MainWindow()
    {
        m_messages.On(shell::RegisteredMessage::Compress, &MainWindow::OnCompress);
        m_messages.On(shell::RegisteredMessage::Secure, &MainWindow::OnSecure);
    }
    // Messages reach the window as Qt events. Dispatch returns true for one that has a handler,
    // and the rest go on to QObject.
    bool event(QEvent* e) override { return m_messages.Dispatch(e) || QObject::event(e); }
    void OnCompress(qint64, qint64 lParam) { received << QStringLiteral("Compress %1").arg(lParam); }
    void OnSecure(qint64, qint64 lParam) { received << QStringLiteral("Secure %1").arg(lParam); }

    QStringList received;

private:
    shell::MessageMap m_messages { this };
};

TEST_P(PrefsStorageTest, TheMainWindowHearsOfCompressionAndEncryption)
{
    m_storage.Save(); // no main window yet
    auto window = std::make_unique<MainWindow>();
    m_storage.SetMainWindow(window.get());
    m_prefs.SetValue(kCommsCompression, 0);
    m_storage.Save();
    // Compression is reported before encryption, and both have arrived by the time Save returns.
    // The second message carries 1, not the forced mode 3.
    EXPECT_EQ(window->received, QStringList({ QStringLiteral("Compress 0"), QStringLiteral("Secure 1") }));
    // The storage is not told that the window is destroyed, so it has to notice by itself before
    // the load would report to it.
    window.reset();
    m_storage.Load(); // the window has gone
}

// --- with the server: the defaults file, mirror accounts, the change signal --

class CentralPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bed.LogOn(kUser)); }

    // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. After a failed read the caller goes on with the lines it was
    // given.
    QStringList ReadSettingsFile()
    {
        QStringList lines;
        QString error;
        EXPECT_TRUE(m_bed.client->ReadFileLines(false, QStringLiteral("Settings.txt"), lines, error))
            << error.toStdString();
        return lines;
    }
    // A failed ASSERT leaves this helper but not the calling test, which then runs on and fails in
    // its own checks.
    void WriteSettingsFile(const QStringList& lines)
    {
        QString error;
        ASSERT_TRUE(m_bed.client->WriteFile(false, QStringLiteral("Settings.txt"), lines, error))
            << error.toStdString();
    }

    test::PrefsBed m_bed;
    CPrefs& m_prefs = m_bed.prefs;
    PrefsStorage& m_storage = m_bed.storage;
};

TEST_F(CentralPrefsTest, ExportThenImportReproducesEveryValueButNotTheFont)
{
    setEveryValue(m_prefs);
    m_storage.Export();
    const QStringList lines = ReadSettingsFile();
    // Five heading lines come before the 111 rows, 116 lines in all, so lines[5] is the first row
    // of the table.
    ASSERT_EQ(lines.size(), 5 + kPrefCount);
    EXPECT_EQ(lines.mid(0, 5),
        QStringList({ QStringLiteral("########################"), QStringLiteral("#"), QStringLiteral("#   Settings"),
            QStringLiteral("#"), QStringLiteral("#") }));
    EXPECT_EQ(lines[5], QStringLiteral("Agents Keep Groups ... %1").arg(sampleValue(0)));
    // 0xFFFEFFFF written unsigned; as a signed number it would be negative.
    EXPECT_TRUE(lines.contains(QStringLiteral("Selection Window Panes ... 4294901759")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Perl Flags ... text %1 \u00fc").arg(int(kPerlFlags))));

    CPrefs imported;
    PrefsStorage storage(imported, m_bed.store, *m_bed.client, m_bed.session, m_bed.definitions, m_bed.ProgramFolder());
    storage.Import();
    expectSameValues(imported, m_prefs);
    // The file has no line for the font, so the new object keeps its default although the
    // exporting one had Courier New.
    EXPECT_EQ(imported.GetGridFont(), CPrefs::DefaultGridFont());
}

TEST_F(CentralPrefsTest, ADefaultsFileSavedAsUtf16WithItsMarkImportsEveryValue)
{
    setEveryValue(m_prefs);
    // The character beyond the 16-bit range takes two units in UTF-16, so decoding has to join
    // such pairs in both byte orders.
    m_prefs.SetText(kTextEditor, QStringLiteral("editor \u00fc \U0001F600"));
    m_storage.Export();
    std::filesystem::path file;
    // The file is looked up by name because the test does not depend on where in its folder the
    // server keeps an account's files.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_bed.bed.Server().Folder().path()))
        if (entry.path().filename() == "Settings.txt")
            file = entry.path();
    ASSERT_FALSE(file.empty());
    const QString text = QString::fromUtf8(QByteArray::fromStdString([&] {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }()));

    // As a Windows editor saves it: a byte-order mark, then the lines in
    // either byte order.
    for (const QStringConverter::Encoding encoding : { QStringConverter::Utf16LE, QStringConverter::Utf16BE }) {
        QStringEncoder encode(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encode(text);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the import asks the server for the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.constData(), bytes.size());

        CPrefs imported;
        PrefsStorage storage(
            imported, m_bed.store, *m_bed.client, m_bed.session, m_bed.definitions, m_bed.ProgramFolder());
        storage.Import();
        expectSameValues(imported, m_prefs);
        EXPECT_EQ(ReadSettingsFile().size(), 5 + kPrefCount);
    }
}

TEST_F(CentralPrefsTest, AnExportedTextKeepsItsFirstLineAndForgesNoOtherSetting)
{
    // A value pasted into the server's field with the lines it was copied with.
    m_prefs.SetText(kAlarmsSmtpAddress, QStringLiteral("smtp.example\r\nText Editor ... /tmp/other-editor"));
    // The address row comes before the text editor row, and an import takes the first line of a
    // label. If the pasted second line reached the file, it would stand ahead of this value and
    // replace it.
    m_prefs.SetText(kTextEditor, QStringLiteral("gedit"));
    m_storage.Export();
    EXPECT_EQ(ReadSettingsFile().size(), 5 + kPrefCount);

    CPrefs imported;
    PrefsStorage storage(imported, m_bed.store, *m_bed.client, m_bed.session, m_bed.definitions, m_bed.ProgramFolder());
    storage.Import();
    EXPECT_EQ(imported.GetSmtpServer(), QStringLiteral("smtp.example"));
    EXPECT_EQ(imported.GetTextEditor(), QStringLiteral("gedit"));
}

TEST_F(CentralPrefsTest, ImportReadsTheFirstLineOfEachLabelAndWrapsIntegers)
{
    m_prefs.SetValue(kClockPosition, 7);
    m_storage.Import(); // no file yet: nothing changes
    EXPECT_EQ(m_prefs.GetValue(kClockPosition), 7u);

    // Integers are read up to the first character that does not fit and wrap at 32 bits: "12abc"
    // gives 12, "x" gives 0, -1 gives 0xFFFFFFFF and 4294967297, which is 2^32 + 1, gives 1. Of
    // the two clock lines the first counts, and the unknown key is passed over.
    WriteSettingsFile(
        { QStringLiteral("# a comment"), QStringLiteral("Clock Position ... 5"), QStringLiteral("Clock Position ... 6"),
            QStringLiteral("Marquee Interval ...   -1"), QStringLiteral("Logfile Max Entries ... 12abc"),
            QStringLiteral("Clock Display ... +2"), QStringLiteral("Config Has Lines ... 4294967297"),
            QStringLiteral("Logfile Prefix ... x"), QStringLiteral("Perl Flags ...  -w -T "),
            QStringLiteral("Unknown Key ... 7"), QStringLiteral("ODBC Archive ... ") });
    // The file has no line for this value, so the import must leave the 1 alone.
    m_prefs.SetValue(kSingleExpand, 1);
    m_storage.Import();
    const struct {
        PrefId id;
        std::uint32_t value;
    } rows[] = { { kClockPosition, 5 }, { kMarqueeInterval, 0xFFFFFFFFu }, { kLogfileMaxEntries, 12 },
        { kClockDisplay, 2 }, { kConfigHasLines, 1 }, { kLogfilePrefix, 0 }, { kSingleExpand, 1 } };
    for (const auto& row : rows)
        EXPECT_EQ(m_prefs.GetValue(row.id), row.value) << PrefsStorage::FileLabel(row.id).toStdString();
    // One space after the dots belongs to the separator; the second one and the one at the end are
    // part of the text.
    EXPECT_EQ(m_prefs.GetPerlFlags(), QStringLiteral(" -w -T "));
    EXPECT_TRUE(m_prefs.GetArchiveDSN().isEmpty());
}

TEST_F(CentralPrefsTest, ResetAndImportTakesTheDefaultsThenTheFileThenTheStore)
{
    WriteSettingsFile({ QStringLiteral("Clock Position ... 5"), QStringLiteral("Marquee Interval ... 20"),
        QStringLiteral("Alarms SMTP Address ... file.example") });
    // A handle of its own, so the test's reads and writes do not depend on what the reset does to
    // the bed's store.
    CSettingsStore central(m_bed.state, *m_bed.client);
    central.SetInt(QStringLiteral("Preferences Marquee Interval"), 30);
    central.SetInt(QStringLiteral("Preferences Logfile Max Entries"), 99);
    for (const char* name : { "Preferences Comms Rx Msgs To Logfile", "Preferences File Save Status To Logfile" })
        central.SetInt(QString::fromLatin1(name), 1);
    // These two are in neither the file nor the store, so they show that the reset clears what was
    // in memory.
    m_prefs.SetText(kPerlFlags, QStringLiteral("-x"));
    m_prefs.SetValue(kSingleExpand, 1);

    m_storage.ResetAndImport();
    EXPECT_EQ(m_prefs.GetValue(kClockPosition), 5u) << "from the file";
    EXPECT_EQ(m_prefs.GetSmtpServer(), QStringLiteral("file.example"));
    // The interval passes through all three layers: 10 built in, 20 from the file, 30 from the
    // store. The address above is in the file alone and so survives the last step.
    EXPECT_EQ(m_prefs.GetValue(kMarqueeInterval), 30u) << "the store over the file";
    EXPECT_EQ(m_prefs.GetValue(kLogfileMaxEntries), 99u);
    EXPECT_TRUE(m_prefs.GetPerlFlags().isEmpty()) << "the default";
    EXPECT_EQ(m_prefs.GetValue(kSingleExpand), 0u);
    EXPECT_TRUE(m_prefs.GetLogRxMessages());

    // The start clears the logging flags without saving them.
    m_prefs.ClearLoggingFlags();
    EXPECT_FALSE(m_prefs.GetLogRxMessages());
    EXPECT_FALSE(m_prefs.GetFileSaveStatus());
    EXPECT_EQ(central.GetInt(QStringLiteral("Preferences Comms Rx Msgs To Logfile"), 0), 1);
}

TEST_F(CentralPrefsTest, TheDefaultsFileKeepsTheSmtpPasswordSealedAndItsSaveIsLoggedAsALineCount)
{
    const QString password = QStringLiteral("Pa55-w0rd!Sm7p");
    m_prefs.SetText(kAlarmsSmtpPassword, password);
    // Switches on the log entry for saved files, which the checks below read; it has to be set
    // before the export.
    m_prefs.SetValue(kFileSaveStatusToLogfile, 1);
    tw::test::LogCapture log;
    m_storage.Export();
    const QStringList lines = ReadSettingsFile();
    EXPECT_FALSE(lines.join(u'\n').contains(password));
    EXPECT_FALSE(anyFileHolds(m_bed.bed.Server().Folder().path(), password.toUtf8()));
    EXPECT_FALSE(anyFileHolds(m_bed.registry.userRoot(), password.toUtf8()));
    const auto saved = log.WithTitle(QStringLiteral("Saving Settings..."));
    ASSERT_EQ(saved.size(), 1u);
    // The entry gives the count, 5 + 111 = 116, in place of the lines, so no setting's text
    // reaches the log.
    EXPECT_TRUE(saved.front()->GetLines().contains(QStringLiteral("Lines .......: %1").arg(5 + kPrefCount)));
    EXPECT_FALSE(saved.front()->GetLines().join(u'\n').contains(QStringLiteral("SMTP")));

    CPrefs imported;
    PrefsStorage storage(imported, m_bed.store, *m_bed.client, m_bed.session, m_bed.definitions, m_bed.ProgramFolder());
    storage.Import();
    EXPECT_EQ(imported.GetSmtpPassword(), password);
    WriteSettingsFile({ QStringLiteral("Alarms SMTP Password ... old plain") });
    storage.Import();
    EXPECT_EQ(imported.GetSmtpPassword(), QStringLiteral("old plain"));
}

TEST_F(CentralPrefsTest, ALoadedOrEditedValueReachesTheClientAndTheDefinitionServices)
{
    CSettingsStore central(m_bed.state, *m_bed.client);
    central.SetInt(QStringLiteral("Preferences File Load Status To Logfile"), 1);
    // One signal stands for a whole load, however many values it changes; a save adds none, and a
    // single edit adds one.
    QSignalSpy changed(&m_prefs, &CPrefs::changed);
    EXPECT_FALSE(m_bed.definitions.GetFileLoadStatusToLogfile());
    m_storage.Load();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(m_bed.definitions.GetFileLoadStatusToLogfile());
    m_storage.Save();
    EXPECT_EQ(changed.count(), 1) << "a save changes nothing";

    m_prefs.SetValue(kCommsEncryption, 1); // as a preference page does
    EXPECT_EQ(changed.count(), 2);
    // The client takes its encryption from the preferences at a logon, so the test logs on again
    // after each change before it looks at the mode. The load afterwards forces the value back to
    // 3, which gives the session key mode.
    ASSERT_TRUE(m_bed.bed.LogOn(*m_bed.client, kUser));
    EXPECT_EQ(m_bed.client->GetEncryption(), net::kModeInverted);
    m_storage.Load();
    ASSERT_TRUE(m_bed.bed.LogOn(*m_bed.client, kUser));
    EXPECT_EQ(m_bed.client->GetEncryption(), net::kModeSessionKey);
}

// An empty base makes an ordinary account, and ownSettings is then ignored; with a base the
// account becomes a mirror of it.
access::CUserAccount Account(const QString& name, const QString& base, bool ownSettings)
{
    access::CUserAccount account;
    account.SetUserName(name);
    account.SetProfile(QStringLiteral("Operators"));
    if (!base.isEmpty()) {
        account.SetAccountType(access::CUserAccount::kMirror);
        account.SetBaseAccount(base);
        account.SetManageOwnSettings(ownSettings);
    }
    return account;
}

TEST_F(CentralPrefsTest, AMirrorWithoutSettingsOfItsOwnUsesItsBaseAccountsValues)
{
    access::CUserAccounts accounts(m_bed.definitions);
    accounts.Add(Account(QStringLiteral("base"), QString(), false));
    accounts.Add(Account(QStringLiteral("mirror"), QStringLiteral("base"), false));
    accounts.Add(Account(QStringLiteral("owner"), QStringLiteral("base"), true));
    QString error;
    ASSERT_TRUE(accounts.Save(error)) << error.toStdString();

    // A mirror that does not manage its own settings shares the area of its base; one that does
    // has an area under its own name.
    const struct {
        const char* user;
        const char* area; // whose values and defaults file the user gets
    } rows[] = { { "base", "base" }, { "mirror", "base" }, { "owner", "owner" } };
    for (const auto& row : rows) {
        const QString user = QString::fromLatin1(row.user);
        ASSERT_TRUE(m_bed.LogOn(user));
        // The session has to load the account before the save, since it is the account that says
        // whether the user is a mirror and of whom.
        m_bed.session.SetUserName(user);
        ASSERT_TRUE(m_bed.session.LoadAccount(false)) << row.user;
        // The text names the user who saved, so the mirror's save can be told from the one the
        // base account made in the same area just before.
        m_prefs.SetText(kPerlFlags, QStringLiteral("saved by ") + user);
        m_storage.Save();
        m_storage.Export();
        EXPECT_EQ(m_bed.client->GetUserName(), user) << "the scope switches back";

        // A separate client logged on as the owner of the area reads the result, so the check does
        // not rely on the scope switching it is meant to prove.
        const auto reader = m_bed.bed.MakeClient();
        ASSERT_TRUE(m_bed.bed.LogOn(*reader, QString::fromLatin1(row.area)));
        EXPECT_EQ(reader->RegGetString(QStringLiteral("Preferences Perl Flags"), QString()),
            QStringLiteral("saved by ") + user)
            << row.user;
        QStringList lines;
        ASSERT_TRUE(reader->ReadFileLines(false, QStringLiteral("Settings.txt"), lines, error)) << row.user;
        EXPECT_TRUE(lines.contains(QStringLiteral("Perl Flags ... saved by ") + user)) << row.user;

        // Emptied in memory so that the text checked below can have come only from the load.
        m_prefs.SetText(kPerlFlags, QString());
        m_storage.Load();
        EXPECT_EQ(m_prefs.GetPerlFlags(), QStringLiteral("saved by ") + user) << row.user;
    }
}

} // namespace prefs_storage_test
} // namespace tw::settings
