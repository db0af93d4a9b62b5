#include "console/tools/TelnetDefList.h"

#include "console/definitions/DefinitionLoadProgress.h"
#include "console/definitions/DefinitionServices.h"
#include "console/scripts/LineValues.h"
#include "console/tools/TelnetDefEditor.h"

#include <array>

namespace tw::tools {

namespace {

using definitions::CDefinitionList;

constexpr qsizetype kPreSize = 25000;

QString fontLine(const LOGFONT& font)
{
    return QString::asprintf("%u %u %u %u %u %u %u %u %u %u %u %u %u ", std::uint32_t(font.lfHeight),
               std::uint32_t(font.lfWidth), std::uint32_t(font.lfEscapement), std::uint32_t(font.lfOrientation),
               std::uint32_t(font.lfWeight), unsigned(font.lfItalic), unsigned(font.lfUnderline),
               unsigned(font.lfStrikeOut), unsigned(font.lfCharSet), unsigned(font.lfOutPrecision),
               unsigned(font.lfClipPrecision), unsigned(font.lfQuality), unsigned(font.lfPitchAndFamily))
        + font.lfFaceName.left(LOGFONT::kMaxFaceName);
}

// Thirteen numbers, each after optional blanks; whatever follows the
// thirteenth and its one separating blank is the face name, blanks and all.
LOGFONT readFont(const QString& value)
{
    std::array<std::uint32_t, 13> numbers {};
    qsizetype pos = 0;
    for (std::uint32_t& number : numbers) {
        while (pos < value.size() && value.at(pos).isSpace())
            ++pos;
        const qsizetype start = pos;
        if (pos < value.size() && (value.at(pos) == QLatin1Char('-') || value.at(pos) == QLatin1Char('+')))
            ++pos;
        while (pos < value.size() && value.at(pos).isDigit())
            ++pos;
        number = scripts::LeadingDecimal(QStringView(value).mid(start, pos - start));
    }
    if (pos < value.size() && value.at(pos) == QLatin1Char(' '))
        ++pos;
    LOGFONT font;
    font.lfHeight = std::int32_t(numbers[0]);
    font.lfWidth = std::int32_t(numbers[1]);
    font.lfEscapement = std::int32_t(numbers[2]);
    font.lfOrientation = std::int32_t(numbers[3]);
    font.lfWeight = std::int32_t(numbers[4]);
    font.lfItalic = std::uint8_t(numbers[5]);
    font.lfUnderline = std::uint8_t(numbers[6]);
    font.lfStrikeOut = std::uint8_t(numbers[7]);
    font.lfCharSet = std::uint8_t(numbers[8]);
    font.lfOutPrecision = std::uint8_t(numbers[9]);
    font.lfClipPrecision = std::uint8_t(numbers[10]);
    font.lfQuality = std::uint8_t(numbers[11]);
    font.lfPitchAndFamily = std::uint8_t(numbers[12]);
    font.SetFaceName(value.mid(pos));
    return font;
}

QString maskedReply()
{
    return QStringLiteral("#Reply").leftJustified(16, QLatin1Char(' ')) + QStringLiteral("******\\r\\n");
}

} // namespace

CTelnetDefList::CTelnetDefList(definitions::CDefinitionServices& services, const QString& keyText)
    : CDefinitionList(services)
    , m_keyText(keyText)
{
}

int CTelnetDefList::IndexOf(const QString& title) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].GetTitle() == title)
            return int(i);
    return -1;
}

const CTelnetDef* CTelnetDefList::Find(const QString& title) const
{
    const int index = IndexOf(title);
    return index < 0 ? nullptr : &m_entries[std::size_t(index)];
}

int CTelnetDefList::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CTelnetDef& entry : m_entries)
        titles.append(entry.GetTitle());
    return int(titles.size());
}

int CTelnetDefList::GetFolders(QStringList& folders) const
{
    folders.clear();
    for (const CTelnetDef& entry : m_entries)
        folders.append(entry.GetFolder());
    return int(folders.size());
}

