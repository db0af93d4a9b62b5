// The program settings object on its own: its built-in values, its change
// signal and the values it derives.

#include "console/settings/CPrefs.h"
#include "console/settings/PrefsStorage.h"

#include "testing/EnvironmentOverride.h"

#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tw::settings {
namespace prefs_test {

// No store is loaded between construction and the reads, so each value has to come from the
// object's own construction. A changed built-in value needs the same change here.
TEST(PrefsTest, AFreshObjectHoldsEveryBuiltInValue)
{
    const CPrefs prefs;
    struct Row {
        PrefId id;
        std::uint32_t value;
    };
    const Row rows[] = {
        { kAgentsKeepGroups, 0 },
        { kAlarmsShow, 1 },
        { kBackgroundDisplay, 4 },
        { kBackgroundInterval, 300 },
        { kBackgroundCycle, 0 },
        { kChooserBackground, 0x3C00 },
        { kChooserForeground, 0xFFFFFF },
        { kClockPosition, 8 },
        { kCommsEncryption, 3 },
        { kCommsRecvTimeout, 1000 },
        { kCommsSendTimeout, 500 },
        { kListDisplayCustomExtraHeight, 4 },
        { kListDisplayCustomBack, 0xF0C0C0 },
        { kListDisplayCustomGrid, 0xC8D0D4 }, // the classic button face
        { kListDisplayCustomText, 0 }, // the classic window text
        { kLogfileMaxEntries, 50 },
        { kMarqueeInterval, 10 },
        { kSelectionWindowPanes, 0xFFFEFFFF },
        { kStartupLocal, 1 },
        { kStartupWelcomeScreen, 1 },
        { kThemeAppearance, 7 },
        { kThemeMain, 3 },
        { kThemeSplitter, 520 },
        { kThemeSystem, 7 },
        { kDisplayToolsRefresh, 1 },
    };
    // The label is streamed into the message so that a failure names the preference; otherwise the
    // loop would report only two numbers.
    for (const Row& row : rows)
        EXPECT_EQ(prefs.GetValue(row.id), row.value) << PrefsStorage::FileLabel(row.id).toStdString();
    EXPECT_EQ(prefs.GetText(kOdbcArchive), QStringLiteral("Tarnwell Archive"));
    EXPECT_EQ(prefs.GetText(kOdbcSecurityLogs), QStringLiteral("Tarnwell Security"));
    EXPECT_EQ(prefs.GetText(kSkinName), QStringLiteral("Windows XP Royale Style"));
    EXPECT_EQ(prefs.GetText(kSkinColourScheme), QStringLiteral("NormalColor"));
    EXPECT_TRUE(prefs.GetText(kBackgroundBitmap).isEmpty());
    EXPECT_TRUE(prefs.GetSmtpPassword().isEmpty());
    // Comparing with DefaultGridFont() alone would still pass if that function changed, so the
    // next three lines fix height, weight and face name as literals.
    EXPECT_EQ(prefs.GetGridFont(), CPrefs::DefaultGridFont());
    EXPECT_EQ(prefs.GetGridFont().lfHeight, 13);
    EXPECT_EQ(prefs.GetGridFont().lfWeight, 400);
    EXPECT_EQ(prefs.GetGridFont().lfFaceName, QStringLiteral("Arial"));
    EXPECT_FALSE(prefs.GetChooserSmoothScroll());

    // 111 rows, each key once; the skin and theme keys keep their dots.
    QSet<QString> keys;
    int texts = 0;
    for (const PrefRow& row : PrefRows()) {
        keys.insert(QString::fromUtf16(row.key));
        texts += row.type == PrefType::Text ? 1 : 0;
    }
    // The set counts distinct keys. Adding a row with a new key means raising 111, and raising 17
    // as well when its type is Text.
    EXPECT_EQ(keys.size(), 111);
    EXPECT_EQ(texts, 17);
    // A preference has two outward names. The file label is compared character for character,
    // including the dots and the trailing blank; the store name begins with "Preferences ".
    EXPECT_EQ(
        PrefsStorage::FileLabel(kThemeMain), QStringLiteral("Theme m_nThemeMain ..........................: ... "));
    EXPECT_EQ(PrefsStorage::StoreName(kAgentsKeepGroups), QStringLiteral("Preferences Agents Keep Groups"));
}

TEST(PrefsTest, ChangesAreSignalledOnlyWhenAValueDiffersAndOncePerBatch)
{
    CPrefs prefs;
    // The spy counts from here to the end of the test, so the expected numbers are running totals:
    // 0, 2, 2, 3, 3 and 4.
    QSignalSpy changed(&prefs, &CPrefs::changed);
    // These three calls write what the object already holds: 8 is the built-in clock position, the
    // Perl flags start empty and the font is the default one. Equal values must not signal.
    prefs.SetValue(kClockPosition, 8);
    prefs.SetText(kPerlFlags, QString());
    prefs.SetGridFont(CPrefs::DefaultGridFont());
    EXPECT_EQ(changed.count(), 0);

    // Outside a batch each setter that changes something signals at once, so two calls give two
    // signals.
    prefs.SetValue(kClockPosition, 2);
    prefs.SetText(kPerlFlags, QStringLiteral("-w"));
    EXPECT_EQ(changed.count(), 2);

    {
        // A batch lasts as long as its object, so the braces decide when the signal is sent.
        // Batches nest: the end of the inner one must stay silent although the clock position has
        // changed, and both changes leave as one signal when the outer one ends, taking the total
        // from 2 to 3.
        const CPrefs::ChangeBatch outer(prefs);
        {
            const CPrefs::ChangeBatch inner(prefs);
            prefs.SetValue(kClockPosition, 3);
            prefs.ClearLoggingFlags(); // nothing to clear
        }
        prefs.SetValue(kMarqueeInterval, 11);
        EXPECT_EQ(changed.count(), 2) << "held back until the outer batch ends";
    }
    EXPECT_EQ(changed.count(), 3);
    {
        // The interval is already 11, so this batch has seen no change and its end must not
        // signal.
        const CPrefs::ChangeBatch unchanged(prefs);
        prefs.SetValue(kMarqueeInterval, 11);
    }
    EXPECT_EQ(changed.count(), 3);
    // Several values go back at once, among them the clock position from 3 to 8 and the interval
    // from 11 to 10, yet the total rises by just one.
    prefs.SetBuiltInValues();
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(prefs.GetValue(kClockPosition), 8u);
}

TEST(PrefsTest, TraceFlagsCustomMenuRowsAndLoggingFlags)
{
    CPrefs prefs;
    QStringList names;
    QList<std::uint32_t> bits;
    QList<bool> checked;
    // The value is a bit mask. 2 has the second bit set and the first clear, which gives the check
    // marks false and true below and makes script tracing off and output tracing on.
    prefs.SetValue(kLogfileShow, 2);
    // The three lists are filled in parallel: the same index in names, bits and checked describes
    // one menu row.
    prefs.GetCustomMenuOutputs(names, bits, checked);
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Custom script commands (->)"), QStringLiteral("Custom script results (<-)") }));
    EXPECT_EQ(bits, QList<std::uint32_t>({ 1, 2 }));
    EXPECT_EQ(checked, QList<bool>({ false, true }));
    EXPECT_FALSE(prefs.GetTraceScripts());
    EXPECT_TRUE(prefs.GetTraceOutput());

    // 0xF0 shares no bit with the two rows. Merging the checked rows into the old value would give
    // 0xF1; starting from zero gives 1.
    prefs.SetValue(kLogfileShow, 0xF0);
    prefs.SetCustomMenuOutputs(bits, { true, false });
    EXPECT_EQ(prefs.GetTraceFlags(), 1u) << "rebuilt from the checked rows alone";

    // Five preferences are switched on but only four may be cleared. The fifth, the archive one,
    // has to keep its 1.
    for (const PrefId id : { kCommsRxMsgsToLogfile, kCommsTxMsgsToLogfile, kFileLoadStatusToLogfile,
             kFileSaveStatusToLogfile, kLogfileArchive })
        prefs.SetValue(id, 1);
    prefs.ClearLoggingFlags();
    for (const PrefId id :
        { kCommsRxMsgsToLogfile, kCommsTxMsgsToLogfile, kFileLoadStatusToLogfile, kFileSaveStatusToLogfile })
        EXPECT_EQ(prefs.GetValue(id), 0u);
    EXPECT_EQ(prefs.GetValue(kLogfileArchive), 1u);
}

TEST(PrefsTest, TheCommsPreferencesAreTheSettingsValues)
{
    CPrefs prefs;
    // The defaults exist twice, as member defaults of the struct and as built-in settings. This
    // line keeps the two in step, so a default changed in one place must be changed in the other.
    EXPECT_EQ(prefs.GetCommsPreferences(), connections::CommsPreferences());
    prefs.SetValue(kCommsEncryption, 1);
    prefs.SetValue(kCommsCompression, 0);
    prefs.SetValue(kCommsTxMsgsToLogfile, 1);
    prefs.SetValue(kFileLoadStatusToLogfile, 1);
    prefs.SetValue(kCommsRecvTimeout, 45);
    prefs.SetValue(kCommsSendTimeout, 20);
    // With both bits set, traceScripts comes out true only if its own bit is tested. Comparing the
    // whole value with that one bit would give false.
    prefs.SetValue(kLogfileShow, CPrefs::kTraceScriptsBit | CPrefs::kTraceOutputBit);
    // The stored numbers turn into flags here: compression 0 becomes false and the sent trace 1
    // becomes true. The two flags expected as false without being set above rest on their built-in
    // values.
    const connections::CommsPreferences expected { .encryption = 1,
        .compression = false,
        .traceReceived = false,
        .traceSent = true,
        .fileLoadStatus = true,
        .fileSaveStatus = false,
        .recvTimeout = 45,
        .sendTimeout = 20,
        .traceScripts = true };
    EXPECT_EQ(prefs.GetCommsPreferences(), expected);
}

TEST(PrefsTest, TheChooserPreferencesAreTheSettingsValues)
{
    CPrefs prefs;
    // The result is a copy taken at this moment. The setters below do not reach it, which is why
    // the preferences are fetched again afterwards.
    const ui::ChooserPreferences fresh = prefs.GetChooserPreferences();
    EXPECT_TRUE(fresh.defaultColours);
    EXPECT_EQ(fresh.background, 0x3C00u);
    EXPECT_EQ(fresh.foreground, 0xFFFFFFu);
    EXPECT_FALSE(fresh.animate);
    prefs.SetValue(kChooserDefaultColours, 0);
    prefs.SetValue(kChooserAnimate, 1);
    // Set to 1 on purpose, so that the false expected below cannot come from a preference nobody
    // switched on.
    prefs.SetValue(kChooserSmoothScroll, 1);
    prefs.SetValue(kChooserBackground, 0x112233);
    const ui::ChooserPreferences changed = prefs.GetChooserPreferences();
    EXPECT_FALSE(changed.defaultColours);
    EXPECT_TRUE(changed.animate);
    EXPECT_FALSE(changed.smoothScroll); // whatever "Chooser Smooth Scroll" holds
    EXPECT_EQ(changed.background, 0x112233u);
}

TEST(PrefsTest, AnEmptyTextEditorMeansTheUsersEditor)
{
    // The command is expected to hold the full path of the program, so the test looks up two
    // ordinary programs in the same way. Empty paths would make the comparisons meaningless, hence
    // the assertions.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    const QString env = QStandardPaths::findExecutable(QStringLiteral("env"));
    ASSERT_FALSE(shell.isEmpty());
    ASSERT_FALSE(env.isEmpty());
    testsupport::EnvironmentOverride environment;
    // The fallback carries an argument of its own, so it has to be split like a setting. With
    // EDITOR unset, only VISUAL can supply it.
    environment.set("VISUAL", "env -i");
    environment.unset("EDITOR");

    struct Row {
        const char* setting;
        QString program;
        QStringList arguments;
    };
    // The file name always comes last and stays one argument despite its blank. An empty setting
    // gives env with "-i"; quotes around a program name are removed; a program that cannot be
    // found gives way to the fallback, and its "--wait" is dropped with it.
    const Row rows[] = {
        { "", env, { QStringLiteral("-i"), QStringLiteral("/tmp/a b.txt") } },
        { "sh -e", shell, { QStringLiteral("-e"), QStringLiteral("/tmp/a b.txt") } },
        { "\"sh\"", shell, { QStringLiteral("/tmp/a b.txt") } },
        { "no-such-editor-here --wait", env, { QStringLiteral("-i"), QStringLiteral("/tmp/a b.txt") } },
    };
    CPrefs prefs;
    for (const Row& row : rows) {
        prefs.SetText(kTextEditor, QString::fromLatin1(row.setting));
        const definitions::EditorCommand command = prefs.GetTextEditorCommand(QStringLiteral("/tmp/a b.txt"));
        EXPECT_EQ(command.program, row.program) << row.setting;
        EXPECT_EQ(command.arguments, row.arguments) << row.setting;
    }
}

TEST(PrefsTest, TheSmtpAccountCarriesCredentialsOnlyWithAuthentication)
{
    CPrefs prefs;
    // The blanks around the address are trimmed, but ":587" stays part of the host text and the
    // port member keeps 25.
    prefs.SetText(kAlarmsSmtpAddress, QStringLiteral(" mail.example.test:587 "));
    prefs.SetText(kAlarmsSmtpUsername, QStringLiteral("kor"));
    prefs.SetText(kAlarmsSmtpPassword, QStringLiteral("p\"w"));
    prefs.SetValue(kAlarmsSmtpAuthenticate, 0);
    mail::SmtpServer server = prefs.GetSmtpAccount();
    EXPECT_EQ(server.host, "mail.example.test:587");
    EXPECT_EQ(server.port, 25);
    // The name and password are stored at this point, yet both stay out of the account while
    // authentication is 0. Switching it to 1 and fetching the account again brings them in, the
    // quotation mark unchanged.
    EXPECT_TRUE(server.user.empty());
    EXPECT_TRUE(server.password.empty());
    prefs.SetValue(kAlarmsSmtpAuthenticate, 1);
    server = prefs.GetSmtpAccount();
    EXPECT_EQ(server.user, "kor");
    EXPECT_EQ(server.password, "p\"w");
}

TEST(PrefsTest, TheBackgroundAccessorsAnswerTheSixRows)
{
    CPrefs prefs;
    EXPECT_TRUE(prefs.GetBackgroundBitmap().isEmpty());
    EXPECT_EQ(prefs.GetBackgroundDisplay(), 4u);
    EXPECT_EQ(prefs.GetBackgroundInterval(), 300u);
    EXPECT_EQ(prefs.GetBackgroundCycle(), 0u);
    EXPECT_EQ(prefs.GetBackgroundRandom(), 0u);
    EXPECT_EQ(prefs.GetBackgroundSuper(), 0u);

    // Each value written here differs from the built-in one checked above, such as 2 against 4 and
    // 45 against 300, so an accessor that kept answering the default would be noticed.
    prefs.SetText(kBackgroundBitmap, QStringLiteral("/pictures/sea.bmp"));
    prefs.SetValue(kBackgroundDisplay, 2);
    prefs.SetValue(kBackgroundInterval, 45);
    prefs.SetValue(kBackgroundCycle, 1);
    prefs.SetValue(kBackgroundRandom, 1);
    prefs.SetValue(kBackgroundSuper, 1);
    EXPECT_EQ(prefs.GetBackgroundBitmap(), QStringLiteral("/pictures/sea.bmp"));
    // A reference to the stored text, not a copy.
    EXPECT_EQ(&prefs.GetBackgroundBitmap(), &prefs.GetText(kBackgroundBitmap));
    EXPECT_EQ(prefs.GetBackgroundDisplay(), 2u);
    EXPECT_EQ(prefs.GetBackgroundInterval(), 45u);
    EXPECT_EQ(prefs.GetBackgroundCycle(), 1u);
    EXPECT_EQ(prefs.GetBackgroundRandom(), 1u);
    EXPECT_EQ(prefs.GetBackgroundSuper(), 1u);
}

} // namespace prefs_test
} // namespace tw::settings
