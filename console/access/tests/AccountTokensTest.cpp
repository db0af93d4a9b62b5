/*
 * Checks account tokens: named sets of keys, where a key is either plain or a folder of values,
 * each with its own enabled flag. The helpers build a sample token, Printers, which the tests
 * change, merge, store, read back and compare. CAccountTokens is the store around them; it finds
 * tokens by title, runs the registered editor, makes backups during an import and writes the
 * stored line format. The Perl tests export tokens into a script at its directives and run it, so
 * that names and comments are judged by what Perl reads.
 */
#include "console/access/AccountTokens.h"
#include "console/access/AccountTokenEditor.h"
#include "console/access/tests/PerlRun.h"

#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/scripts/ScriptValue.h"

#include <gtest/gtest.h>

namespace tw::access {
namespace account_tokens_test {

using definitions::kSystemArea;

CTokenValue Value(const QString& name, bool enabled, const QString& comment = QString())
{
    CTokenValue value;
    value.SetName(name);
    value.SetEnabled(enabled);
    if (!comment.isEmpty())
        value.AddDescriptionLine(comment);
    return value;
}

CTokenKey PlainKey(const QString& name, bool enabled, const QString& comment = QString())
{
    CTokenKey key;
    key.SetName(name);
    key.SetEnabled(enabled);
    if (!comment.isEmpty())
        key.AddDescriptionLine(comment);
    return key;
}

// A folder counts as enabled as soon as it has a value, even if that value itself is off. With an
// empty list it is still a folder, but a disabled one.
CTokenKey Folder(const QString& name, std::initializer_list<CTokenValue> values)
{
    CTokenKey key;
    key.SetName(name);
    key.SetHasValues(true);
    key.SetEnabled(values.size() > 0);
    for (const CTokenValue& value : values)
        key.AddValue(value);
    return key;
}

// The sample: PRINTERS with a plain key Admin and a folder Queues.
CAccountToken Printers()
{
    // Built anew on each call, so a test can change one copy and compare it with an untouched one.
    CAccountToken token;
    token.SetTitle(QStringLiteral("Printer rights"));
    token.SetId(QStringLiteral("PRINTERS"));
    token.AddCommentLine(QStringLiteral("# starts with a hash"));
    token.AddKey(PlainKey(QStringLiteral("Admin"), true, QStringLiteral("admin")));
    CTokenKey queues = Folder(
        QStringLiteral("Queues"), { Value(QStringLiteral("Main"), true), Value(QStringLiteral("Backup"), false) });
    // The category contains the same bar that separates display text from category in the stored
    // line. Reading splits at the first bar, so the rest stays together as the category.
    queues.SetCategory(QStringLiteral("Printers|Local"));
    queues.SetDisplayText(QStringLiteral("^queues"));
    token.AddKey(queues);
    return token;
}

TEST(AccountTokensTest, MergeAddsWhatIsMissingAndKeepsTheFlags)
{
    CAccountToken mine = Printers();
    CAccountToken imported = Printers();
    // The import differs in every way Merge has to tell apart: flags switched off, new texts, an
    // extra value in a known folder, a new plain key and a new folder.
    imported.GetKeyAt(0).SetEnabled(false);
    imported.GetKeyAt(0).SetDescription({ QStringLiteral("new admin text") });
    imported.GetKeyAt(1).GetValueAt(0).SetEnabled(false);
    imported.GetKeyAt(1).GetValueAt(0).SetDisplayText(QStringLiteral("main queue"));
    imported.GetKeyAt(1).AddValue(Value(QStringLiteral("Colour"), true));
    imported.AddKey(PlainKey(QStringLiteral("Print"), true));
    imported.AddKey(Folder(QStringLiteral("Trays"), { Value(QStringLiteral("T1"), true) }));

    // Existing entries take the imported texts but keep their own flags. The two keys grow to four
    // and the two queue values to three.
    mine.Merge(imported);
    ASSERT_EQ(mine.GetKeyCount(), 4);
    EXPECT_TRUE(mine.GetKeyAt(0).IsEnabled());
    EXPECT_EQ(mine.GetKeyAt(0).GetDescription(), QStringList { QStringLiteral("new admin text") });
    const CTokenKey& queues = mine.GetKeyAt(1);
    ASSERT_EQ(queues.GetValueCount(), 3);
    EXPECT_TRUE(queues.GetValueAt(0).IsEnabled());
    EXPECT_EQ(queues.GetValueAt(0).GetDisplayText(), QStringLiteral("main queue"));
    // Colour is enabled in the import but arrives switched off, as does the plain key Print. The
    // folder Trays is taken over whole, so T1 stays on.
    EXPECT_FALSE(queues.GetValueAt(2).IsEnabled()) << "a new value comes not enabled";
    EXPECT_FALSE(mine.GetKeyAt(2).IsEnabled()) << "a new plain key comes not enabled";
    EXPECT_TRUE(mine.GetKeyAt(3).GetValueAt(0).IsEnabled()) << "a new folder keeps its flags";

    CAccountToken self = Printers();
    // Source and target are the same object here, so Merge must neither add its own entries again
    // nor lose any while it reads them.
    self.Merge(self);
    EXPECT_TRUE(self.IsEqual(Printers()));
}

TEST(AccountTokensTest, EqualityIgnoresTheValuesTypeAndTexts)
{
    CAccountToken other = Printers();
    // A value's type and display text do not count for equality, whereas the category of a key
    // does.
    other.GetKeyAt(1).GetValueAt(1).SetType(0);
    other.GetKeyAt(1).GetValueAt(1).SetDisplayText(QStringLiteral("x"));
    EXPECT_TRUE(other.IsEqual(Printers()));
    other.GetKeyAt(1).SetCategory(QStringLiteral("Other"));
    EXPECT_FALSE(other.IsEqual(Printers()));
}

class AccountTokensStoreTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared and destroyed in reverse. The services must
    // therefore stand before m_tokens, which is built from them.
    definitions::test::FixedServices m_fixed;
    tw::test::LogCapture m_log;
    CAccountTokens m_tokens { m_fixed.Services() };
};

TEST_F(AccountTokensStoreTest, ATokenIsFoundByTheNameItWasGiven)
{
    CAccountToken token = Printers();
    token.SetName(QStringLiteral("Copy of Printers"));
    EXPECT_EQ(token.GetTitle(), QStringLiteral("Copy of Printers"));
    // SetName changes the title and leaves the id alone, so the renamed token still has the id of
    // its source.
    EXPECT_EQ(token.GetId(), Printers().GetId());
    m_tokens.Add(token);
    ASSERT_NE(m_tokens.Find(QStringLiteral("Copy of Printers")), nullptr);
    EXPECT_EQ(m_tokens.Find(QStringLiteral("Printer rights")), nullptr);
}

// Plays the token editor: sets the prepared identification and answers OK,
// or answers Cancel.
class ScriptedTokenEditor final : public AccountTokenEditor {
public:
    bool Run(CAccountToken& token, bool isNew) override
    {
        ++runs;
        // The title is recorded before it is overwritten, so seen is what the store passed in.
        seen = token.GetTitle();
        seenNew = isNew;
        // Title and id are written on every run, even one that answers Cancel, so a test has to
        // set both before it expects OK.
        token.SetTitle(title);
        token.SetId(id);
        return ok;
    }
    bool ok = true;
    QString title;
    QString id;
    int runs = 0;
    QString seen;
    bool seenNew = false;
};

TEST_F(AccountTokensStoreTest, NewAndEditRunTheRegisteredEditor)
{
    m_tokens.Add(Printers());
    EXPECT_FALSE(m_tokens.New());
    EXPECT_EQ(m_log.WithTitle(QStringLiteral("Account Tokens")).at(0)->GetLines(),
        QStringList { QStringLiteral("No token editor is available.") });
    ScriptedTokenEditor editor;
    m_fixed.Editors().add(definitions::kUserTokens, editor);

    editor.title = QStringLiteral("Site");
    editor.id = QStringLiteral("SITE");
    ASSERT_TRUE(m_tokens.New());
    EXPECT_TRUE(editor.seenNew);
    // A new token comes to the editor without a title, unlike a new profile, which starts with a
    // placeholder.
    EXPECT_TRUE(editor.seen.isEmpty());
    ASSERT_NE(m_tokens.Find(QStringLiteral("Site")), nullptr);
    EXPECT_EQ(m_tokens.Find(QStringLiteral("Site"))->GetId(), QStringLiteral("SITE"));

    // The editor writes its title on every run, so repeating the stored one here changes just the
    // id.
    editor.title = Printers().GetTitle();
    editor.id = QStringLiteral("PRN2");
    ASSERT_TRUE(m_tokens.Edit(Printers().GetTitle()));
    EXPECT_FALSE(editor.seenNew);
    EXPECT_EQ(editor.seen, Printers().GetTitle());
    EXPECT_EQ(m_tokens.Find(Printers().GetTitle())->GetId(), QStringLiteral("PRN2"));

    // The editor still holds the title and id from the step before and writes them into the token
    // it is given. Site keeping its id shows that a cancelled edit does not reach the stored
    // token.
    editor.ok = false;
    EXPECT_FALSE(m_tokens.New());
    EXPECT_FALSE(m_tokens.Edit(QStringLiteral("Site")));
    EXPECT_EQ(m_tokens.Find(QStringLiteral("Site"))->GetId(), QStringLiteral("SITE"));
    const int runs = editor.runs;
    // Token titles are matched with their case, so "site" does not find Site and the editor is not
    // run.
    EXPECT_FALSE(m_tokens.Edit(QStringLiteral("site")));
    EXPECT_EQ(editor.runs, runs);
    EXPECT_EQ(m_tokens.GetCount(), 2);
}

TEST_F(AccountTokensStoreTest, TheBackupReportShowsATitleAsTextInOneCell)
{
    CAccountToken mine = Printers();
    // Report cells are separated by tabs, so a tab in the title would open another cell. It is
    // written as &#9; and the markup characters are escaped too.
    mine.SetTitle(QStringLiteral("<b>Printers</b> & co\tlocal"));
    m_tokens.Add(mine);
    QStringList report;
    // The imported token has the same id but a different title, and the report names the title of
    // the stored token.
    m_tokens.Backup(Printers(), report);
    EXPECT_EQ(report, QStringList { QStringLiteral("{TB}OK\tUpdated\t&lt;b&gt;Printers&lt;/b&gt; &amp; co&#9;local") });
}

TEST_F(AccountTokensStoreTest, BackupTwiceOnOneDayAndKeepOnly)
{
    m_tokens.Add(Printers());
    CAccountToken other;
    other.SetTitle(QStringLiteral("Other"));
    other.SetId(QStringLiteral("OTHER"));
    m_tokens.Add(other);
    CAccountToken imported = Printers();
    imported.AddKey(PlainKey(QStringLiteral("New"), true));
    QStringList report;
    // Each call first copies the stored token under a dated title and then merges the import into
    // the original. The first copy has 2 keys, and the merge adds New to make 3; the second copy
    // is taken after that and has 3.
    m_tokens.Backup(imported, report);
    m_tokens.Backup(imported, report);
    QStringList titles;
    m_tokens.GetTitles(titles);
    const QString backup = QStringLiteral("Automatic Backup of Printer rights, created 5 Mar 2024 ");
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("Printer rights"), QStringLiteral("Other"), backup, backup + QLatin1Char('I') }));
    EXPECT_EQ(report, (QStringList(2, QStringLiteral("{TB}OK\tUpdated\tPrinter rights"))));
    EXPECT_EQ(m_tokens.GetAt(0).GetKeyCount(), 3);
    EXPECT_EQ(m_tokens.GetAt(2).GetKeyCount(), 2);
    EXPECT_EQ(m_tokens.GetAt(3).GetKeyCount(), 3);

    // A title that matches no token is passed over, so Missing has no effect on the result.
    m_tokens.KeepOnly({ QStringLiteral("Other"), QStringLiteral("Missing"), backup });
    m_tokens.GetTitles(titles);
    EXPECT_EQ(titles, (QStringList { QStringLiteral("Other"), backup }));
    // The backup keeps the id of the token it was copied from; only its title is new.
    EXPECT_EQ(m_tokens.Dump(),
        (QStringList { QStringLiteral("Token = Other"), QStringLiteral("Id    = OTHER"),
            QStringLiteral("Token = ") + backup, QStringLiteral("Id    = PRINTERS"), QStringLiteral("  Key = Admin"),
            QStringLiteral("  Key = Queues"), QStringLiteral("    Value = Main"),
            QStringLiteral("    Value = Backup") }));
    // An empty list keeps nothing, and an empty store dumps as a single placeholder line.
    m_tokens.KeepOnly({});
    EXPECT_EQ(m_tokens.Dump(), QStringList { QStringLiteral("- None -") });
}

