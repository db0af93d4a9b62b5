#pragma once
// CRegFileDialog: the console's question for a file to open or a name to
// save under, on Qt's file dialog. It adds the filters of a type text
// (FileTypeFilter.h) and remembers, per dialog id, the folder chosen last:
// the settings value "Registry File Dialog <id>" holds it (the folder
// without a trailing separator); id -1 remembers nothing.
//
// The dialog first offers the remembered folder with the file part of the
// default name, when a folder is remembered and the default name names a
// folder of its own (it holds "\", "/" or ":"); then the default name
// itself; then no name. A candidate whose folder does not exist is passed
// over, as the system's dialog refused an invalid name. The object lives
// for one question: construct, Load or Save once, read the results.
// UI thread only.

#include "console/core/FileTypeFilter.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace tw::settings {
class CSettingsStore;
}

namespace tw {

class CRegFileDialog {
public:
    static constexpr int kNoId = -1;

    // `store` keeps the remembered folders and must outlive the object; it
    // may be null when `dialogId` is kNoId.
    CRegFileDialog(QWidget* parent, int dialogId, const QString& typeText, const QString& defaultFileName,
        settings::CSettingsStore* store);

    // An existing file to open; 1 when one was chosen, 0 otherwise.
    int Load();
    // A name to save under; a non-empty title replaces the caption, and with
    // `overwritePrompt` the user confirms an existing file. 1 or 0.
    int Save(const QString& title, int overwritePrompt);

    // After 1: the chosen path, its file name, its extension (after the last
    // "."), and its title (the file name without its extension).
    const QString& GetPathName() const { return m_pathName; }
    const QString& GetFileName() const { return m_fileName; }
    const QString& GetFileExt() const { return m_extension; }
    const QString& GetFileTitle() const { return m_title; }

    const QString& GetFilter() const { return m_filter.filter; }
    const QString& GetDefaultExtension() const { return m_filter.defaultExtension; }
    const QString& GetRememberedFolder() const { return m_folder; }
    // The initial names in the order they are tried.
    const QStringList& GetCandidates() const { return m_candidates; }

    // The settings value of a dialog id.
    static QString SettingsKey(int dialogId);

private:
    int Ask(bool saving, const QString& title, bool overwritePrompt);
    void TakeChoice(const QString& path);

    QWidget* m_parent;
    int m_dialogId;
    settings::CSettingsStore* m_store;
    FileTypeFilter m_filter;
    QString m_folder;
    QStringList m_candidates;
    QString m_pathName;
    QString m_fileName;
    QString m_extension;
    QString m_title;
};

} // namespace tw
