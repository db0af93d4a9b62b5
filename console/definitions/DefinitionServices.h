#pragma once
// CDefinitionServices: what the definition lists and the text editing take
// from the running console: the road to the authorization server, the clock,
// the table of definition files, the editors of the kinds, the logged-on
// user's name, the program settings' two file-status preferences, the texts
// of the running program that every file header carries, and the saving of
// a file with its log entries.
//
// The console's composition root owns one; tests build their own. Without a
// transport every read and write fails with kNoServerText. UI thread only;
// the object must outlive the lists that use it.

#include "console/definitions/DefinitionArea.h"
#include "console/definitions/DefinitionEditors.h"
#include "console/definitions/DefinitionFiles.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tw {
class Clock;
}
namespace tw::connections {
class CommsPreferencesSource;
}

namespace tw::definitions {

class DefinitionFileTransport;

class CDefinitionServices {
public:
    static constexpr const char* kNoServerText = "Not connected to the authorization server.";

    // No user, the cache mode off, and the running program's product line and
    // copyright. `clock` and `settings`, and `transport` and `editors` where
    // given, must outlive the services.
    CDefinitionServices(const Clock& clock, const connections::CommsPreferencesSource& settings,
        DefinitionFileTransport* transport = nullptr, const DefinitionEditors* editors = nullptr);
    CDefinitionServices(const CDefinitionServices&) = delete;
    CDefinitionServices& operator=(const CDefinitionServices&) = delete;

    DefinitionFileTransport* GetTransport() const { return m_transport; }
    // The user name registered with the server (the transport's), empty
    // without a transport.
    QString GetRegisteredUserName() const;

    QDateTime Now() const;

    // The file names of the kinds and the cache mode.
    CDefinitionFiles& Files() { return m_files; }
    const CDefinitionFiles& Files() const { return m_files; }
    // The editor registered for the kind, or null.
    DefinitionEditor* FindEditor(std::uint32_t kind) const;
    // The editor registered for `kind` when it is an `Editor`; otherwise
    // null, after one Errors-tab line "No <what> editor is available." under
    // `title`. New and Edit of the stores start with it.
    template <class Editor> Editor* EditorOrLog(std::uint32_t kind, const QString& title, const char* what) const
    {
        auto* editor = dynamic_cast<Editor*>(FindEditor(kind));
        if (!editor)
            LogNoEditor(title, what);
        return editor;
    }

    // The logged-on user ("Created by" in headers, stamps of comments).
    void SetSessionUserName(const QString& name) { m_sessionUserName = name; }
    const QString& GetSessionUserName() const { return m_sessionUserName; }

    // The preferences "File Load Status To Logfile" and "File Save Status To
    // Logfile", as the settings hold them now.
    bool GetFileLoadStatusToLogfile() const;
    bool GetFileSaveStatusToLogfile() const;

    // Writes the file through the transport and logs it as CDefinitionList's
    // header says (`title` names the kind): a failed write always, a
    // successful one with "File Save Status To Logfile" on; the lines of a
    // file that HoldsSecrets are given only as their number.
    bool SaveFile(
        const QStringList& lines, const QString& title, const QString& fileName, DefinitionArea area, QString& error);
    // The area as log entries name it: "System" or the registered user.
    QString DirectoryText(DefinitionArea area) const;

    // "%s %s build %u" (product, version, build) and the legal copyright.
    void SetProgramTexts(const QString& productLine, const QString& copyright);
    const QString& GetProductLine() const { return m_productLine; }
    const QString& GetLegalCopyright() const { return m_copyright; }

private:
    static void LogNoEditor(const QString& title, const char* what);

    const Clock& m_clock;
    const connections::CommsPreferencesSource& m_settings;
    DefinitionFileTransport* m_transport;
    const DefinitionEditors* m_editors;
    CDefinitionFiles m_files;
    QString m_sessionUserName;
    QString m_productLine;
    QString m_copyright;
};

} // namespace tw::definitions
