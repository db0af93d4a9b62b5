/*
 * Stores account tokens as a three-level structure, token, key and value, and converts it to and
 * from coded text lines. One field table per level describes both reading and writing; on reading,
 * end marks hand each finished value to its key, each key to its token and each token to the list.
 * Look-ups here compare titles and ids exactly and act on the first match. An import goes through
 * Backup, which saves a copy of each matching token before merging the newer definition into it.
 */
#include "console/access/AccountTokens.h"
#include "console/access/AccountTokenEditor.h"

#include "common/text/Escaping.h"
#include "console/definitions/DefinitionServices.h"
#include "console/scripts/LineValues.h"

#include <QLocale>

#include <algorithm>

namespace tw::access {
namespace account_tokens {

using definitions::FieldTable;

// These marks close the two inner levels; the kind's own end marker closes the token.
constexpr QLatin1StringView kValueEnd("@L@");
constexpr QLatin1StringView kKeyEnd("@K@");

// The codes of the three tables must stay distinct (201 to 205 here, 101 to 106 for keys, 303 to
// 305 for tokens), because ParseLines offers every field line to all three.
FieldTable<CTokenValue> valueFields()
{
    FieldTable<CTokenValue> table(scripts::LeadingDecimal);
    table.Text(202, &CTokenValue::GetName, &CTokenValue::SetName)
        .Text(204, &CTokenValue::GetDisplayText, &CTokenValue::SetDisplayText)
        .Lines(203, &CTokenValue::GetDescription, &CTokenValue::AddDescriptionLine)
        .Flag(201, &CTokenValue::IsEnabled, &CTokenValue::SetEnabled)
        .Number(205, &CTokenValue::GetType, &CTokenValue::SetType)
        .Separator();
    return table;
}

// The display text carries the category after a "|" (split when the key
// closes).
QString displayLine(const CTokenKey& key)
{
    // Display text "Port" with category "Net" is written as "Port|Net"; without a category no bar
    // is added.
    return key.GetCategory().isEmpty() ? key.GetDisplayText()
                                       : key.GetDisplayText() + QLatin1Char('|') + key.GetCategory();
}

// Values are nested as blocks ended by kValueEnd, which matches ParseLines closing the values
// before the key that owns them.
FieldTable<CTokenKey> keyFields(const FieldTable<CTokenValue>& values)
{
    FieldTable<CTokenKey> table(scripts::LeadingDecimal);
    table.Text(102, &CTokenKey::GetName, &CTokenKey::SetName)
        .Text(104, displayLine, &CTokenKey::SetDisplayText)
        .Lines(103, &CTokenKey::GetDescription, &CTokenKey::AddDescriptionLine)
        .Flag(101, &CTokenKey::IsEnabled, &CTokenKey::SetEnabled)
        .Flag(105, &CTokenKey::HasValues, &CTokenKey::SetHasValues)
        .Number(106, &CTokenKey::GetType, &CTokenKey::SetType)
        .Separator()
        .Blocks(&CTokenKey::GetValues, values, kValueEnd)
        .Separator();
    return table;
}

FieldTable<CAccountToken> tokenFields(const FieldTable<CTokenKey>& keys)
{
    FieldTable<CAccountToken> table(scripts::LeadingDecimal);
    table.Text(303, &CAccountToken::GetTitle, &CAccountToken::SetTitle)
        .Text(305, &CAccountToken::GetId, &CAccountToken::SetId)
        .Lines(304, &CAccountToken::GetComment, &CAccountToken::AddCommentLine)
        .Separator()
        .Blocks(&CAccountToken::GetKeys, keys, kKeyEnd)
        .Separator();
    return table;
}

} // namespace account_tokens

// Each outer table is built from the one inside it. Members initialise in the order the class
// declares them, so that order must be values, keys, tokens, whatever is written here.
CAccountTokens::CAccountTokens(definitions::CDefinitionServices& services)
    : CDefinitionList(services, kKind)
    , m_valueFields(account_tokens::valueFields())
    , m_keyFields(account_tokens::keyFields(m_valueFields))
    , m_tokenFields(account_tokens::tokenFields(m_keyFields))
{
}

// Three objects collect fields until their end mark arrives, and each is then copied one level up
// and cleared. Content that is never followed by its end mark is therefore not stored. The old
// list is dropped before reading begins.
bool CAccountTokens::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    m_tokens.clear();
    CAccountToken token;
    CTokenKey key;
    CTokenValue value;
    ForEachContentLine(progress, lines, CommentLines::Any, [&](const QString& line) {
        // A value block marks its key as having values, even if the key's 105 line did not say so.
        if (line == account_tokens::kValueEnd) {
            key.AddValue(value);
            key.SetHasValues(true);
            // Without the reset, fields missing from the next value's lines would keep this
            // value's contents.
            value.Reset();
            return;
        }
        if (line == account_tokens::kKeyEnd) {
            // The split is at the first bar: "Port|Net|LAN" gives display text "Port" and category
            // "Net|LAN". The category must be taken first, because shortening the display text
            // discards it.
            const qsizetype bar = key.GetDisplayText().indexOf(QLatin1Char('|'));
            if (bar >= 0) {
                key.SetCategory(key.GetDisplayText().mid(bar + 1));
                key.SetDisplayText(key.GetDisplayText().left(bar));
            }
            token.AddKey(key);
            key.Clear();
            return;
        }
        if (line == QLatin1StringView(Info().endMarker)) {
            // A token read without an identification takes its title, so FindById can still reach
            // it.
            if (token.GetId().isEmpty())
                token.SetId(token.GetTitle());
            m_tokens.push_back(token);
            token.Clear();
            return;
        }
        QString text;
        const int code = ReadField(line, text);
        // The code alone decides which level a line belongs to; the objects of the other levels
        // are left as they are.
        m_tokenFields.Read(token, code, text);
        m_keyFields.Read(key, code, text);
        m_valueFields.Read(value, code, text);
    });
    QStringList titles;
    GetTitles(titles);
    return LogLoaded(Contents(), titles);
}

