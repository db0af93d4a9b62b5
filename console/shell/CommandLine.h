#pragma once
// CCommandLine: the console's command-line options, 33 flags and 18 texts,
// filled once at start-up and only read afterwards.
//
// Parse works on one command-line text, the program's path first. On Linux
// that text is rebuilt from argv by JoinArguments, so that values holding
// blanks arrive quoted as a Windows command line would carry them.
//
// Matching follows the option table in order, without regard to case and on
// the first characters only: "-m" also takes "-multi", "-k" also takes the
// "-k4=" word that sets key 4. The first occurrence of an option wins; a
// later one, an unknown word and an option with an empty value are skipped
// as words. Options begin with "-"; words beginning with "/" are skipped.
//
// One object, owned by the application; not thread-safe.

#include <QString>
#include <QStringList>

#include <array>

namespace tw {

class CUnattendedOptions;

class CCommandLine {
public:
    enum Flag : int {
        kServerAddressFlag = 0, // "-asaddr="
        kServerPortFlag = 1, // "-asport="
        kUnattendedFlag = 2, // "-auto="
        kBecomeFlag = 3, // "-b"
        kBecomeStandardFlag = 4, // "-sb"
        kSessionFlag = 5, // "-cfg=" and "-session="
        kSimpleUiFlag = 6, // "-sui"
        kIconizedFlag = 7, // "-i"
        kKeyManagerFlag = 8, // "-k"
        kLockedOutFlag = 9, // "-l"
        kLogFolderFlag = 10, // unattended file only
        kLogRxToFileFlag = 11,
        kLogRxToWindowFlag = 12,
        kLogTxToFileFlag = 13,
        kLogTxToWindowFlag = 14,
        kMultiAllowedFlag = 15, // "-m"
        kNoHtmlFlag = 16, // "-nohtml"
        kNoWelcomeFlag = 17, // "-nowelcome"
        kPasswordFlag = 18, // "-pwd="
        kQuietFlag = 19, // "-q"
        kUserNameFlag = 20, // "-usr="
        kServiceHostFlag = 21, // "-sh"
        kKey0Flag = 22, // "-k0=" to "-k9=": 22 to 31
        kInstallationKeyFlag = 32, // "-u="
        kFlagCount = 33,
    };
    enum Text : int {
        kServerAddressText = 0,
        kServerPortText = 1,
        kUnattendedFileText = 2,
        kSessionTitleText = 3,
        kLogFolderText = 4,
        kPasswordText = 5,
        kKey0Text = 6, // keys 0 to 9: 6 to 15
        kUserNameText = 16,
        kInstallationKeyText = 17,
        kTextCount = 18,
    };

    // The command-line text of `arguments` (program first): words joined by
    // blanks; a word holding a blank is quoted, an option's value (after
    // its first "=") alone, any other word whole.
    static QString JoinArguments(const QStringList& arguments);
    // Removes every "-pwd=" word (any case) from the process's arguments, so
    // that the process list shows neither the password nor its length. The
    // words after it move down in the same memory (the arguments must lie
    // one after the other, as a process's do), the bytes set free at the end
    // become zeros, and argc and argv follow.
    static void ConcealPasswordArguments(int& argc, char** argv);

    // Fills the flags and texts from `commandLine`; an "@" in the user name
    // stands for a blank. The unattended file of "-auto=" is applied
    // separately (ApplyUnattendedOptions), by the start-up that reads it.
    void Parse(const QString& commandLine);
    // Takes `option` when `passText` begins with it: sets `flag`, stores the
    // value in `text` (absent for options without one) and leaves in
    // `remaining` what follows. True when the option was taken.
    static bool MatchOption(
        const QString& option, const QString& passText, QString& remaining, bool& flag, QString* text);

    // The unattended file's values stand for the logon, session and switch
    // options, whatever the command line gave; "-m" counts as given. Logs
    // "Unattended Tokens" (never the password).
    void ApplyUnattendedOptions(const CUnattendedOptions& options);

    bool IsSet(Flag flag) const { return m_flags[flag]; }
    const QString& GetText(Text text) const { return m_texts[text]; }
    bool IsUnattended() const { return IsSet(kUnattendedFlag); }
    bool IsBecomeStandard() const { return IsSet(kBecomeStandardFlag); }
    const QString& GetSessionTitle() const { return GetText(kSessionTitleText); }

private:
    std::array<bool, kFlagCount> m_flags {};
    std::array<QString, kTextCount> m_texts;
};

} // namespace tw