bool CTelnetDefList::Add(const CTelnetDef& definition)
{
    m_entries.push_back(definition);
    return true;
}

void CTelnetDefList::Update(const QString& title, const CTelnetDef& definition)
{
    const int index = IndexOf(title);
    if (index >= 0)
        m_entries[std::size_t(index)].Assign(definition);
}

bool CTelnetDefList::Remove(const QString& title)
{
    const int index = IndexOf(title);
    if (index < 0)
        return false;
    m_entries.erase(m_entries.begin() + index);
    return true;
}

int CTelnetDefList::Copy(const CTelnetDefList& other)
{
    if (&other != this)
        m_entries = other.m_entries;
    return other.GetCount();
}

void CTelnetDefList::WriteEntry(const CTelnetDef& d, QStringList& lines, qsizetype& index) const
{
    WriteStrings(100, d.GetAccessControl(), lines, index);
    WriteString(101, d.GetAddress(), lines, index);
    WriteUInt(102, d.GetAppearanceFlags(), lines, index);
    WriteUInt(103, d.GetBackspaceAsDelete() ? 1 : 0, lines, index);
    WriteUInt(104, d.GetBackgroundColour(), lines, index);
    WriteUInt(122, d.GetBoldTextColour(), lines, index);
    WriteUInt(105, d.GetTextColour(), lines, index);
    WriteUInt(106, d.GetColumns(), lines, index);
    WriteStrings(107, d.GetComment(), lines, index);
    WriteStrings(121, EncryptLines(d.GetDialogue(), m_keyText), lines, index);
    WriteUInt(108, d.GetExitOnDisconnect() ? 1 : 0, lines, index);
    WriteString(109, d.GetFolder(), lines, index);
    WriteUInt(110, d.GetHideLogo() ? 1 : 0, lines, index);
    WriteUInt(123, d.GetSensitive() ? 1 : 0, lines, index);
    WriteString(111, fontLine(d.GetFont()), lines, index);
    WriteString(112, SealSecret(d.GetPassword(), m_keyText), lines, index);
    WriteUInt(113, d.GetPort(), lines, index);
    WriteUInt(114, d.GetProtocol(), lines, index);
    WriteUInt(115, d.GetRows(), lines, index);
    WriteString(116, d.GetAgent(), lines, index);
    WriteUInt(117, d.GetTerminal(), lines, index);
    WriteString(118, d.GetTitle(), lines, index);
    WriteUInt(119, d.GetAddressMode(), lines, index);
    WriteString(120, d.GetUserName(), lines, index);
    WriteSeparator(lines, index);
    WriteRawLine(QStringLiteral("@C@"), lines, index);
    WriteSeparator(lines, index);
}

void CTelnetDefList::Serialize(const QStringList& titles, QStringList& lines, const QString& contents) const
{
    lines.clear();
    lines.resize(kPreSize);
    qsizetype index = 0;
    WriteFileHeader(lines, index, QLatin1StringView(kContents));
    for (const CTelnetDef& entry : m_entries)
        if (titles.contains(entry.GetTitle()))
            WriteEntry(entry, lines, index);
    WriteFileTrailer(lines, index, contents);
    lines.resize(index);
}

void CTelnetDefList::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    Serialize(titles, lines, QLatin1StringView(kContents));
}