void CAccountTokens::Serialize(const QStringList& titles, QStringList& lines, const QString& contents) const
{
    // Tokens come out in list order, not in the order of the selection, and titles that match none
    // are ignored. The caller supplies the contents text, while SerializeAll passes the list's
    // own.
    WriteFileLines(lines, contents, QString(), [&](qsizetype& index) {
        for (const CAccountToken& token : m_tokens) {
            if (!titles.contains(token.GetTitle()))
                continue;
            m_tokenFields.Write(token, lines, index);
            WriteRawLine(QLatin1StringView(Info().endMarker), lines, index);
        }
        WriteSeparator(lines, index);
    });
}

void CAccountTokens::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    Serialize(titles, lines, Contents());
}

void CAccountTokens::DescribeEntries(QList<definitions::EntryFacts>& facts) const
{
    facts.clear();
    for (const CAccountToken& token : m_tokens)
        facts.append({ token.GetTitle(), QString(), {} });
}

const CAccountToken* CAccountTokens::Find(const QString& title) const
{
    const auto found
        = std::find_if(m_tokens.begin(), m_tokens.end(), [&](const CAccountToken& t) { return t.GetTitle() == title; });
    return found == m_tokens.end() ? nullptr : &*found;
}

// A token and its backups share one id. Backups are appended behind the token they copy, so the
// first match is the token itself while it is still in the list.
const CAccountToken* CAccountTokens::FindById(const QString& id) const
{
    const auto found
        = std::find_if(m_tokens.begin(), m_tokens.end(), [&](const CAccountToken& t) { return t.GetId() == id; });
    return found == m_tokens.end() ? nullptr : &*found;
}

void CAccountTokens::Remove(const QString& title)
{
    const auto found
        = std::find_if(m_tokens.begin(), m_tokens.end(), [&](const CAccountToken& t) { return t.GetTitle() == title; });
    if (found != m_tokens.end())
        m_tokens.erase(found);
}