TEST_F(AccountTokensStoreTest, ParsingFollowsTheMarkers)
{
    // @L@ closes a value, @K@ a key and @T@ a token. The second token is never closed by @T@, so
    // it is not stored and the count stays at 1.
    m_tokens.ParseLines(nullptr,
        { QStringLiteral("303 NoId"), QStringLiteral("305 "), QStringLiteral("102 K"), QStringLiteral("104 text|A|B"),
            QStringLiteral("105 0"), QStringLiteral("202 V"), QStringLiteral("@L@"), QStringLiteral("@K@"),
            QStringLiteral("@T@"), QStringLiteral("303 Open"), QStringLiteral("102 K"), QStringLiteral("@K@") });
    ASSERT_EQ(m_tokens.GetCount(), 1);
    const CAccountToken& token = m_tokens.GetAt(0);
    // The 305 line carries no id, so the token takes its title as its id.
    EXPECT_EQ(token.GetId(), QStringLiteral("NoId"));
    ASSERT_EQ(token.GetKeyCount(), 1);
    // The 104 line is split at its first bar: "text|A|B" gives the display text "text" and the
    // category "A|B".
    EXPECT_EQ(token.GetKeyAt(0).GetDisplayText(), QStringLiteral("text"));
    EXPECT_EQ(token.GetKeyAt(0).GetCategory(), QStringLiteral("A|B"));
    EXPECT_TRUE(token.GetKeyAt(0).HasValues());
}

