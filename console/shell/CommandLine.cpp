/*
 * Turns the program's arguments into flags and texts. JoinArguments makes one line of them, and
 * Parse consumes that line from the left, trying the rows of kOptions through MatchOption. The
 * flags are shared state: one that is set shuts its option out of later matching.
 * ApplyUnattendedOptions fills the same flags and texts from an options object.
 * ConcealPasswordArguments works on argv itself, so whatever still needs the password must copy
 * the arguments before it runs.
 */
#include "console/shell/CommandLine.h"

#include "console/core/LogFunctions.h"
#include "console/shell/UnattendedOptions.h"

#include <cstring>
#include <optional>
#include <strings.h>

namespace tw {
namespace {

// A row without a text is a bare switch; with one, the option carries a value that is stored under
// that index.
struct OptionRow {
    const char* option;
    CCommandLine::Flag flag;
    std::optional<CCommandLine::Text> text;
};

constexpr CCommandLine::Flag keyFlag(int slot)
{
    // Relies on the ten key flags having consecutive values from kKey0Flag on, as keyText does for
    // the key texts.
    return static_cast<CCommandLine::Flag>(CCommandLine::kKey0Flag + slot);
}

constexpr CCommandLine::Text keyText(int slot)
{
    return static_cast<CCommandLine::Text>(CCommandLine::kKey0Text + slot);
}

// The order of matching.
constexpr OptionRow kOptions[] = {
    { "-auto=", CCommandLine::kUnattendedFlag, CCommandLine::kUnattendedFileText },
    { "-asaddr=", CCommandLine::kServerAddressFlag, CCommandLine::kServerAddressText },
    { "-asport=", CCommandLine::kServerPortFlag, CCommandLine::kServerPortText },
    { "-b", CCommandLine::kBecomeFlag, std::nullopt },
    { "-sb", CCommandLine::kBecomeStandardFlag, std::nullopt },
    { "-cfg=", CCommandLine::kSessionFlag, CCommandLine::kSessionTitleText },
    { "-sui", CCommandLine::kSimpleUiFlag, std::nullopt },
    { "-session=", CCommandLine::kSessionFlag, CCommandLine::kSessionTitleText },
    { "-sh", CCommandLine::kServiceHostFlag, std::nullopt },
    { "-i", CCommandLine::kIconizedFlag, std::nullopt },
    { "-k0=", keyFlag(0), keyText(0) },
    { "-k1=", keyFlag(1), keyText(1) },
    { "-k2=", keyFlag(2), keyText(2) },
    { "-k3=", keyFlag(3), keyText(3) },
    { "-k4=", keyFlag(4), keyText(4) },
    { "-k5=", keyFlag(5), keyText(5) },
    { "-k6=", keyFlag(6), keyText(6) },
    { "-k7=", keyFlag(7), keyText(7) },
    { "-k8=", keyFlag(8), keyText(8) },
    { "-k9=", keyFlag(9), keyText(9) },
    { "-k", CCommandLine::kKeyManagerFlag, std::nullopt },
    { "-l", CCommandLine::kLockedOutFlag, std::nullopt },
    { "-m", CCommandLine::kMultiAllowedFlag, std::nullopt },
    { "-nohtml", CCommandLine::kNoHtmlFlag, std::nullopt },
    { "-nowelcome", CCommandLine::kNoWelcomeFlag, std::nullopt },
    { "-pwd=", CCommandLine::kPasswordFlag, CCommandLine::kPasswordText },
    { "-q", CCommandLine::kQuietFlag, std::nullopt },
    { "-u=", CCommandLine::kInstallationKeyFlag, CCommandLine::kInstallationKeyText },
    { "-usr=", CCommandLine::kUserNameFlag, CCommandLine::kUserNameText },
};

// Must stay equal to the password row of kOptions, or Parse would accept a spelling that
// ConcealPasswordArguments leaves in argv.
constexpr const char* kPasswordOption = "-pwd=";

// What follows the first blank of `text`; nothing when it has none.
QString afterFirstBlank(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? QString() : text.mid(blank + 1);
}

} // namespace

// Puts back the quotes that a shell has already removed, so that MatchOption can tell a blank
// inside a value from one between options. The argument -usr=John Doe becomes -usr="John Doe",
// with the quotes behind the first equals sign, while My File is quoted as a whole.
QString CCommandLine::JoinArguments(const QStringList& arguments)
{
    QStringList words;
    for (const QString& argument : arguments) {
        if (!argument.contains(u' ')) {
            words.append(argument);
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        if (argument.startsWith(u'-') && equals > 0)
            words.append(argument.left(equals + 1) + u'"' + argument.mid(equals + 1) + u'"');
        else
            words.append(u'"' + argument + u'"');
    }
    return words.join(u' ');
}

// Requires the argument strings to lie back to back in memory in the order of argv, as Linux lays
// them out at program start, since whole byte ranges are moved. With "prog", "-pwd=abc", "-q" it
// removes 9 bytes: the 3 bytes of "-q" move down, the last 9 become zero, and argc drops from 3 to
// 2. The index stays put after a removal, because the next word now sits in the same slot and may
// be a password too.
void CCommandLine::ConcealPasswordArguments(int& argc, char** argv)
{
    const std::size_t optionLength = std::strlen(kPasswordOption);
    int i = 1;
    while (i < argc) {
        if (::strncasecmp(argv[i], kPasswordOption, optionLength) != 0) {
            ++i;
            continue;
        }
        // The words after it move down over it, and the bytes set free at
        // the end become zeros: no mask that would tell the length.
        const std::size_t removed = std::strlen(argv[i]) + 1;
        char* const end = argv[argc - 1] + std::strlen(argv[argc - 1]) + 1;
        char* const from = argv[i] + removed;
        std::memmove(argv[i], from, std::size_t(end - from));
        std::memset(end - removed, 0, removed);
        // Each later pointer moves down one slot and back by the removed bytes, following its
        // string.
        for (int j = i + 1; j < argc; ++j)
            argv[j - 1] = argv[j] - removed;
        --argc;
        argv[argc] = nullptr;
    }
}

// Matches by prefix, ignoring case, and writes to its outputs only when it returns true. For a
// switch the rest of the word is dropped, so "-quiet" counts as "-q".
bool CCommandLine::MatchOption(
    const QString& option, const QString& passText, QString& remaining, bool& flag, QString* text)
{
    if (!passText.startsWith(option, Qt::CaseInsensitive))
        return false;
    if (text == nullptr) {
        flag = true;
        remaining = afterFirstBlank(passText).trimmed();
        return true;
    }
    const QString rest = passText.mid(option.size());
    // An option that ends the line right after its equals sign is no match and leaves its flag
    // clear, whereas an empty pair of quotes sets the flag with an empty text.
    if (rest.isEmpty())
        return false;
    flag = true;
    // A quoted value may hold blanks: -usr="John Doe" -q yields John Doe and leaves -q. Without a
    // closing quote the value takes the whole rest of the line.
    if (rest.startsWith(u'"')) {
        const qsizetype closing = rest.indexOf(u'"', 1);
        *text = closing < 0 ? rest.mid(1) : rest.mid(1, closing - 1);
        remaining = closing < 0 ? QString() : rest.mid(closing + 1);
    } else {
        const qsizetype blank = rest.indexOf(u' ');
        *text = blank < 0 ? rest : rest.left(blank);
        remaining = blank < 0 ? QString() : rest.mid(blank + 1);
    }
    remaining = remaining.trimmed();
    return true;
}

void CCommandLine::Parse(const QString& commandLine)
{
    QString remaining = commandLine.trimmed();
    while (!remaining.isEmpty()) {
        // The rows are compared with this copy, since a match overwrites the remaining text while
        // the loop is still going.
        const QString passText = remaining;
        bool taken = false;
        if (passText.front() == u'-' || passText.front() == u'/') {
            for (const OptionRow& row : kOptions) {
                // The first use of an option wins. In "-cfg=A -session=B" both options share
                // kSessionFlag, so the second word finds no row and is dropped, and the title
                // stays A.
                if (m_flags[row.flag])
                    continue;
                QString* text = row.text ? &m_texts[*row.text] : nullptr;
                taken |= MatchOption(QLatin1String(row.option), passText, remaining, m_flags[row.flag], text);
            }
        }
        // Dropping an unknown word up to the next blank makes every pass shorten the line, which
        // is what ends the loop.
        if (!taken)
            remaining = afterFirstBlank(passText);
        remaining = remaining.trimmed();
    }
    // Lets a name with a blank be given without quotes: JOHN@DOE becomes JOHN DOE.
    m_texts[kUserNameText].replace(u'@', u' ');
}

void CCommandLine::ApplyUnattendedOptions(const CUnattendedOptions& options)
{
    // These count as given even when their texts are empty, and a later Parse will therefore pass
    // over their options.
    for (const Flag given :
        { kServerAddressFlag, kServerPortFlag, kSessionFlag, kMultiAllowedFlag, kPasswordFlag, kUserNameFlag })
        m_flags[given] = true;
    // From here on the options replace what the command line set, in both directions: a flag set
    // by "-i" is cleared again when GetMinimize returns 0.
    m_flags[kIconizedFlag] = options.GetMinimize() != 0;
    m_flags[kLockedOutFlag] = options.GetLockProgram() != 0;
    m_flags[kLogFolderFlag] = !options.GetLogFolder().isEmpty();
    m_flags[kLogRxToFileFlag] = options.GetLogRxToFile() != 0;
    m_flags[kLogRxToWindowFlag] = options.GetLogRxToWindow() != 0;
    m_flags[kLogTxToFileFlag] = options.GetLogTxToFile() != 0;
    m_flags[kLogTxToWindowFlag] = options.GetLogTxToWindow() != 0;
    m_flags[kServiceHostFlag] = options.GetServiceHostMode() != 0;

    m_texts[kServerAddressText] = options.GetServerAddress();
    m_texts[kServerPortText] = options.GetServerPort();
    m_texts[kSessionTitleText] = options.GetSession();
    m_texts[kLogFolderText] = options.GetLogFolder();
    m_texts[kPasswordText] = options.GetPassword();
    m_texts[kUserNameText] = options.GetUserName();

    // The password is not among the logged values; keep it out when adding lines here.
    LogLines(QStringLiteral("Unattended Tokens"),
        { QStringLiteral("AuthSvr Addr ..: %1").arg(m_texts[kServerAddressText]),
            QStringLiteral("AuthSvr Port ..: %1").arg(m_texts[kServerPortText]),
            QStringLiteral("Service Host ..: %1")
                .arg(IsSet(kServiceHostFlag) ? QStringLiteral("Yes") : QStringLiteral("No")),
            QStringLiteral("Session .......: %1").arg(m_texts[kSessionTitleText]),
            QStringLiteral("Username ......: %1").arg(m_texts[kUserNameText]) },
        kLogGeneral, kStatusInformation);
}

} // namespace tw