void CTelnetDefList::ReadEntryLine(CTelnetDef& d, const QString& line) const
{
    QString value;
    const int code = CDefinitionList::ReadField(line, value);
    const std::uint32_t number = scripts::LeadingDecimal(value);
    switch (code) {
    case 100:
        d.AddAccessControl(value);
        break;
    case 107:
        d.AddCommentLine(value);
        break;
    case 121:
        d.AddDialogueLine(value);
        break;
    case 101:
        d.SetAddress(value);
        break;
    case 109:
        d.SetFolder(value);
        break;
    case 112:
        d.SetPassword(OpenSecret(value, m_keyText));
        break;
    case 116:
        d.SetAgent(value);
        break;
    case 118:
        d.SetTitle(value);
        break;
    case 120:
        d.SetUserName(value);
        break;
    case 103:
        d.SetBackspaceAsDelete(number != 0);
        break;
    case 108:
        d.SetExitOnDisconnect(number != 0);
        break;
    case 110:
        d.SetHideLogo(number != 0);
        break;
    case 123:
        d.SetSensitive(number != 0);
        break;
    case 102:
        d.SetAppearanceFlags(number);
        break;
    case 104:
        d.SetBackgroundColour(number);
        break;
    case 105:
        d.SetTextColour(number);
        break;
    case 106:
        d.SetColumns(number);
        break;
    case 113:
        d.SetPort(number);
        break;
    case 114:
        d.SetProtocol(number);
        break;
    case 115:
        d.SetRows(number);
        break;
    case 117:
        d.SetTerminal(number);
        break;
    case 119:
        d.SetAddressMode(number);
        break;
    case 122:
        d.SetBoldTextColour(number);
        break;
    case 111:
        d.SetFont(readFont(value));
        break;
    default:
        break;
    }
}

bool CTelnetDefList::Parse(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    RemoveAll();
    CTelnetDef working;
    QStringList titlesRead;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (progress)
            progress->SetItemPercent(i, lines.size());
        const QString& line = lines[i];
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1StringView("@C@")) {
            if (!working.GetTitle().isEmpty()) {
                titlesRead.append(working.GetTitle());
                working.SetDialogue(DecryptLines(working.GetDialogue(), m_keyText));
                Add(working);
            }
            working.Reset();
            continue;
        }
        if (line.contains(QLatin1Char(' ')))
            ReadEntryLine(working, line);
    }
    LogLoaded(QLatin1StringView(kContents), titlesRead);
    return true;
}

bool CTelnetDefList::Load(definitions::DefinitionLoadProgress* progress, QString& error)
{
    QStringList lines;
    const QString contents = QLatin1StringView(kContents);
    if (!LoadUserFile(lines, contents, GetServices().Files().GetFileName(definitions::kTelnetClients), error))
        return false;
    return Parse(progress, lines);
}

bool CTelnetDefList::Write(const QStringList& lines, QString& error)
{
    return SaveUserFile(
        lines, QLatin1StringView(kContents), GetServices().Files().GetFileName(definitions::kTelnetClients), error);
}

bool CTelnetDefList::Save(QString& error)
{
    QStringList lines;
    SerializeAll(lines);
    return Write(lines, error);
}

void CTelnetDefList::MaskSensitiveReplies()
{
    for (CTelnetDef& entry : m_entries) {
        if (!entry.GetSensitive())
            continue;
        QStringList dialogue = entry.GetDialogue();
        for (QString& line : dialogue)
            if (line.startsWith(QLatin1StringView("#Reply")))
                line = maskedReply();
        entry.SetDialogue(dialogue);
        entry.SetPassword(QString());
    }
}

TelnetDefEditor* CTelnetDefList::Editor() const
{
    return GetServices().EditorOrLog<TelnetDefEditor>(
        definitions::kTelnetClients, QLatin1StringView(kContents), "telnet client");
}

bool CTelnetDefList::New()
{
    TelnetDefEditor* editor = Editor();
    if (!editor)
        return false;
    QStringList titles;
    QStringList folders;
    GetTitles(titles);
    GetFolders(folders);
    CTelnetDef definition;
    if (!editor->Run(definition, true, titles, folders))
        return false;
    return Add(definition);
}

bool CTelnetDefList::Edit(const QString& title)
{
    const CTelnetDef* stored = Find(title);
    if (!stored)
        return false;
    TelnetDefEditor* editor = Editor();
    if (!editor)
        return false;
    QStringList titles;
    QStringList folders;
    GetTitles(titles);
    GetFolders(folders);
    CTelnetDef definition = *stored;
    if (!editor->Run(definition, false, titles, folders))
        return false;
    Update(title, definition);
    return true;
}

} // namespace tw::tools
