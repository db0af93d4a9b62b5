#pragma once
// The working file of one outside-editor run: a file of the name the user
// sees ("KOR Tmp.txt", "KOR-Tmp.htm") in a folder of the run's own
// ("edit-XXXXXX", mode 0700) in the console's temporary folder (the program
// folder when there is none), so that an editor a run stopped waiting for
// never shares its file with a later run. The folder goes, with everything
// in it, when the object goes: at the end of the run, or, for a run that
// stopped waiting, with the editor's process object (see RunOutsideEditor),
// which the opener keeps until the editor ends. UI thread only.

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tw::definitions {

class EditorWorkingFolder final : public QObject {
public:
    // Makes the folder for a file of that name; null, logged and shown in a
    // warning box titled "Error", when it cannot be made.
    static std::unique_ptr<EditorWorkingFolder> Create(const QString& fileName);

    // The working file's path.
    const QString& FilePath() const { return m_filePath; }

private:
    EditorWorkingFolder(const QString& folderPattern, const QString& fileName);

    QTemporaryDir m_folder;
    QString m_filePath;
};

} // namespace tw::definitions
