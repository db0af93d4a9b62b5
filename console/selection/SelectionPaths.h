#pragma once
// The folder paths of the selection trees' entries. A path is folder names
// joined by "\"; the user's own definitions lie under "Own Library", the
// built-in displays under "KOR Library". A definition's folder field may
// name several folders separated by ";". Pure.

#include <QString>
#include <QStringList>

namespace tw::selection {

inline constexpr const char* kOwnLibrary = "Own Library";
inline constexpr const char* kKorLibrary = "KOR Library";

// The root, "\" and the folder.
QString JoinFolderPath(const QString& folder, const QString& root);
// "Own Library" for an empty folder, else "Own Library\<folder>".
QString MakeOwnPath(const QString& folder);
// The folders of a folder field, split at ";"; an empty field gives one
// empty folder.
QStringList SplitFolderList(const QString& folderField);
// The own paths of a folder field: MakeOwnPath of each of its folders.
QStringList OwnPaths(const QString& folderField);

} // namespace tw::selection
