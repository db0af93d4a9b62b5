#pragma once
// CDosCommandDef: one DOS command definition: a local program the user
// starts from the console, its arguments as they stand, the folder to start
// it in (empty: the console's temporary folder) and whether the console
// waits for it to end. A plain value; copies are deep.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tw::tools {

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