TEST_F(AccountTokensStoreTest, TheSampleIsWrittenAsItsLines)
{
    CAccountToken token;
    token.SetTitle(QStringLiteral("Printer rights"));
    token.SetId(QStringLiteral("PRINTERS"));
    CTokenKey queues = Folder(QStringLiteral("Queues"), { Value(QStringLiteral("Main"), true) });
    queues.SetCategory(QStringLiteral("Printers"));
    token.AddKey(queues);
    m_tokens.Add(token);
    QStringList lines;
    m_tokens.SerializeAll(lines);
    // The 104 line starts with a bar because the key has a category but no display text; without
    // the bar, reading would take Printers for the text. The closing markers come from the inside
    // out: value, key, token.
    const QStringList block = { QStringLiteral("303 Printer rights"), QStringLiteral("305 PRINTERS"),
        QStringLiteral("#"), QStringLiteral("102 Queues"), QStringLiteral("104 |Printers"), QStringLiteral("101 1"),
        QStringLiteral("105 1"), QStringLiteral("106 1"), QStringLiteral("#"), QStringLiteral("202 Main"),
        QStringLiteral("204 "), QStringLiteral("201 1"), QStringLiteral("205 1"), QStringLiteral("#"),
        QStringLiteral("@L@"), QStringLiteral("#"), QStringLiteral("@K@"), QStringLiteral("#"), QStringLiteral("@T@"),
        QStringLiteral("#") };
    // The block is located by its first line, so whatever is written ahead of the first token does
    // not matter here.
    const qsizetype start = lines.indexOf(block.first());
    ASSERT_GE(start, 0);
    EXPECT_EQ(lines.mid(start, block.size()), block);
}

