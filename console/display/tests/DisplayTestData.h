#pragma once
// Definitions and formats the display tests build on.

#include "console/customdisplay/CusDspDef.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspGenericFormat.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

namespace tw::display::test {

// The lines of a reply or a list of texts.
inline QStringList Lines(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

struct TestColumn {
    const char* code;
    const char* title;
    int sortKind = 0;
    int displayAs = 0;
    int shown = 1;
    int unique = 0;
};

inline customdisplay::CCusDspDef MakeDefinition(std::initializer_list<TestColumn> columns)
{
    customdisplay::CCusDspDef definition;
    definition.SetTitle(QStringLiteral("Disks"));
    for (const TestColumn& wanted : columns) {
        customdisplay::CColumnDefn column;
        column.SetFieldCode(QString::fromLatin1(wanted.code));
        column.SetTitle(QString::fromLatin1(wanted.title));
        column.SetSort(wanted.sortKind);
        column.SetDisplayAs(wanted.displayAs);
        column.SetDefault(wanted.shown);
        column.SetUnique(wanted.unique);
        definition.AddColumn(column);
    }
    return definition;
}

// A generic format set up as the view sets up a custom display.
inline void SetUpGeneric(CDspGenericFormat& format, const customdisplay::CCusDspDef& definition)
{
    format.SetDisplayType(2);
    format.SetDisplayName(definition.GetTitle());
    format.SetColumns(definition);
    format.BuildFieldCodeMap(definition);
}

// Feeds one agent's reply as the view does, then rebuilds the rows.
inline void Reply(
    CDspGenericFormat& format, std::uint32_t agent, const QString& name, const QStringList& lines, int agentCount = 4)
{
    DspReplyContext context;
    context.agentName = name;
    context.agentCount = agentCount;
    const DspReply reply { agent, lines };
    format.NewData(context, &reply);
    format.RebuildRows();
}

// The texts of a displayed row's cells, cell 0 first.
inline QStringList RowCells(const CDspBaseFormat& format, int row)
{
    QStringList cells;
    const CDspEntry* entry = format.GetRowEntry(row);
    if (entry == nullptr)
        return cells;
    for (int cell = 0; cell + 1 < entry->GetCellCount(); ++cell)
        cells.append(entry->GetCellText(cell).toString());
    return cells;
}

} // namespace tw::display::test
