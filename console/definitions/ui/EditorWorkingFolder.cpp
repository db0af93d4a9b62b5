/*
 * Gives an outside-editor run a temporary folder of its own and the path of the working file in
 * it. Create only makes the folder; the caller writes the file.
 */
#include "console/definitions/ui/EditorWorkingFolder.h"

#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/ServiceRoot.h"
#include "console/core/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace tw::definitions {

// m_folder is declared before m_filePath and so exists when the path is built from it; a failed
// folder leaves the path empty.
EditorWorkingFolder::EditorWorkingFolder(const QString& folderPattern, const QString& fileName)
    : m_folder(folderPattern)
    , m_filePath(m_folder.isValid() ? QDir(m_folder.path()).filePath(fileName) : QString())
{
}

std::unique_ptr<EditorWorkingFolder> EditorWorkingFolder::Create(const QString& fileName)
{
    // Beside the console's temporary text file, wherever that is.
    const QString pattern = QFileInfo(CTextFile().GetFileName()).dir().filePath(QStringLiteral("edit-XXXXXX"));
    // The constructor is private, so std::make_unique cannot be used here. On failure the object
    // still supplies the error text below.
    std::unique_ptr<EditorWorkingFolder> folder(new EditorWorkingFolder(pattern, fileName));
    if (folder->m_folder.isValid())
        return folder;
    const QString head = QStringLiteral("Error creating %1").arg(pattern);
    const QString reason = folder->m_folder.errorString();
    LogError(head + QStringLiteral(" -"), reason);
    if (MessageBoxPresenter* boxes = serviceRoot().messageBoxes)
        boxes->showWarning(QStringLiteral("Error"), head + QStringLiteral(" -\n \n") + reason);
    return nullptr;
}

} // namespace tw::definitions
