/*
 * Reserves a fresh folder through QTemporaryDir and returns a path inside it; the file itself is
 * not created here.
 */
#include "console/core/OwnFolderFile.h"

#include <QDir>
#include <QTemporaryDir>

namespace tw {

QString NewFileInOwnFolder(const QString& parent, const QString& prefix, const QString& baseName, QString& error)
{
    QTemporaryDir folder(QDir(parent).filePath(prefix + QStringLiteral("-XXXXXX")));
    if (!folder.isValid()) {
        error = folder.errorString();
        return {};
    }
    // Without this the destructor would delete the folder on return.
    folder.setAutoRemove(false);
    return folder.filePath(baseName);
}

} // namespace tw
