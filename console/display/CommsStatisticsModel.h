#pragma once
// The rows of the comms statistics dialog: one row per agent of a
// statistics block (console/agentlinks/CommsStatistics.h), with the columns "Agent",
// "Sent: Pkts", "Sent: Bytes " (its trailing blank is the heading's),
// "Sent: Compression", "Recv: Pkts", "Recv: Bytes", "Recv: Compression"
// and "Status". The byte columns show the wire counts with thousands
// separators; a compression column shows "%.1f%% Saved", the share of the
// bytes the wire did not carry (0.0 when no byte was counted).
//
// Roles: the display role gives the texts; RawValueRole (ItemRoles.h) the
// numbers behind them (the saving as a double); ImageIndexRole, on the
// agent column, the entry's state code, and Qt::DecorationRole the picture
// of that place in the images set; Qt::TextAlignmentRole puts the number
// columns to the right.
//
// setEntries takes a block's entries: rows are added or removed at the end
// with begin/end calls, and the rows that stay and changed are announced in
// one dataChanged, so a view keeps its selection over the refreshes. UI
// thread only.

#include "console/agentlinks/CommsStatistics.h"
#include "console/ui/core/RowListModel.h"

#include <QIcon>
#include <QList>

namespace tw::display {

class CommsStatisticsModel final : public ui::RowListModel<connections::CCommsStatisticsEntry> {
    Q_OBJECT

public:
    enum Column {
        AgentColumn,
        SentPacketsColumn,
        SentBytesColumn,
        SentCompressionColumn,
        ReceivedPacketsColumn,
        ReceivedBytesColumn,
        ReceivedCompressionColumn,
        StatusColumn,
        ColumnCount
    };

    explicit CommsStatisticsModel(QObject* parent = nullptr);

    void setEntries(const QList<connections::CCommsStatisticsEntry>& entries) { refill(entries); }
    // The pictures of the states, in the order of the state codes.
    void setImages(const QList<QIcon>& images);

    // The percentage the wire did not carry: 100 - wire x 100 / bytes; 0
    // for no bytes.
    static double Saving(quint64 wireBytes, quint64 bytes);
    // "%.1f%% Saved" of the saving.
    static QString SavingText(quint64 wireBytes, quint64 bytes);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QIcon> m_images;
};

} // namespace tw::display
