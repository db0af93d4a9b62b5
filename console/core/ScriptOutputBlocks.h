#pragma once
// Marked blocks in the output of agent scripts. A line that begins with "@{{"
// is a marker and is never handed back:
//   "@{{on <title>" / "@{{ON <title>"  opens a block (outside a block),
//   "@{{error" / "@{{ERROR"            marks the open block as failed,
//   "@{{off" / "@{{OFF"                closes the block.
// Inside a block every other line, marker or not, belongs to the block.
// Other markers outside a block are dropped. A closed block that holds lines
// (a block still open at the end counts as closed) becomes a log entry titled
// "<name> (<title>) <block title>": Errors tab with the error icon when it was
// marked failed, else General tab with the information icon. Only the
// all-lower-case and all-upper-case marker forms count.

#include <QString>
#include <QStringList>

namespace tw {

// Logs the blocks and leaves in `lines` only the lines outside blocks, in order.
void LogScriptOutput(const QString& name, const QString& title, QStringList& lines);
// The same on a copy: the caller's lines stay unchanged.
void LogScriptOutputLines(const QString& name, const QString& title, const QStringList& lines);

} // namespace tw
