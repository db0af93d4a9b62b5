/*
 * Turns the unattended options into text lines and text lines back into values. Both ways end in
 * takeLine: the reading constructor hands it the lines of a file, Build the lines it has just put
 * together, so after Build the getters return what a later reading of those lines gives.
 * keyedValue is the one parser, shared by takeLine and the masking for the log. The kept lines
 * hold the password encoded while its field holds plain text, so Build and a later reading need
 * the same codec key.
 */
#include "console/shell/UnattendedOptions.h"

#include "common/net/HexValueCodec.h"
#include "common/security/MachineIdentity.h"
#include "console/core/FirstLine.h"
#include "console/core/InstalledSetting.h"
#include "console/core/LogFunctions.h"
#include "console/core/TextFile.h"

#include <ctime>
#include <optional>

namespace tw {
namespace {

// Keys must have two digits, as keyedValue takes two characters for the key and skips a third:
// "9=ab" would give key 9 but the value "b".
enum Key : int {
    kUserName = 10,
    kPassword = 11,
    kServerAddress = 12,
    kServerPort = 13,
    kSession = 14,
    kLockProgram = 15,
    kMinimize = 16,
    kServiceHostMode = 17,
    kLogFolder = 18,
    kLogRxToFile = 19,
    kLogRxToWindow = 20,
    kLogTxToFile = 21,
    kLogTxToWindow = 22,
};

// A least width, not a limit: leftJustified leaves a longer value whole, and keyedValue removes
// the padding again.
constexpr int kValueWidth = 30;

struct KeyedValue {
    int key = 0;
    QString value;
    qsizetype commentAt = 0; // where the kept part of the line ends
};

// A value line: the part before the blank that precedes the last "#" (the
// name comment the writer puts after every value, so a value may hold "#"),
// trailing white space removed, longer than two characters; the key is the
// number in its first two characters, the value starts at the fourth.
std::optional<KeyedValue> keyedValue(const QString& line)
{
    const qsizetype hash = line.lastIndexOf(u'#');
    // Passes over lines without "#" (-1) and header lines whose one "#" is their first character
    // (0).
    if (hash < 1)
        return std::nullopt;
    QString kept = line.left(hash - 1);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    // An empty value still counts: "14=" and its padding shrink to three characters, which gives
    // key 14 and an empty text.
    if (kept.size() <= 2)
        return std::nullopt;
    int key = 0;
    for (const QChar c : kept.left(2)) {
        // A line that does not start with a digit keeps key 0, which no option has.
        if (!c.isDigit())
            break;
        key = key * 10 + c.digitValue();
    }
    return KeyedValue { key, kept.mid(3), hash - 1 };
}

// The decimal number at the start of `text` (an optional sign, then
// digits); 0 when there is none.
int leadingNumber(const QString& text)
{
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    bool ok = false;
    // The wide type takes the unsigned numbers that numberLine writes, up to 4294967295, before
    // the cast narrows them. A lone sign or an overflow of long long leaves `ok` false.
    const long long value = text.left(end).toLongLong(&ok);
    return ok ? static_cast<int>(value) : 0;
}

// `name` must hold no "#", since keyedValue cuts the line at the last one. Key 14, value "A" and
// name "Session" give "14=A", 29 padding blanks and " # Session".
QString valueLine(int key, const QString& value, const char* name)
{
    return QString::number(key) + u'=' + FirstLine(value).leftJustified(kValueWidth, u' ') + QStringLiteral(" # ")
        + QLatin1String(name);
}

// Written as unsigned, so -1 becomes "4294967295", which leadingNumber turns back into -1.
QString numberLine(int key, int value, const char* name)
{
    return valueLine(key, QString::number(static_cast<unsigned>(value)), name);
}

// The codec changes `text` in place, so the caller's password stays as it was; takeLine undoes
// this step with the same key.
QString encoded(const QString& password, const QString& codecKey)
{
    std::string text = password.toStdString();
    text::EncryptHexValue(text, codecKey.toStdString());
    return QString::fromStdString(text);
}

// Local time, in the form that the C locale in force gives to "%c".
QString creationTime(const QDateTime& created)
{
    const std::time_t seconds = static_cast<std::time_t>(created.toSecsSinceEpoch());
    std::tm local {};
    ::localtime_r(&seconds, &local);
    char text[128] = {};
    std::strftime(text, sizeof text, "%c", &local);
    return QString::fromLocal8Bit(text);
}

} // namespace

QString CUnattendedOptions::GetCodecKey(const registry::Registry& machine, security::CMachineIdentity& identity)
{
    return InstalledText(machine, kCodecTextName, QString::fromLatin1(kDefaultCodecText))
        + QString::fromStdString(identity.GetId());
}

QStringList CUnattendedOptions::MaskedLines(const QStringList& lines)
{
    QStringList masked;
    for (const QString& line : lines) {
        const std::optional<KeyedValue> keyed = keyedValue(line);
        // The first three characters and everything from the blank before the "#" stay. The stars
        // replace value and padding alike, so the value's length does not show.
        if (keyed && keyed->key == kPassword)
            masked.append(line.left(3) + QStringLiteral("********") + line.mid(keyed->commentAt));
        else
            masked.append(line);
    }
    return masked;
}

CUnattendedOptions::CUnattendedOptions(const QString& path, const QString& codecKey)
{
    QStringList lines;
    // A file written by hand may begin with a UTF-8 byte-order mark.
    CTextFile(path).ReadWithoutMark(lines, true);
    LogLines(QStringLiteral("Unattended Options"), MaskedLines(lines), kLogGeneral, kStatusInformation);
    for (const QString& line : lines)
        takeLine(line, codecKey);
    // Moved last, after the loop has read them. They are kept unmasked, so Write can put out the
    // same values again.
    m_lines = std::move(lines);
}

// A key that occurs twice ends with the value of its later line, as a match overwrites the field.
void CUnattendedOptions::takeLine(const QString& line, const QString& codecKey)
{
    const std::optional<KeyedValue> keyed = keyedValue(line);
    if (!keyed)
        return;
    static constexpr std::pair<int, QString CUnattendedOptions::*> kTexts[] = {
        { kUserName, &CUnattendedOptions::m_userName },
        { kServerAddress, &CUnattendedOptions::m_serverAddress },
        { kServerPort, &CUnattendedOptions::m_serverPort },
        { kSession, &CUnattendedOptions::m_session },
        { kLogFolder, &CUnattendedOptions::m_logFolder },
    };
    static constexpr std::pair<int, int CUnattendedOptions::*> kNumbers[] = {
        { kLockProgram, &CUnattendedOptions::m_lockProgram },
        { kMinimize, &CUnattendedOptions::m_minimize },
        { kServiceHostMode, &CUnattendedOptions::m_serviceHostMode },
        { kLogRxToFile, &CUnattendedOptions::m_logRxToFile },
        { kLogRxToWindow, &CUnattendedOptions::m_logRxToWindow },
        { kLogTxToFile, &CUnattendedOptions::m_logTxToFile },
        { kLogTxToWindow, &CUnattendedOptions::m_logTxToWindow },
    };
    // Handled apart from kTexts, which would store the encoded text as it stands.
    if (keyed->key == kPassword) {
        std::string text = keyed->value.toStdString();
        text::DecryptHexValue(text, codecKey.toStdString());
        m_password = QString::fromStdString(text);
    }
    for (const auto& [key, member] : kTexts) {
        if (key == keyed->key)
            this->*member = keyed->value;
    }
    for (const auto& [key, member] : kNumbers) {
        if (key == keyed->key)
            this->*member = leadingNumber(keyed->value);
    }
}

// All thirteen keys are written once, so takeLine replaces every value left by an earlier Build or
// file. The getters then return values as the lines carry them, a user name without its trailing
// blanks for instance. The order of the lines does not matter for reading.
void CUnattendedOptions::Build(const QString& userName, const QString& password, const QString& serverAddress,
    const QString& serverPort, const QString& session, int lockProgram, int minimize, int serviceHostMode,
    const QString& logFolder, int logRxToFile, int logRxToWindow, int logTxToFile, int logTxToWindow,
    const QString& codecKey, const QDateTime& created)
{
    m_lines = {
        QStringLiteral("#"),
        QStringLiteral("# Unattended Operation Parameters"),
        QStringLiteral("#"),
        QStringLiteral("# Created: ") + creationTime(created),
        QStringLiteral("#"),
        valueLine(kUserName, userName, "Username"),
        valueLine(kPassword, encoded(password, codecKey), "Password"),
        valueLine(kServerAddress, serverAddress, "Authorization Server Address"),
        valueLine(kServerPort, serverPort, "Authorization Server Port"),
        valueLine(kSession, session, "Session"),
        numberLine(kLockProgram, lockProgram, "Lock Program"),
        numberLine(kMinimize, minimize, "Minimize"),
        numberLine(kServiceHostMode, serviceHostMode, "Service Display Host Mode"),
        valueLine(kLogFolder, logFolder, "Logfile Directory"),
        numberLine(kLogRxToWindow, logRxToWindow, "Log Rx to Window"),
        numberLine(kLogRxToFile, logRxToFile, "Log Rx to File"),
        numberLine(kLogTxToWindow, logTxToWindow, "Log Tx to Window"),
        numberLine(kLogTxToFile, logTxToFile, "Log Tx to File"),
        QStringLiteral("#"),
    };
    for (const QString& line : m_lines)
        takeLine(line, codecKey);
}

bool CUnattendedOptions::Write(const QString& path) const
{
    CTextFile file(path);
    // Has to precede Write, the call that makes the file.
    file.SetPrivate();
    return file.Write(m_lines, true);
}

} // namespace tw
