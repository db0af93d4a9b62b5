/*
 * Builds the backslash-joined folder paths of own definitions from a folder field that may name
 * several folders.
 */
#include "console/selection/SelectionPaths.h"

namespace tw::selection {

QString JoinFolderPath(const QString& folder, const QString& root)
{
    return root + QLatin1Char('\\') + folder;
}

QString MakeOwnPath(const QString& folder)
{
    const QString root = QLatin1StringView(kOwnLibrary);
    return folder.isEmpty() ? root : JoinFolderPath(folder, root);
}

QStringList SplitFolderList(const QString& folderField)
{
    // Empty parts are kept: "A;" yields "A" and "", and OwnPaths turns the latter into the bare
    // root.
    return folderField.split(QLatin1Char(';'));
}

QStringList OwnPaths(const QString& folderField)
{
    if (!folderField.contains(QLatin1Char(';')))
        return { MakeOwnPath(folderField) };
    QStringList paths;
    for (const QString& folder : SplitFolderList(folderField))
        paths.append(MakeOwnPath(folder));
    return paths;
}

} // namespace tw::selection
