/*
 * Turns a file name extension into a command in three steps: the MIME database names the type, the
 * mimeapps.list files give desktop file ids for it, and the applications folders turn an id into
 * an entry that can run. DefaultApplication tries the type with its aliases first, then its
 * ancestors, handing the same lists to defaultFor each time. No result is kept between calls, so
 * an edited list counts at the next one.
 */
#include "platform/filetypes/FileTypes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace tw::filetypes {

namespace {

// The mimeapps.list files in the order they are read.
QStringList mimeAppsLists()
{
    QStringList names;
    // "ubuntu:GNOME" gives "ubuntu-mimeapps.list" and then "gnome-mimeapps.list", both ahead of
    // the plain name added below.
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        names << desktop.toLower() + QStringLiteral("-mimeapps.list");
    names << QStringLiteral("mimeapps.list");
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders << QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    QStringList lists;
    for (const QString& folder : folders)
        for (const QString& name : names)
            lists << QDir(folder).filePath(name);
    return lists;
}

// The desktop file ids of the list's "[Default Applications]" for the type.
QStringList defaultIds(const QString& list, const QString& mimeType)
{
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = false;
    const QString text = QString::fromUtf8(file.readAll());
    // The pieces are views into `text`, which has to outlive the loop.
    for (const QStringView rawLine : QStringView(text).split(u'\n')) {
        const QStringView line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == u"[Default Applications]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // The first line with this key decides, so a repeated key further down is not read. A line
        // without '=' or with nothing before it is passed over.
        if (inGroup && equals > 0 && line.left(equals).trimmed() == mimeType)
            return line.mid(equals + 1).trimmed().toString().split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

// The file of a desktop file id in one applications folder: the id itself,
// else a file in a sub-folder whose relative path, with '-' for '/', is the id.
QString desktopFileIn(const QString& folder, const QString& id)
{
    const QString direct = QDir(folder).filePath(id);
    // Joining a sub-folder to a file name puts a '-' into the id, so an id without one needs no
    // walk through the tree.
    if (QFileInfo(direct).isFile() || !id.contains(u'-'))
        return QFileInfo(direct).isFile() ? direct : QString();
    const QDir root(folder);
    QDirIterator files(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (root.relativeFilePath(path).replace(u'/', u'-') == id)
            return path;
    }
    return {};
}

std::optional<DesktopEntry> installedApplication(const QString& id)
{
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString file = desktopFileIn(folder, id);
        if (file.isEmpty())
            continue;
        // The first folder holding the id decides, as it hides the later ones.
        Result<DesktopEntry> entry = ReadDesktopEntry(file);
        if (entry && IsRunnableApplication(*entry))
            return *entry;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> defaultFor(const QStringList& lists, const QStringList& names)
{
    // The list is the outer loop: an alias named in an earlier list beats the type's own name in a
    // later one.
    for (const QString& list : lists)
        for (const QString& name : names)
            for (const QString& id : defaultIds(list, name))
                if (std::optional<DesktopEntry> entry = installedApplication(id.trimmed()))
                    return entry;
    return std::nullopt;
}

} // namespace

std::optional<DesktopEntry> DefaultApplication(const QString& mimeType)
{
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForName(mimeType);
    const QStringList lists = mimeAppsLists();
    // A type the database does not know is still looked up under the name as given.
    QStringList kinds { mimeType };
    if (type.isValid()) {
        kinds = QStringList { type.name() } + type.aliases();
        kinds.removeDuplicates();
    }
    if (std::optional<DesktopEntry> entry = defaultFor(lists, kinds))
        return entry;
    if (!type.isValid())
        return std::nullopt;
    // Every type is a kind of application/octet-stream; its application is
    // no choice for a particular type.
    for (const QString& ancestor : type.allAncestors()) {
        if (ancestor == u"application/octet-stream")
            continue;
        // An ancestor is searched through all the lists before the next one, so its entry in the
        // last list beats a later ancestor's entry in the first.
        QStringList names { ancestor };
        names << database.mimeTypeForName(ancestor).aliases();
        if (std::optional<DesktopEntry> entry = defaultFor(lists, names))
            return entry;
    }
    return std::nullopt;
}

bool FindOpenCommand(const QString& fileType, const QString& filePath, QString& description, QStringList& command)
{
    description.clear();
    command.clear();
    const QMimeDatabase database;
    // ".txt" becomes "file.txt". MatchExtension goes by the name alone, so no such file has to
    // exist; an unknown extension yields the default type, refused below.
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("file") + fileType, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return false;
    const std::optional<DesktopEntry> application = DefaultApplication(type.name());
    if (!application)
        return false;
    Result<QStringList> arguments = ExecArguments(*application, filePath);
    if (!arguments)
        return false;
    // The results are set only after the last step that can fail, which keeps both empty on every
    // false return.
    description = type.comment();
    command = std::move(*arguments);
    return true;
}

} // namespace tw::filetypes
