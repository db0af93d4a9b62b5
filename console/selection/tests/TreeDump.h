#pragma once
// A selection tree as lines (Dump): two blanks of indent per level, then
// the node's text, its image list index and its data word in eight
// hexadecimal digits, separated by "|"; and a node found by its path.

#include "console/ui/core/TreeItemModel.h"

#include <QStringList>

#include <initializer_list>

namespace tw::selection::test {

inline void DumpInto(const ui::TreeItemModel& model, const QModelIndex& parent, int depth, QStringList& lines)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        lines.append(QStringLiteral("%1%2|%3|%4")
                         .arg(QString(depth * 2, QLatin1Char(' ')), model.Text(node))
                         .arg(model.Image(node))
                         .arg(QString::number(model.ItemData(node), 16).toUpper().rightJustified(8, QLatin1Char('0'))));
        DumpInto(model, node, depth + 1, lines);
    }
}

// The lines of a golden table.
inline QStringList Lines(std::initializer_list<const char*> texts)
{
    QStringList lines;
    for (const char* text : texts)
        lines.append(QString::fromUtf8(text));
    return lines;
}

inline QStringList Dump(const ui::TreeItemModel& model)
{
    QStringList lines;
    DumpInto(model, {}, 0, lines);
    return lines;
}

// The node reached by the texts from the top, the first of each text; the
// invalid index when a text is missing.
inline QModelIndex FindNode(const ui::TreeItemModel& model, const QStringList& path)
{
    QModelIndex node;
    for (const QString& text : path) {
        QModelIndex next;
        for (int row = 0; row < model.rowCount(node) && !next.isValid(); ++row) {
            if (model.Text(model.index(row, 0, node)) == text)
                next = model.index(row, 0, node);
        }
        if (!next.isValid())
            return {};
        node = next;
    }
    return node;
}

} // namespace tw::selection::test
