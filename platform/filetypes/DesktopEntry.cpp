/*
 * Reads desktop entry text into a DesktopEntry and turns its Exec line into an argument list for a
 * given path. The text passes through three stages whose order matters: value escapes are undone
 * while parsing, splitExec then resolves quotes and cuts the arguments, and only then does
 * expandArgument fill in field codes. Because the path is inserted after splitting, spaces or
 * quotes in it cannot change the argument boundaries. Failures come back as an error Status.
 */
#include "platform/filetypes/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tw::filetypes {

namespace {

// The escapes of the entry's string values (\s \n \t \r \\), read before
// the Exec quoting; other backslashes stay for that quoting to read.
QString unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Consuming the second character here keeps an escaped backslash from starting another
        // escape. Four backslashes in a quoted Exec argument become two here and one in splitExec.
        const QChar next = value[++i];
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else
            out += QString(c) + next;
    }
    return out;
}

// The list codes F and U count the same as f and u, since there is just one path to insert.
bool isFileCode(QChar code)
{
    return code == u'f' || code == u'F' || code == u'u' || code == u'U';
}

// One argument with its field codes replaced; empty and `dropped` when it
// held nothing but codes that vanish.
QString expandArgument(
    const QString& argument, const DesktopEntry& entry, const QString& path, bool& usedPath, bool& dropped)
{
    QString out;
    // Starts false for an empty argument, so one written as "" in Exec is kept rather than
    // dropped.
    bool onlyVanishing = !argument.isEmpty();
    for (qsizetype i = 0; i < argument.size(); ++i) {
        // A percent sign at the end of the argument is ordinary text: "100%" stays "100%".
        if (argument[i] != u'%' || i + 1 == argument.size()) {
            out += argument[i];
            onlyVanishing = false;
            continue;
        }
        const QChar code = argument[++i];
        if (isFileCode(code)) {
            // Inserted text goes straight to the output and is not scanned again, so a path
            // containing "%c" arrives unchanged. Even an empty path clears onlyVanishing, so the
            // argument stays in the list as an empty one.
            out += path;
            usedPath = true;
            onlyVanishing = false;
        } else if (code == u'%') {
            out += u'%';
            onlyVanishing = false;
        } else if (code == u'c') {
            out += entry.name;
            onlyVanishing = false;
        } else if (code == u'k') {
            out += entry.file;
            onlyVanishing = false;
        }
    }
    // Codes not handled above add nothing: "%d" alone is dropped, while "--dir=%d" becomes
    // "--dir=".
    dropped = onlyVanishing && out.isEmpty();
    return out;
}

bool isExecutable(const QString& program)
{
    // A name with a slash is tested as a path, a bare name is searched for in PATH.
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

Result<DesktopEntry> ReadDesktopEntry(const QString& file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return Status::error("cannot read " + file.toStdString() + ": " + input.errorString().toStdString());
    return ParseDesktopEntry(file, QString::fromUtf8(input.readAll()));
}

Result<DesktopEntry> ParseDesktopEntry(const QString& file, const QString& text)
{
    DesktopEntry entry;
    entry.file = file;
    bool inGroup = false;
    bool seenGroup = false;
    for (const QStringView rawLine : QStringView(text).split(u'\n')) {
        // Trimming also removes the carriage return of files with CRLF line ends.
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other group header switches reading off, so the Exec of a later action group
            // cannot replace the main one. If the group appears again, its keys are read into the
            // same entry.
            inGroup = line == u"[Desktop Entry]";
            seenGroup = seenGroup || inGroup;
            continue;
        }
        // Only the first equals sign separates, so a value may contain more of them.
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals < 0)
            continue;
        const QStringView key = line.left(equals).trimmed();
        // Trimming comes before unescaping, so a leading space written as \s survives.
        const QString value = unescapeValue(line.mid(equals + 1).trimmed());
        // Keys must match exactly: a localized "Name[de]" is ignored. When a key is repeated, the
        // last value wins.
        if (key == u"Name")
            entry.name = value;
        else if (key == u"Icon")
            entry.icon = value;
        else if (key == u"Exec")
            entry.exec = value;
        else if (key == u"TryExec")
            entry.tryExec = value;
        else if (key == u"Type")
            entry.type = value;
        else if (key == u"Hidden")
            entry.hidden = value == u"true";
    }
    if (!seenGroup)
        return Status::error(file.toStdString() + " has no [Desktop Entry] group");
    return entry;
}

// Runs ExecArguments with an empty path just to learn whether Exec can be split and expanded; the
// list is thrown away. The only program looked up on disk is the one in TryExec, and an empty
// TryExec passes.
bool IsRunnableApplication(const DesktopEntry& entry)
{
    return entry.type == u"Application" && !entry.hidden && ExecArguments(entry, QString()).isOk()
        && (entry.tryExec.isEmpty() || isExecutable(entry.tryExec));
}

namespace {

struct SplitArguments {
    QStringList arguments;
    // A field code written inside double quotes, where the entry rules
    // leave its meaning open (as in sh -c "viewer %f").
    bool quotedCode = false;
};

Result<SplitArguments> splitExec(const QString& exec)
{
    SplitArguments split;
    QString current;
    // Tracked apart from the text collected so far, because "" opens an argument that holds no
    // characters. Quotes do not end an argument either: a"b c"d gives the single argument ab cd.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == u'%' && i + 1 < exec.size()) {
                // "%%" is a plain percent sign, anything else a field code.
                split.quotedCode = split.quotedCode || exec[i + 1] != u'%';
                // Both characters stay for expandArgument to interpret. Taking them together means
                // the f in "%%f" is not mistaken for part of a code.
                current += c;
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else if (c == u' ' || c == u'\t') {
            // Runs of blanks add no empty arguments, since inArgument is already false after the
            // first one.
            if (inArgument)
                split.arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return Status::error("unclosed quote in Exec: " + exec.toStdString());
    // The last argument has no blank after it to close it, so it is added here.
    if (inArgument)
        split.arguments << current;
    if (split.arguments.isEmpty() || split.arguments.first().isEmpty())
        return Status::error("no program in Exec: " + exec.toStdString());
    return split;
}

} // namespace

// Gives the arguments with their field codes still in place, and accepts codes inside quotes,
// which ExecArguments refuses.
Result<QStringList> SplitExec(const QString& exec)
{
    Result<SplitArguments> split = splitExec(exec);
    if (!split)
        return split.status();
    return std::move(split->arguments);
}

Result<QStringList> ExecArguments(const DesktopEntry& entry, const QString& path)
{
    const Result<SplitArguments> split = splitExec(entry.exec);
    if (!split)
        return split.status();
    // The file would reach whatever reads the quoted text, perhaps a shell,
    // as words of that text rather than as one argument.
    if (split->quotedCode)
        return Status::error("a field code in quotes in Exec: " + entry.exec.toStdString());
    QStringList arguments;
    bool usedPath = false;
    for (const QString& argument : split->arguments) {
        // Handled here because it turns one argument into two: with the icon "eye", "viewer %i %f"
        // becomes viewer, --icon, eye and the path. Without an icon it yields nothing.
        if (argument == u"%i") {
            if (!entry.icon.isEmpty())
                arguments << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        bool dropped = false;
        const QString expanded = expandArgument(argument, entry, path, usedPath, dropped);
        if (!dropped)
            arguments << expanded;
    }
    // When no argument took the path, it goes last: "viewer --new" becomes viewer, --new and the
    // path. usedPath is shared by all expandArgument calls and is never reset, so one file code
    // anywhere prevents this.
    if (!usedPath)
        arguments << path;
    return arguments;
}

} // namespace tw::filetypes
