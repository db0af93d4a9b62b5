#pragma once
// The built-in style rules of the writer's style block: the default rules
// that come before a style sheet file's rules (so the file overrides them)
// and the blocks that follow them (cover page, contents, original table,
// release notes, page breaks and section paragraph). Each block is an empty
// line, its comment line, its rules and an empty line.
//
// Rules are kept as a style sheet file writes them: a percent sign doubled.
// StyleLineText gives the text a page carries. Pure.

#include <QString>
#include <QStringList>

namespace tw::html {

// The default block: 42 lines.
QStringList DefaultStyleBlock();
// The blocks after a style sheet file's rules, in order.
QStringList TrailingStyleBlocks();

// A style line as the page carries it: "%%" becomes "%", a lone "%" stays.
QString StyleLineText(const QString& line);

} // namespace tw::html
