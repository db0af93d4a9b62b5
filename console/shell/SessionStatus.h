#pragma once
// CSessionStatus: the console's own status record, which a console started
// with a session to open (or in service-host mode) stores on the
// authorization server, so that an administrator at another console can see
// which unattended sessions run and how their displays fare. It holds the
// computer, the Windows user, the console user, the session, when the
// console started and when the record last changed, and one entry per open
// display window (CSessionWindowStatus).
//
// The record is owned by the composition root (ConsoleServices) and reached
// through it or GetSessionStatus; a record read back from the server is a
// temporary object of its reader. UI thread only.
//
// Line form (BuildLines, ParseLines), one value per line, times in local
// time with the line's number as part of the format:
//   "101 <computer>", "102 <Windows user>", "103 <console user>",
//   "104 <session>", "105 yyyy-MM-dd HH:mm:ss" started,
//   "106 yyyy-MM-dd HH:mm:ss" last changed; then per window
//   "201 <title>", "202 yyyy-MM-dd HH:mm:ss" last refresh,
//   "203 <agents responded>", "204 <agents asked>", "@".
// The server adds "100 <session id>" and "110 yyyy-MM-dd HH:mm:ss" (when it
// received the record) to what it returns; the console never writes them.

#include "console/shell/SessionWindowStatus.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tw {
class Clock;
}

namespace tw::shell {

// Where the record's names come from when it is built and before a user has
// logged on; each may be empty (it then gives an empty text).
struct SessionStatusSources {
    std::function<QString()> computerName;
    std::function<QString()> windowsUser;
    // The logged-on account's user name (empty before the logon).
    std::function<QString()> accountUserName;
};

class CSessionStatus {
public:
    // The session text of a console that opens no session.
    static constexpr const char* kInteractiveSession = "- interactive -";
    // Line keys.
    enum Key : int {
        kSessionIdKey = 100,
        kComputerKey = 101,
        kWindowsUserKey = 102,
        kConsoleUserKey = 103,
        kSessionKey = 104,
        kStartedKey = 105,
        kLastChangedKey = 106,
        kLastReportKey = 110,
        kWindowTitleKey = 201,
        kWindowRefreshKey = 202,
        kWindowRespondedKey = 203,
        kWindowAskedKey = 204,
    };

    // Computer and Windows user from `sources`, session "- interactive -",
    // started and last changed now. `clock` must outlive the record.
    CSessionStatus(const Clock& clock, SessionStatusSources sources);
    CSessionStatus(const CSessionStatus&) = delete;
    CSessionStatus& operator=(const CSessionStatus&) = delete;
    ~CSessionStatus();

    // A new window entry at the end, owned by the record until RemoveWindow.
    CSessionWindowStatus* AddWindow();
    // Removes and deletes the entry; an entry of another record is ignored.
    void RemoveWindow(CSessionWindowStatus* entry);
    const std::vector<std::unique_ptr<CSessionWindowStatus>>& GetWindows() const { return m_windows; }

    void SetUserName(const QString& user) { m_consoleUser = user; }
    void SetSession(const QString& session) { m_session = session; }
    // "Last changed" becomes now.
    void Touch();
    QDateTime Now() const;

    // Empties `lines` and fills them in the line form. While the console
    // user is empty, the computer and Windows user are first taken again
    // from the sources and the console user from the logged-on account.
    // A control character inside a value becomes a blank, so that every
    // value stays on its one line.
    void BuildLines(QStringList& lines);
    // Reads the line form: empty lines and "#" are skipped, "@" appends a
    // window entry from the values of its block (missing ones empty or 0),
    // a line "<key> <value>" sets what its key names (unknown keys and lines
    // without a blank are ignored); a time that does not read as
    // "yyyy-MM-dd HH:mm:ss" leaves its time as it was. "Last changed" ends as
    // line 106 gave it, or the zero time. Meant for a fresh record: window
    // entries are appended to those it has.
    void ParseLines(const QStringList& lines);

    const QString& GetComputer() const { return m_computer; }
    const QString& GetWindowsUser() const { return m_windowsUser; }
    const QString& GetUserName() const { return m_consoleUser; }
    const QString& GetSession() const { return m_session; }
    const QDateTime& GetStarted() const { return m_started; }
    const QDateTime& GetLastChanged() const { return m_lastChanged; }
    const QDateTime& GetLastReport() const { return m_lastReport; }

    // --- reading and writing single lines, shared with the readers of server summaries ---
    // The time that stands for "none": the start of 1970 (UTC), in local time.
    static QDateTime ZeroTime();
    // "yyyy-MM-dd HH:mm:ss" of the local time.
    static QString FormatTime(const QDateTime& time);
    // The time of a "yyyy-MM-dd HH:mm:ss" value (six numbers), or an invalid
    // time when it does not read so.
    static QDateTime ReadTime(const QString& value);
    // Sets `time` from the value when it reads; leaves it otherwise.
    static void SetTime(QDateTime& time, const QString& value);
    // Splits "<key> <value>": the key is the line's leading decimal number
    // (0 without one), the value what follows the first blank. False for a
    // line without a blank.
    static bool SplitLine(const QString& line, int& key, QString& value);
    // The decimal reading of a value (leading sign and digits; 0 without them).
    static std::int32_t ReadNumber(const QString& value);

private:
    const Clock& m_clock;
    SessionStatusSources m_sources;
    QString m_computer;
    QString m_windowsUser;
    QString m_consoleUser;
    QString m_session;
    QDateTime m_started;
    QDateTime m_lastChanged;
    QDateTime m_lastReport;
    std::vector<std::unique_ptr<CSessionWindowStatus>> m_windows;
};

} // namespace tw::shell
