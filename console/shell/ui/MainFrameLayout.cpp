/*
 * Converts the frame's layout between four byte sections and an XML file, and derives the file
 * names from the user's name. Writing and reading both step through kSections and sectionsOf by
 * index, so these two lists together fix the order of the file. The sections pass through as
 * opaque bytes; only the shortcuts are also translated here, to and from an accelerator table.
 * Nothing is kept between calls, and failures come back as a Status for the caller to handle.
 */
#include "console/shell/ui/MainFrameLayout.h"

#include "console/core/CaseByCharacter.h"
#include "platform/posix/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>

namespace tw::shell {

namespace {

// These are the element names in the file, in file order. Renaming or moving one makes the files
// already saved fail with "missing section".
constexpr std::array<const char*, 4> kSections = { "CommandBars", "Shortcuts", "Options", "DockingPane" };

// Entry i belongs to kSections[i]. The pointers lead into the caller's struct and are valid only
// as long as it is.
std::array<QByteArray*, 4> sectionsOf(MainFrameLayoutSections& sections)
{
    return { &sections.commandBars, &sections.shortcuts, &sections.options, &sections.dockingPane };
}

} // namespace

QString LayoutUserCode(const QString& userName)
{
    // Each character upper-cased alone: the full mapping would make "straße"
    // "STRASSE", and so give two users one code and one set of files.
    const QString upper = UpperByCharacter(userName);
    QString code;
    for (const QChar unit : upper) {
        // "%04X-" with the group's leading zeros removed: an empty group
        // stays as the lone "-".
        QString group = QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        while (group.startsWith(QLatin1Char('0')))
            group.remove(0, 1);
        code += group + QLatin1Char('-');
    }
    // Drops the separator after the last group: "ab" has become "41-42-" and ends as "41-42". An
    // empty name gives an empty code.
    while (code.endsWith(QLatin1Char('-')))
        code.chop(1);
    return code;
}

// For the user "ab" the second name is "MainFrameLayoutState_41-42_002.xml".
MainFrameLayoutFiles LayoutFileNames(const QString& workFolder, const QString& userName)
{
    const QString code = LayoutUserCode(userName);
    const QString version = QLatin1StringView(kLayoutVersion);
    const QDir folder(workFolder);
    return { folder.filePath(QStringLiteral("MainFrameDefaultState_%1_%2.xml").arg(code, version)),
        folder.filePath(QStringLiteral("MainFrameLayoutState_%1_%2.xml").arg(code, version)) };
}

QByteArray ShortcutsSection(const CCommandTexts::AcceleratorTable& table)
{
    QList<QByteArray> lines;
    for (const CCommandTexts::Accelerator& accelerator : table)
        lines << QKeySequence(accelerator.key).toString(QKeySequence::PortableText).toUtf8() + '='
                + QByteArray::number(accelerator.command);
    return lines.join('\n');
}

CCommandTexts::AcceleratorTable ShortcutsOfSection(const QByteArray& section, const QSet<int>& commands)
{
    CCommandTexts::AcceleratorTable table;
    QList<QKeyCombination> taken;
    for (const QByteArray& line : section.split('\n')) {
        // The last "=" separates, because the key itself may be one: "Ctrl+==57" gives the key
        // "Ctrl+=" and the command 57. Empty lines and lines without a key are skipped.
        const qsizetype equals = line.lastIndexOf('=');
        if (equals <= 0)
            continue;
        const QKeySequence key
            = QKeySequence::fromString(QString::fromUtf8(line.left(equals)), QKeySequence::PortableText);
        bool number = false;
        const int command = line.mid(equals + 1).toInt(&number);
        // The count is tested first, as key[0] needs at least one key. Only accepted lines enter
        // `taken`, so a line dropped for its command does not block a later one with the same key.
        if (key.count() != 1 || key[0].key() == Qt::Key_unknown || !number || !commands.contains(command)
            || taken.contains(key[0]))
            continue;
        taken.append(key[0]);
        table.append({ key[0], command });
    }
    return table;
}

Status WriteLayoutFile(const QString& path, const MainFrameLayoutSections& sections)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Settings"));
    writer.writeStartElement(QStringLiteral("NormalLayout"));
    // sectionsOf hands out pointers that can be written through, so it needs a copy of the const
    // argument.
    MainFrameLayoutSections copy = sections;
    const auto values = sectionsOf(copy);
    for (std::size_t i = 0; i < kSections.size(); ++i)
        writer.writeTextElement(QLatin1StringView(kSections[i]), QString::fromLatin1(values[i]->toBase64()));
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    // The text is complete in memory before the file is touched, and mode 0600 lets only the owner
    // read or write it.
    return writeFileAtomically(QFile::encodeName(path).toStdString(), text.toStdString(), 0600);
}

Result<MainFrameLayoutSections> ReadLayoutFile(const QString& path)
{
    // What a console killed in the middle of a save left beside the file.
    removeStaleTemporaries(QFile::encodeName(path).toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::error(file.errorString().toStdString());
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement() || reader.name() != QLatin1StringView("Settings"))
        return Status::error("not a layout file");
    if (!reader.readNextStartElement() || reader.name() != QLatin1StringView("NormalLayout"))
        return Status::error("no normal layout");
    MainFrameLayoutSections sections;
    const auto values = sectionsOf(sections);
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        // readElementText stops at the section's end tag, so the next call moves on to its
        // sibling. If NormalLayout ends early, the call returns false and the section is reported
        // missing.
        if (!reader.readNextStartElement() || reader.name() != QLatin1StringView(kSections[i]))
            return Status::error(std::string("missing section ") + kSections[i]);
        *values[i] = QByteArray::fromBase64(reader.readElementText().toLatin1());
    }
    // Catches an error inside the last section's text, which no further turn of the loop would
    // notice.
    if (reader.hasError())
        return Status::error(reader.errorString().toStdString());
    return sections;
}

} // namespace tw::shell
