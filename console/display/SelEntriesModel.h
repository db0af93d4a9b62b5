#pragma once
// SelEntriesModel: one list of the agent selection dialog, its entries in
// the order the dialog keeps them. Column 0 shows an entry's picture (no
// text; ImageIndexRole its image; named "Picture" for assistive
// technology), column 1 its name under the heading given; GroupRole is 1 for a group, 0 for an agent; the tooltip is
// the entry's tip as plain text. Dragging rows offers their names, each followed by "\r\n", as text. UI thread only.

#include "console/display/AgentSelection.h"
#include "console/ui/core/ItemRoles.h"
#include "console/ui/core/RowListModel.h"

#include <QIcon>

#include <functional>

namespace tw::display {

class SelEntriesModel final : public ui::RowListModel<SelEntry> {
public:
    enum Role { GroupRole = ui::FirstModelRole };

    // `images` (the dialog's 68) must outlive the model; `tip` answers an
    // entry's tip text.
    SelEntriesModel(
        QString heading, const QList<QIcon>& images, std::function<QString(const SelEntry&)> tip, QObject* parent);

    void SetEntries(const QList<SelEntry>& entries) { refill(entries); }
    const QList<SelEntry>& Entries() const { return rows(); }
    // The names, each followed by "\r\n".
    static QString SelectionText(const QStringList& names);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    QString m_heading;
    const QList<QIcon>& m_images;
    std::function<QString(const SelEntry&)> m_tip;
};

} // namespace tw::display
