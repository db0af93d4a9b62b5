/*
 * Maps telnet definitions to coded lines and handles the two fields that need their own
 * conversion: the font, packed into one line, and the dialogue, encrypted as a whole list. Writing
 * encrypts the dialogue inside the field table, while reading gathers the stored lines as they are
 * and leaves decryption to Complete. Both sides must use the same key text, which the constructor
 * passes to the table and keeps in m_keyText.
 */
#include "console/tools/TelnetDefList.h"

#include "console/scripts/LineValues.h"

namespace tw::tools {

namespace {

QString fontLine(const LOGFONT& font)
{
    // The face name goes last because it may contain blanks; readFont takes all the text after the
    // numbers as the name.
    return font.NumbersText() + font.lfFaceName.left(LOGFONT::kMaxFaceName);
}

// Thirteen numbers, each after optional blanks; whatever follows the
// thirteenth and its one separating blank is the face name, blanks and all.
LOGFONT readFont(const QString& value)
{
    LOGFONT::Numbers13 numbers {};
    qsizetype pos = 0;
    // The loop runs thirteen times even on short text, since each step checks the end first. The
    // fixed count also keeps digits in the name apart from the numbers: if the thirteenth number
    // is followed by " 8514oem", the digit scan stops at the blank and the name is read as
    // "8514oem".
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
    // Only one blank is skipped, so a face name that itself begins with a blank keeps it.
    if (pos < value.size() && value.at(pos) == QLatin1Char(' '))
        ++pos;
    LOGFONT font = LOGFONT::FromNumbers(numbers);
    font.SetFaceName(value.mid(pos));
    return font;
}

QString maskedReply()
{
    // "#Reply" is padded with ten blanks to 16 columns. The doubled backslashes put the characters
    // \r\n into the text, not a real line break, so the masked reply remains a single script line.
    return QStringLiteral("#Reply").leftJustified(16, QLatin1Char(' ')) + QStringLiteral("******\\r\\n");
}

} // namespace

namespace telnet_def_list {

using Fields = definitions::FieldTable<CTelnetDef>;

// As the chain sets the line order, codes 121, 122 and 123 stand among lower ones and must keep
// their places.
Fields fields(const SealedSecret& secret, const QString& keyText)
{
    Fields table(scripts::LeadingDecimal);
    table.Lines(100, &CTelnetDef::GetAccessControl, &CTelnetDef::AddAccessControl)
        .Text(101, &CTelnetDef::GetAddress, &CTelnetDef::SetAddress)
        .Number(102, &CTelnetDef::GetAppearanceFlags, &CTelnetDef::SetAppearanceFlags)
        .Flag(103, &CTelnetDef::GetBackspaceAsDelete, &CTelnetDef::SetBackspaceAsDelete)
        .Number(104, &CTelnetDef::GetBackgroundColour, &CTelnetDef::SetBackgroundColour)
        .Number(122, &CTelnetDef::GetBoldTextColour, &CTelnetDef::SetBoldTextColour)
        .Number(105, &CTelnetDef::GetTextColour, &CTelnetDef::SetTextColour)
        .Number(106, &CTelnetDef::GetColumns, &CTelnetDef::SetColumns)
        .Lines(107, &CTelnetDef::GetComment, &CTelnetDef::AddCommentLine)
        .Custom(
            121,
            [keyText](const CTelnetDef& d, QStringList& lines, qsizetype& index) {
                // The definition itself keeps its dialogue plain; only the lines written out are
                // encrypted. The key is captured by value because the lambda is used after this
                // function has returned.
                definitions::CDefinitionList::WriteStrings(121, EncryptLines(d.GetDialogue(), keyText), lines, index);
            },
            [](CTelnetDef& d, const QString& value) { d.AddDialogueLine(value); })
        .Flag(108, &CTelnetDef::GetExitOnDisconnect, &CTelnetDef::SetExitOnDisconnect)
        .Text(109, &CTelnetDef::GetFolder, &CTelnetDef::SetFolder)
        .Flag(110, &CTelnetDef::GetHideLogo, &CTelnetDef::SetHideLogo)
        .Flag(123, &CTelnetDef::GetSensitive, &CTelnetDef::SetSensitive)
        .Custom(
            111,
            [](const CTelnetDef& d, QStringList& lines, qsizetype& index) {
                definitions::CDefinitionList::WriteString(111, fontLine(d.GetFont()), lines, index);
            },
            [](CTelnetDef& d, const QString& value) { d.SetFont(readFont(value)); })
        .Secret(112, &CTelnetDef::GetPassword, &CTelnetDef::SetPassword, secret)
        .Number(113, &CTelnetDef::GetPort, &CTelnetDef::SetPort)
        .Number(114, &CTelnetDef::GetProtocol, &CTelnetDef::SetProtocol)
        .Number(115, &CTelnetDef::GetRows, &CTelnetDef::SetRows)
        .Text(116, &CTelnetDef::GetAgent, &CTelnetDef::SetAgent)
        .Number(117, &CTelnetDef::GetTerminal, &CTelnetDef::SetTerminal)
        .Text(118, &CTelnetDef::GetTitle, &CTelnetDef::SetTitle)
        .Number(119, &CTelnetDef::GetAddressMode, &CTelnetDef::SetAddressMode)
        .Text(120, &CTelnetDef::GetUserName, &CTelnetDef::SetUserName);
    return table;
}

} // namespace telnet_def_list

CTelnetDefList::CTelnetDefList(definitions::CDefinitionServices& services, SealedSecret secret, const QString& keyText)
    : CDefinitionStore(services, kKind, telnet_def_list::fields(secret, keyText))
    , m_keyText(keyText)
{
}

void CTelnetDefList::Complete(CTelnetDef& definition) const
{
    // Needs all dialogue lines to have been read, because DecryptLines looks for the marker in the
    // first element and then decrypts the rest. Before this call the dialogue still holds the
    // stored lines.
    definition.SetDialogue(DecryptLines(definition.GetDialogue(), m_keyText));
}

void CTelnetDefList::MaskSensitiveReplies()
{
    for (CTelnetDef& entry : Entries()) {
        // Entries not flagged sensitive keep both their replies and their password.
        if (!entry.GetSensitive())
            continue;
        // The getter gives a const reference, so a copy is edited and set back. Lines that do not
        // start with "#Reply" stay as they are, and the number and order of lines do not change.
        QStringList dialogue = entry.GetDialogue();
        for (QString& line : dialogue)
            if (line.startsWith(QLatin1StringView("#Reply")))
                line = maskedReply();
        entry.SetDialogue(dialogue);
        entry.SetPassword(QString());
    }
}

} // namespace tw::tools