using AccountTokensServerTest = definitions::test::DefinitionServerFixture;

TEST_F(AccountTokensServerTest, TokensRoundTripThroughTheServer)
{
    CAccountTokens tokens(m_services);
    tokens.Add(Printers());
    // Has neither id nor keys. It must still come back as a token of its own, with its title as
    // its id, as checked below.
    CAccountToken empty;
    empty.SetTitle(QStringLiteral("Empty \u00e9"));
    tokens.Add(empty);
    QString error;
    ASSERT_TRUE(tokens.Save(error)) << error.toStdString();

    CAccountTokens readBack(m_services);
    ASSERT_TRUE(readBack.Load(nullptr, error)) << error.toStdString();
    EXPECT_TRUE(readBack.IsValid());
    ASSERT_EQ(readBack.GetCount(), 2);
    EXPECT_TRUE(readBack.GetAt(0).IsEqual(Printers()));
    EXPECT_EQ(readBack.GetAt(0).GetKeyAt(1).GetDisplayText(), QStringLiteral("^queues"));
    EXPECT_EQ(readBack.GetAt(1).GetId(), QStringLiteral("Empty \u00e9"));
    EXPECT_TRUE(m_log->Entries().empty());
}

// Names and comments that would break a Perl string if written unescaped.
const QString kAwkward = QStringLiteral("q\"d$x@y`z\\ \u00e9\u4e2d");

