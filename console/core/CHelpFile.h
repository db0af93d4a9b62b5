#pragma once
// One of the console's two guides in the program folder and the ways to open
// it: at its contents, index or search, or at the topic of a dialog
// (HelpTopics.h). Callers build one on the stack for each help request.
//
// Book code 0 names "KOR Installation Guide", every other code (the user,
// quick start, programming and telnet guide entries of the help menus pass
// 3, 4, 1 and 2) "KOR User Guide". Requests go to the help service: the
// registered root's (ServiceRoot.h) unless one is handed in; without a
// service, or without the program folders for the path, nothing is opened.
// UI thread only.

#include <QString>
#include <QtGlobal>

namespace tw {

class HelpService;
enum class HelpCommand;

class CHelpFile {
public:
    // The root's help service and program folder.
    explicit CHelpFile(int bookCode);
    // `service` must outlive the object; `programFolder` ends with '/'.
    CHelpFile(int bookCode, HelpService& service, const QString& programFolder);

    // The guide's path without extension (empty without program folders).
    const QString& GetPath() const { return m_path; }

    void ShowContents();
    void ShowIndex();
    void ShowSearch();
    // The topic of the dialog's first row for the page (only the low 16 bits
    // of the id count); the contents when the table has no row for it.
    void ShowContext(quint16 dialogId, qint32 page);
    // The same for a help request's data and a sub id (the wizard's page).
    void ShowDialogHelp(qint32 dialogId, qint32 subId) { ShowContext(static_cast<quint16>(dialogId), subId); }

private:
    void Open(HelpCommand command, qint32 contextId);

    HelpService* m_service;
    QString m_path;
};

} // namespace tw
