/*
 * Splits script output in one pass, with a single Block as the state between lines. Marker lines
 * open, flag or close that block, other lines go either into it or into the remaining list, and
 * closeBlock turns it into a log entry.
 */
#include "console/core/ScriptOutputBlocks.h"

#include "console/core/LogFunctions.h"

namespace tw {
namespace {

bool beginsWithEither(const QString& line, QLatin1StringView lower, QLatin1StringView upper)
{
    return line.startsWith(lower) || line.startsWith(upper);
}

struct Block {
    bool open = false;
    bool error = false;
    QString title;
    QStringList lines;
};

void closeBlock(Block& block, const QString& name, const QString& title)
{
    // A block without lines logs nothing, even when marked failed. This also makes a closing
    // marker outside a block harmless.
    if (!block.lines.isEmpty()) {
        LogLines(QStringLiteral("%1 (%2) %3").arg(name, title, block.title), block.lines,
            block.error ? kLogErrors : kLogGeneral, block.error ? kStatusError : kStatusInformation);
    }
    block = Block();
}

QString blockTitle(const QString& line)
{
    const QLatin1StringView lower("@{{on");
    qsizetype at = line.indexOf(lower);
    if (at < 0)
        at = line.indexOf(QLatin1StringView("@{{ON"));
    // Both marker forms have five characters, so one size serves for either: "@{{on Disk check"
    // yields "Disk check".
    return line.mid(at + lower.size()).trimmed();
}

} // namespace

void LogScriptOutput(const QString& name, const QString& title, QStringList& lines)
{
    QStringList remaining;
    Block block;
    for (const QString& line : std::as_const(lines)) {
        if (beginsWithEither(line, QLatin1StringView("@{{off"), QLatin1StringView("@{{OFF"))) {
            closeBlock(block, name, title);
        } else if (block.open) {
            // Tested before the opening marker, so an "@{{on" line inside an open block is kept as
            // text and does not start a nested one.
            if (beginsWithEither(line, QLatin1StringView("@{{error"), QLatin1StringView("@{{ERROR")))
                block.error = true;
            else
                block.lines.append(line);
        } else if (beginsWithEither(line, QLatin1StringView("@{{on"), QLatin1StringView("@{{ON"))) {
            block.open = true;
            block.title = blockTitle(line);
        } else if (!line.startsWith(QLatin1StringView("@{{"))) {
            remaining.append(line);
        }
    }
    // Logs a block the script never closed.
    closeBlock(block, name, title);
    lines = std::move(remaining);
}

void LogScriptOutputLines(const QString& name, const QString& title, const QStringList& lines)
{
    QStringList copy = lines;
    LogScriptOutput(name, title, copy);
}

} // namespace tw