TEST_F(AccountTokensStoreTest, TheTokensRunInPerlAndPrintTheStoredValues)
{
    CAccountToken token;
    token.SetTitle(QStringLiteral("Awkward"));
    token.SetId(QStringLiteral("ID ") + kAwkward);
    token.AddKey(PlainKey(QStringLiteral("plain ") + kAwkward, true, QStringLiteral("comment ") + kAwkward));
    token.AddKey(Folder(QStringLiteral("folder ") + kAwkward,
        { Value(QStringLiteral("on ") + kAwkward, true, QStringLiteral("c1 ") + kAwkward),
            Value(QStringLiteral("off"), false) }));
    m_tokens.Add(token);

    // Prints "<id>|<key>|<entry>" per key: the values of a short folder,
    // the comment, enabled and type of a full entry.
    const QString dump = QString::fromUtf8(R"(binmode(STDOUT, ':utf8');
for my $i (sort keys %UserTokens) { for my $k (sort keys %{$UserTokens{$i}}) {
    my $e = $UserTokens{$i}{$k};
    print "$i|$k|", (ref($e) eq 'ARRAY' ? join(',', @$e) : ref($e) eq 'HASH'
        ? join(',', map { ref($e->{$_}) ? "$_=$e->{$_}{comment}:$e->{$_}{enabled}" : "$_=$e->{$_}" } sort keys %$e)
        : $e), "\n";
} })");
    // Two directives stand in the script, but the hash may be declared once only.
    QStringList script { QStringLiteral("use strict; use utf8;"), QStringLiteral("#   @{{INCLUDE_TOKENS"),
        QStringLiteral("#   @{{INCLUDE_TOKENS") };
    // Exports from a copy of the store, so the output also proves that CopyFrom carries over
    // names, flags and values.
    CAccountTokens copy(m_fixed.Services());
    copy.CopyFrom(m_tokens);
    copy.WritePerlTokens(script);
    EXPECT_EQ(script.count(QStringLiteral("my %UserTokens = ();")), 1);
    script << dump;
    test::PerlResult run = test::RunPerl(script);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString() << script.join(QLatin1Char('\n')).toStdString();
    const QString id = QStringLiteral("ID ") + kAwkward;
    // In the short form a folder becomes an array of its enabled values, so "off" is missing, and
    // an enabled plain key becomes 1. Sorted by key, "folder" comes before "plain".
    EXPECT_EQ(run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList { id + QStringLiteral("|folder ") + kAwkward + QStringLiteral("|on ") + kAwkward,
            id + QStringLiteral("|plain ") + kAwkward + QStringLiteral("|1") }));

    // The full form is requested for one id. It is written here with a small "id" while the stored
    // one starts with "ID", so the match must ignore case.
    QStringList full { QStringLiteral("use strict; use utf8;"),
        QStringLiteral("#   @{{INCLUDE_FULL_TOKENS id ") + kAwkward };
    m_tokens.WritePerlTokens(full);
    full << dump;
    run = test::RunPerl(full);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // In the full form disabled values are present too: "off" has no comment and enabled 0, hence
    // "off=:0". A plain key holds its comment, enabled flag and type directly.
    EXPECT_EQ(run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList { id + QStringLiteral("|folder ") + kAwkward + QStringLiteral("|off=:0,on ") + kAwkward
                + QStringLiteral("=c1 ") + kAwkward + QStringLiteral(":1"),
            id + QStringLiteral("|plain ") + kAwkward + QStringLiteral("|comment=comment ") + kAwkward
                + QStringLiteral(",enabled=1,type=1") }));
}

TEST_F(AccountTokensStoreTest, AValueHoldingADirectiveIsNoDirective)
{
    // A value written into the script before the directives (an input field,
    // a title) may hold a directive's text: escaped, it is a value and
    // switches nothing on.
    m_tokens.Add(Printers());
    QStringList script { QStringLiteral("use strict;"),
        QStringLiteral("my $INPUT_AA = \"%1\";").arg(scripts::PerlEscaped(QStringLiteral("@{{INCLUDE_FULL_TOKENS"))),
        QStringLiteral("#   @{{INCLUDE_TOKENS") };
    m_tokens.WritePerlTokens(script);
    // The directive is at index 2 and the declaration follows at 6, after it rather than after the
    // quoted text at index 1.
    EXPECT_EQ(script.indexOf(QStringLiteral("my %UserTokens = ();")), 6);
    script << QStringLiteral("print \"$UserTokens{PRINTERS}{Admin}|@{$UserTokens{PRINTERS}{Queues}}|$INPUT_AA\";");
    const test::PerlResult run = test::RunPerl(script);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // Admin prints as 1 and Queues as an array, which is the short form; the quoted text asks for
    // the full one and would have made both hashes. Backup is disabled and so left out, and Perl
    // gives the escaped text back as it was.
    EXPECT_EQ(run.output, QStringLiteral("1|Main|@{{INCLUDE_FULL_TOKENS"));
}

} // namespace account_tokens_test
} // namespace tw::access
