#pragma once
// CUnattendedOptions: the unattended options file ("Autostart.txt", and the
// service host's "Service Host.txt"), from which a console started with
// "-auto=" takes its logon values and start-up switches.
//
// The file is UTF-8 text, lines separated by CR LF: a header, the creation
// time, and one line per value, "<key>=<value padded to 30> # <name>" (the
// value's FirstLine, console/core/FirstLine.h), keys 10 to 22. The
// password (key 11) is stored as the hex value codec's text under the codec
// key: an installed setting (default "KOR Unattend") followed by this
// computer's machine identity, so a file's password opens only where it was
// written. The file is written readable by its owner alone, and the
// password never reaches the diagnostic log.
//
// One object belongs to one thread.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tw::registry {
class Registry;
}

namespace tw::security {
class CMachineIdentity;
}

namespace tw {

class CUnattendedOptions {
public:
    static constexpr const char* kCodecTextName = "Unattended Codec Text";
    static constexpr const char* kDefaultCodecText = "KOR Unattend";

    // The codec key of this computer: the installed codec text and the
    // machine identity.
    static QString GetCodecKey(const registry::Registry& machine, security::CMachineIdentity& identity);

    // Empty options (every number 0, every text empty, no lines).
    CUnattendedOptions() = default;
    // Reads the file at `path` and takes its values; a file that cannot be
    // read is reported by the text-file reader (a box) and leaves every
    // value empty. The lines are logged under "Unattended Options", the
    // password's replaced.
    CUnattendedOptions(const QString& path, const QString& codecKey);

    // Builds the file's lines in memory and takes their values.
    void Build(const QString& userName, const QString& password, const QString& serverAddress,
        const QString& serverPort, const QString& session, int lockProgram, int minimize, int serviceHostMode,
        const QString& logFolder, int logRxToFile, int logRxToWindow, int logTxToFile, int logTxToWindow,
        const QString& codecKey, const QDateTime& created = QDateTime::currentDateTime());
    // Writes the lines, replacing the file; the text-file writer shows its
    // own box when it fails.
    bool Write(const QString& path) const;
    const QStringList& GetLines() const { return m_lines; }
    // The lines with the password's value replaced, for logs and lists.
    static QStringList MaskedLines(const QStringList& lines);

    QString GetUserName() const { return m_userName; }
    QString GetPassword() const { return m_password; }
    QString GetServerAddress() const { return m_serverAddress; }
    QString GetServerPort() const { return m_serverPort; }
    QString GetSession() const { return m_session; }
    int GetLockProgram() const { return m_lockProgram; }
    int GetMinimize() const { return m_minimize; }
    int GetServiceHostMode() const { return m_serviceHostMode; }
    QString GetLogFolder() const { return m_logFolder; }
    int GetLogRxToFile() const { return m_logRxToFile; }
    int GetLogRxToWindow() const { return m_logRxToWindow; }
    int GetLogTxToFile() const { return m_logTxToFile; }
    int GetLogTxToWindow() const { return m_logTxToWindow; }

private:
    // Takes the value of one line; other lines change nothing.
    void takeLine(const QString& line, const QString& codecKey);

    int m_lockProgram = 0;
    int m_logRxToFile = 0;
    int m_logRxToWindow = 0;
    int m_logTxToFile = 0;
    int m_logTxToWindow = 0;
    int m_minimize = 0;
    int m_serviceHostMode = 0;
    QString m_serverAddress;
    QString m_serverPort;
    QString m_session;
    QString m_logFolder;
    QString m_password;
    QString m_userName;
    QStringList m_lines;
};

} // namespace tw
