#include "console/access/AccountTokens.h"
#include "console/access/AccountTokenEditor.h"

#include "console/definitions/DefinitionServices.h"

#include <QLocale>

#include <algorithm>

namespace tw::access {
namespace {

void writeKey(const CTokenKey& key, QStringList& lines, qsizetype& index)
{
    using definitions::CDefinitionList;
    CDefinitionList::WriteString(102, key.GetName(), lines, index);
    CDefinitionList::WriteString(104,
        key.GetCategory().isEmpty() ? key.GetDisplayText()
                                    : key.GetDisplayText() + QLatin1Char('|') + key.GetCategory(),
        lines, index);
    CDefinitionList::WriteStrings(103, key.GetDescription(), lines, index);
    CDefinitionList::WriteUInt(101, key.IsEnabled() ? 1 : 0, lines, index);
    CDefinitionList::WriteUInt(105, key.HasValues() ? 1 : 0, lines, index);
    CDefinitionList::WriteUInt(106, unsigned(key.GetType()), lines, index);
    CDefinitionList::WriteSeparator(lines, index);
    for (int i = 0; i < key.GetValueCount(); ++i) {
        const CTokenValue& value = key.GetValueAt(i);
        CDefinitionList::WriteString(202, value.GetName(), lines, index);
        CDefinitionList::WriteString(204, value.GetDisplayText(), lines, index);
        CDefinitionList::WriteStrings(203, value.GetDescription(), lines, index);
        CDefinitionList::WriteUInt(201, value.IsEnabled() ? 1 : 0, lines, index);
        CDefinitionList::WriteUInt(205, unsigned(value.GetType()), lines, index);
        CDefinitionList::WriteSeparator(lines, index);
        CDefinitionList::WriteRawLine(QStringLiteral("@L@"), lines, index);
    }
    CDefinitionList::WriteSeparator(lines, index);
    CDefinitionList::WriteRawLine(QStringLiteral("@K@"), lines, index);
}

void writeToken(const CAccountToken& token, QStringList& lines, qsizetype& index)
{
    using definitions::CDefinitionList;
    CDefinitionList::WriteString(303, token.GetTitle(), lines, index);
    CDefinitionList::WriteString(305, token.GetId(), lines, index);
    CDefinitionList::WriteStrings(304, token.GetComment(), lines, index);
    CDefinitionList::WriteSeparator(lines, index);
    for (int i = 0; i < token.GetKeyCount(); ++i)
        writeKey(token.GetKeyAt(i), lines, index);
    CDefinitionList::WriteSeparator(lines, index);
    CDefinitionList::WriteRawLine(QStringLiteral("@T@"), lines, index);
}

} // namespace

CAccountTokens::CAccountTokens(definitions::CDefinitionServices& services)
    : CDefinitionList(services, kKind)
{
}

bool CAccountTokens::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    m_tokens.clear();
    CAccountToken token;
    CTokenKey key;
    CTokenValue value;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ReportLine(progress, i, lines.size());
        const QString& line = lines[i];
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1String("@L@")) {
            key.AddValue(value);
            key.SetHasValues(true);
            value.Reset();
            continue;
        }
        if (line == QLatin1String("@K@")) {
            const qsizetype bar = key.GetDisplayText().indexOf(QLatin1Char('|'));
            if (bar >= 0) {
                key.SetCategory(key.GetDisplayText().mid(bar + 1));
                key.SetDisplayText(key.GetDisplayText().left(bar));
            }
            token.AddKey(key);
            key.Clear();
            continue;
        }
        if (line == QLatin1String("@T@")) {
            if (token.GetId().isEmpty())
                token.SetId(token.GetTitle());
            m_tokens.push_back(token);
            token.Clear();
            continue;
        }
        QString text;
        switch (ReadField(line, text)) {
        case 101:
            key.SetEnabled(text.toUInt() != 0);
            break;
        case 102:
            key.SetName(text);
            break;
        case 103:
            key.AddDescriptionLine(text);
            break;
        case 104:
            key.SetDisplayText(text);
            break;
        case 105:
            key.SetHasValues(text.toUInt() != 0);
            break;
        case 106:
            key.SetType(text.toInt());
            break;
        case 201:
            value.SetEnabled(text.toUInt() != 0);
            break;
        case 202:
            value.SetName(text);
            break;
        case 203:
            value.AddDescriptionLine(text);
            break;
        case 204:
            value.SetDisplayText(text);
            break;
        case 205:
            value.SetType(text.toInt());
            break;
        case 303:
            token.SetTitle(text);
            break;
        case 304:
            token.AddCommentLine(text);
            break;
        case 305:
            token.SetId(text);
            break;
        default:
            break;
        }
    }
    QStringList titles;
    GetTitles(titles);
    return LogLoaded(Contents(), titles);
}

void CAccountTokens::Serialize(const QStringList& titles, QStringList& lines, const QString& contents) const
{
    lines.clear();
    lines.resize(Info().preSize);
    qsizetype index = 0;
    WriteFileHeader(lines, index, contents);
    for (const CAccountToken& token : m_tokens)
        if (titles.contains(token.GetTitle()))
            writeToken(token, lines, index);
    WriteSeparator(lines, index);
    WriteFileTrailer(lines, index, QString());
    lines.resize(index);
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
    if (lines.isEmpty())
        lines << QStringLiteral("- None -");
    return lines;
}

void CAccountTokens::Backup(const CAccountToken& imported, QStringList& report)
{
    const QString prefix = QStringLiteral("Automatic Backup of ");
    const QString dateText
        = QStringLiteral(", created %1 ").arg(QLocale().toString(GetServices().Now().date(), QLocale::ShortFormat));
    // Backups appended here are visited too and skipped by their title.
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i].GetId() != imported.GetId() || m_tokens[i].GetTitle().startsWith(prefix))
            continue;
        CAccountToken backup = m_tokens[i];
        QString title = prefix + m_tokens[i].GetTitle() + dateText;
        while (TitleExists(title))
            title += QLatin1Char('I');
        backup.SetTitle(title);
        m_tokens.push_back(backup);
        m_tokens[i].Merge(imported);
        report.append(QStringLiteral("{TB}OK\tUpdated\t") + m_tokens[i].GetTitle());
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
    CAccountToken token = *stored;
    if (!editor->Run(token, false))
        return false;
    Replace(title, token);
    return true;
}

} // namespace tw::access
