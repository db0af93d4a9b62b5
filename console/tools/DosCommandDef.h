#pragma once
// CDosCommandDef: one DOS command definition: a local program the user
// starts from the console, its arguments as they stand, the folder to start
// it in (empty: the console's temporary folder) and whether the console
// waits for it to end. A plain value; copies are deep.
//
// Run starts the program on the UI thread: the application and the start
// folder with their %NAME% references expanded from the console's
// environment (CommandLineText.h; a field whose expansion is too long is
// used as it is), an empty start folder meaning the console's temporary
// folder; the command text split into arguments by the Windows rules and
// passed as an argument vector, never to a shell, unexpanded. The program
// inherits the console's environment and output, reads nothing.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tw::tools {

struct DosCommandStart;

class CDosCommandDef {
public:
    void Copy(const CDosCommandDef& other) { *this = other; }
    void Reset() { *this = CDosCommandDef(); }
    // Title "<New DOS Command>", the comment only "Created <now> by
    // <userName>" (local time, "yyyy-MM-dd HH:mm:ss"), no wait.
    void InitNew(const QString& userName, const QDateTime& now);

    bool GetWait() const { return m_wait; }
    void SetWait(bool on) { m_wait = on; }
    const QString& GetApplication() const { return m_application; }
    void SetApplication(const QString& application) { m_application = application; }
    const QString& GetArguments() const { return m_arguments; }
    void SetArguments(const QString& arguments) { m_arguments = arguments; }
    const QString& GetFolder() const { return m_folder; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    const QString& GetStartFolder() const { return m_startFolder; }
    void SetStartFolder(const QString& folder) { m_startFolder = folder; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QStringList& GetAccessList() const { return m_accessList; }
    void SetAccessList(const QStringList& entries) { m_accessList = entries; }
    void AddAccessEntry(const QString& entry) { m_accessList.append(entry); }
    const QStringList& GetDescription() const { return m_description; }
    void SetDescription(const QStringList& lines) { m_description = lines; }
    void AddDescriptionLine(const QString& line) { m_description.append(line); }

    // Starts the program; with the wait flag, waits in `start.waitFor` until
    // it ends or the user stops waiting (logged; the program goes on). A
    // program that cannot start gives one log entry (Errors tab, "Starting
    // New DOS Command": the command line and the error text) and one error
    // box "Starting New DOS Command <title>". The command line shown is the
    // application in double quotes, a blank and the command text. True when
    // the program started.
    bool Run(const DosCommandStart& start) const;

    bool operator==(const CDosCommandDef&) const = default;

private:
    bool m_wait = false;
    QString m_application;
    QString m_arguments;
    QString m_folder;
    QString m_startFolder;
    QString m_title;
    QStringList m_accessList;
    QStringList m_description;
};

} // namespace tw::tools
