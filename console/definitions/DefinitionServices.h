#pragma once
// CDefinitionServices: what the definition lists and the text editing take
// from the running console: the road to the authorization server, the clock,
// the logged-on user's name, the two file-status preferences and the texts
// of the running program that every file header carries.
//
// The console has one (GetDefinitionServices), which the shell fills at
// start-up and logon; tests build their own. Until a transport is set,
// every read and write fails with kNoServerText. UI thread only; the object
// must outlive the lists that use it, and a transport set on it must
// outlive its registration.

#include <QDateTime>
#include <QString>

namespace tw {
class Clock;
}

namespace tw::definitions {

class DefinitionFileTransport;

class CDefinitionServices {
public:
    static constexpr const char* kNoServerText = "Not connected to the authorization server.";

    // The system clock, no transport, no user, both preferences off, and the
    // running program's product line and copyright.
    CDefinitionServices();
    CDefinitionServices(const CDefinitionServices&) = delete;
    CDefinitionServices& operator=(const CDefinitionServices&) = delete;

    void SetTransport(DefinitionFileTransport* transport) { m_transport = transport; }
    DefinitionFileTransport* GetTransport() const { return m_transport; }
    // The user name registered with the server (the transport's), empty
    // without a transport.
    QString GetRegisteredUserName() const;

    // The clock must outlive its registration; null restores the system clock.
    void SetClock(const Clock* clock);
    QDateTime Now() const;

    // The logged-on user ("Created by" in headers, stamps of comments).
    void SetSessionUserName(const QString& name) { m_sessionUserName = name; }
    const QString& GetSessionUserName() const { return m_sessionUserName; }

    // The preferences "File Load Status To Logfile" and "File Save Status To Logfile".
    void SetFileLoadStatusToLogfile(bool on) { m_fileLoadStatus = on; }
    bool GetFileLoadStatusToLogfile() const { return m_fileLoadStatus; }
    void SetFileSaveStatusToLogfile(bool on) { m_fileSaveStatus = on; }
    bool GetFileSaveStatusToLogfile() const { return m_fileSaveStatus; }

    // "%s %s build %u" (product, version, build) and the legal copyright.
    void SetProgramTexts(const QString& productLine, const QString& copyright);
    const QString& GetProductLine() const { return m_productLine; }
    const QString& GetLegalCopyright() const { return m_copyright; }

private:
    DefinitionFileTransport* m_transport = nullptr;
    const Clock* m_clock;
    QString m_sessionUserName;
    bool m_fileLoadStatus = false;
    bool m_fileSaveStatus = false;
    QString m_productLine;
    QString m_copyright;
};

// The console's services.
CDefinitionServices& GetDefinitionServices();

} // namespace tw::definitions