// Keeps the token's position even when the new one has another title; an unknown title changes
// nothing.
void CAccountTokens::Replace(const QString& title, const CAccountToken& token)
{
    const auto found
        = std::find_if(m_tokens.begin(), m_tokens.end(), [&](const CAccountToken& t) { return t.GetTitle() == title; });
    if (found != m_tokens.end())
        *found = token;
}

void CAccountTokens::KeepOnly(const QStringList& titles)
{
    std::erase_if(m_tokens, [&](const CAccountToken& t) { return !titles.contains(t.GetTitle()); });
}

QStringList CAccountTokens::Dump() const
{
    QStringList lines;
    for (const CAccountToken& token : m_tokens) {
        lines << QStringLiteral("Token = ") + token.GetTitle() << QStringLiteral("Id    = ") + token.GetId();
        for (int k = 0; k < token.GetKeyCount(); ++k) {
            const CTokenKey& key = token.GetKeyAt(k);
            lines << QStringLiteral("  Key = ") + key.GetName();
            for (int v = 0; v < key.GetValueCount(); ++v)
                lines << QStringLiteral("    Value = ") + key.GetValueAt(v).GetName();
        }
    }
    // Every token adds at least two lines, so this placeholder appears only for an empty list.
    if (lines.isEmpty())
        lines << QStringLiteral("- None -");
    return lines;
}

// Updates every token that has the imported id, except earlier backups, and adds one report line
// for each. With no matching id, neither the list nor the report changes.
void CAccountTokens::Backup(const CAccountToken& imported, QStringList& report)
{
    const QString prefix = QStringLiteral("Automatic Backup of ");
    const QString dateText
        = QStringLiteral(", created %1 ").arg(QLocale().toString(GetServices().Now().date(), QLocale::ShortFormat));
    // Backups appended here are visited too and skipped by their title.
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i].GetId() != imported.GetId() || m_tokens[i].GetTitle().startsWith(prefix))
            continue;
        // This has to be a copy, and the tokens are reached by index throughout, because the
        // push_back below may move the vector's storage and leave references dangling.
        CAccountToken backup = m_tokens[i];
        QString title = prefix + m_tokens[i].GetTitle() + dateText;
        // The date text ends in a space, so a second backup of the same token on one day ends in "
        // I" and a third in " II".
        while (TitleExists(title))
            title += QLatin1Char('I');
        backup.SetTitle(title);
        m_tokens.push_back(backup);
        // Merging comes after the copy is stored, so the backup holds the old definition and the
        // original keeps its title and place.
        m_tokens[i].Merge(imported);
        // The report is the HTML writer's line mark-up: the title is text,
        // and a tab in it would start another cell.
        std::string shown = m_tokens[i].GetTitle().toStdString();
        // Tabs are replaced after the escaping, so the entity put in for them does not pass
        // through it.
        text::EscapeHtmlMarkup(shown);
        report.append(
            QStringLiteral("{TB}OK\tUpdated\t") + QString::fromStdString(shown).replace(u'\t', QStringLiteral("&#9;")));
    }
}

int CAccountTokens::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CAccountToken& token : m_tokens)
        titles.append(token.GetTitle());
    return int(titles.size());
}

AccountTokenEditor* CAccountTokens::Editor() const
{
    return GetServices().EditorOrLog<AccountTokenEditor>(kKind.kind, Contents(), kKind.editorName);
}

bool CAccountTokens::New()
{
    AccountTokenEditor* editor = Editor();
    CAccountToken token;
    // The editor is tested first, so a missing one ends the call before Run is reached.
    if (!editor || !editor->Run(token, true))
        return false;
    Add(token);
    return true;
}

bool CAccountTokens::Edit(const QString& title)
{
    AccountTokenEditor* editor = Editor();
    const CAccountToken* stored = Find(title);
    if (!editor || !stored)
        return false;
    // The editor changes a copy, so cancelling leaves the stored token as it was.
    CAccountToken token = *stored;
    if (!editor->Run(token, false))
        return false;
    // Looks up by the title from before the edit, since the copy may have been renamed.
    Replace(title, token);
    return true;
}

} // namespace tw::access
