#include "console/tools/TelnetDefList.h"

#include "console/scripts/LineValues.h"

namespace tw::tools {

namespace {

constexpr qsizetype kPreSize = 25000;

QString fontLine(const LOGFONT& font)
{
    return font.NumbersText() + font.lfFaceName.left(LOGFONT::kMaxFaceName);
}

// Thirteen numbers, each after optional blanks; whatever follows the
// thirteenth and its one separating blank is the face name, blanks and all.
LOGFONT readFont(const QString& value)
{
    LOGFONT::Numbers13 numbers {};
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
    LOGFONT font = LOGFONT::FromNumbers(numbers);
    font.SetFaceName(value.mid(pos));
    return font;
}

QString maskedReply()
{
    return QStringLiteral("#Reply").leftJustified(16, QLatin1Char(' ')) + QStringLiteral("******\\r\\n");
}

} // namespace

CTelnetDefList::CTelnetDefList(definitions::CDefinitionServices& services, SealedSecret secret, const QString& keyText)
    : CDefinitionStore(services, definitions::kTelnetClients, kContents, "telnet client", kPreSize, FolderOrder::Store)
    , m_secret(std::move(secret))
    , m_keyText(keyText)
{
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
    WriteString(112, m_secret.Seal(d.GetPassword()), lines, index);
    WriteUInt(113, d.GetPort(), lines, index);
    WriteUInt(114, d.GetProtocol(), lines, index);
    WriteUInt(115, d.GetRows(), lines, index);
    WriteString(116, d.GetAgent(), lines, index);
    WriteUInt(117, d.GetTerminal(), lines, index);
    WriteString(118, d.GetTitle(), lines, index);
    WriteUInt(119, d.GetAddressMode(), lines, index);
    WriteString(120, d.GetUserName(), lines, index);
}

void CTelnetDefList::ReadEntryLine(CTelnetDef& d, int code, const QString& value) const
{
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
        d.SetPassword(m_secret.Open(value));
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

void CTelnetDefList::Complete(CTelnetDef& definition) const
{
    definition.SetDialogue(DecryptLines(definition.GetDialogue(), m_keyText));
}

void CTelnetDefList::MaskSensitiveReplies()
{
    for (CTelnetDef& entry : Entries()) {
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

} // namespace tw::tools
