// Column layouts of CDspBaseFormat in the settings store.

#include "console/display/DspBaseFormat.h"

#include "console/settings/CSettingsStore.h"

#include <algorithm>

namespace tw::display {
namespace dsp_base_format_layouts {

// Sorting comes first because std::unique drops only neighbouring duplicates: "B", "A", "B"
// becomes "A", "B", "B", then "A", "B". Case counts, so "a" and "A" both stay.
void sortUnique(QStringList& names)
{
    std::stable_sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

} // namespace dsp_base_format_layouts

// "Displayes Columns<word> <type> <name>"; `word` empty or " <word>".
QString CDspBaseFormat::LayoutKey(const QString& word) const
{
    // One arg call with all four strings fills the markers in a single pass, so a "%1" inside the
    // display name stays plain text. The spelling is part of the stored key: changing it would cut
    // off layouts already saved.
    return QStringLiteral("%1%2 %3 %4")
        .arg(QStringLiteral("Displayes Columns"), word, QString::number(std::uint32_t(m_nDisplayType)),
            m_strDisplayName);
}

// Stores cell indexes, not titles, so a retitled column still finds its place on loading.
void CDspBaseFormat::SaveColumnLayout(settings::CSettingsStore& store) const
{
    QList<qint32> cells;
    for (const CDspColumn& column : m_columns)
        if (column.IsShown() != 0)
            cells.append(column.GetCellIndex());
    store.SetIntArray(LayoutKey(QString()), cells);
}

void CDspBaseFormat::LoadColumnLayout(const settings::CSettingsStore& store, QStringList& titles, bool apply)
{
    titles.clear();
    // The saved list drives the outer loop, so titles come out in saved order, not table order.
    // Cells that no titled column has drop out.
    for (const qint32 cell : store.GetIntArray(LayoutKey(QString())))
        for (const CDspColumn& column : m_columns)
            if (column.GetCellIndex() == cell && !column.GetTitle().isEmpty())
                titles.append(column.GetTitle());
    // When no saved cell yields a title, the current columns stay as they are.
    if (apply && !titles.isEmpty())
        SetColumnOrderByTitle(titles);
}

void CDspBaseFormat::ApplySavedColumnLayout(const settings::CSettingsStore& store)
{
    QStringList titles;
    LoadColumnLayout(store, titles, true);
}

// Both directions share one key. `names` is the input when saving and is overwritten when loading.
void CDspBaseFormat::StoreAllColumnLayouts(settings::CSettingsStore& store, QStringList& names, bool save) const
{
    const QString key = LayoutKey(QStringLiteral(" All-Column-Layouts"));
    if (save)
        store.SetStringArray(key, names);
    else
        names = store.GetStringArray(key);
}

// Reads the list of names, adds this one and writes it back. Saving under an existing name keeps
// one list entry and replaces its titles.
void CDspBaseFormat::SaveNamedColumnLayout(
    settings::CSettingsStore& store, const QString& layout, const QStringList& titles) const
{
    QStringList names;
    StoreAllColumnLayouts(store, names, false);
    names.append(layout);
    dsp_base_format_layouts::sortUnique(names);
    StoreAllColumnLayouts(store, names, true);
    store.SetStringArray(LayoutKey(QStringLiteral(" Column-Layout-") + layout), titles);
}

void CDspBaseFormat::LoadNamedColumnLayout(
    const settings::CSettingsStore& store, const QString& layout, QStringList& titles) const
{
    titles = store.GetStringArray(LayoutKey(QStringLiteral(" Column-Layout-") + layout));
}

// Edits only the list of names; the titles under the layout's own key are not touched.
void CDspBaseFormat::DeleteNamedColumnLayout(settings::CSettingsStore& store, const QString& layout) const
{
    QStringList names;
    StoreAllColumnLayouts(store, names, false);
    names.removeAll(layout);
    StoreAllColumnLayouts(store, names, true);
}

void CDspBaseFormat::StoreDefaultLayoutFlag(settings::CSettingsStore& store, bool& flag, bool save) const
{
    const QString key = LayoutKey(QStringLiteral(" Save-As-Default-Column-Layout"));
    // Reading gives true when no flag is stored.
    if (save)
        store.SetBool(key, flag);
    else
        flag = store.GetBool(key, true);
}

} // namespace tw::display
