/*
 * Presents per-agent link counters as a flat table. data() picks the agent's entry by row, answers
 * the alignment and picture roles first, and passes the six counter columns to one helper that
 * serves both directions, as text or as raw numbers. The saving is computed each time it is asked
 * for, so no derived value can go stale. The column enum ties the parts together: its order fixes
 * both the headings and the offsets given to the helper.
 */
#include "console/display/CommsStatisticsModel.h"

#include "common/text/NumberText.h"
#include "console/ui/core/ItemRoles.h"

#include <cmath>

namespace tw::display {

namespace comms_statistics_model {

QString number(quint64 value)
{
    return QString::fromStdString(text::FormatNumber(value));
}

// The three counts of one direction of a link.
struct Direction {
    quint32 packets;
    quint64 bytes;
    quint64 wireBytes;
};

// Packets (0), wire bytes (1) or the saving (2) of one direction.
QVariant direction(const Direction& counts, int which, bool raw)
{
    switch (which) {
    case 0:
        // Packet counts are shown as plain digits; only the byte counts go through the separator
        // formatting.
        return raw ? QVariant(counts.packets) : QVariant(QString::number(counts.packets));
    case 1:
        return raw ? QVariant(counts.wireBytes) : QVariant(number(counts.wireBytes));
    default:
        return raw ? QVariant(CommsStatisticsModel::Saving(counts.wireBytes, counts.bytes))
                   : QVariant(CommsStatisticsModel::SavingText(counts.wireBytes, counts.bytes));
    }
}

} // namespace comms_statistics_model

using namespace comms_statistics_model;

CommsStatisticsModel::CommsStatisticsModel(QObject* parent)
    : RowListModel(parent)
{
}

double CommsStatisticsModel::Saving(quint64 wireBytes, quint64 bytes)
{
    // With 250 wire bytes for 1000 bytes the saving is 75; 1100 wire bytes give -10, as growth is
    // not clamped. The check for 0 avoids a division by zero.
    return bytes == 0 ? 0.0 : 100.0 - double(wireBytes) * 100.0 / double(bytes);
}

QString CommsStatisticsModel::SavingText(quint64 wireBytes, quint64 bytes)
{
    // A growth that rounds to nothing at one decimal reads 0.0, not "-0.0".
    const double saving = Saving(wireBytes, bytes);
    // 10004 wire bytes for 10000 bytes is a saving of -0.04, which the format alone would print as
    // "-0.0".
    return QString::asprintf("%.1f%% Saved", std::abs(saving) < 0.05 ? 0.0 : saving);
}

void CommsStatisticsModel::setImages(const QList<QIcon>& images)
{
    m_images = images;
    // Without rows there is no valid last index to announce.
    if (!rows().isEmpty())
        emit dataChanged(index(0, AgentColumn), index(int(rows().size() - 1), AgentColumn), { Qt::DecorationRole });
}

int CommsStatisticsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CommsStatisticsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const connections::CCommsStatisticsEntry& entry = rows().at(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        const bool text = column == AgentColumn || column == StatusColumn;
        return int((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    if (role == ui::ImageIndexRole)
        return column == AgentColumn ? QVariant(int(entry.state)) : QVariant();
    if (role == Qt::DecorationRole) {
        // The state code is used as a list position, so a code with no picture, or an image list
        // not yet set, gives an empty value instead of reading out of range.
        const qsizetype image = entry.state;
        return column == AgentColumn && image >= 0 && image < m_images.size() ? QVariant(m_images.at(image))
                                                                              : QVariant();
    }
    if (role != Qt::DisplayRole && role != ui::RawValueRole)
        return {};
    const bool raw = role == ui::RawValueRole;
    switch (column) {
    case AgentColumn:
        return entry.title;
    case StatusColumn:
        return entry.statusText;
    case SentPacketsColumn:
    case SentBytesColumn:
    case SentCompressionColumn:
        // The three columns of a direction must stay adjacent and in this order, because the
        // offset selects the value: SentCompressionColumn is 3, and 3 - 1 = 2 is the saving.
        return direction({ entry.sentPackets, entry.sentBytes, entry.sentWireBytes }, column - SentPacketsColumn, raw);
    case ReceivedPacketsColumn:
    case ReceivedBytesColumn:
    case ReceivedCompressionColumn:
        return direction({ entry.receivedPackets, entry.receivedBytes, entry.receivedWireBytes },
            column - ReceivedPacketsColumn, raw);
    default:
        return {};
    }
}

QVariant CommsStatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Must follow the order of the Column enum, since the section number indexes it directly.
    static constexpr const char* kHeadings[ColumnCount] = { "Agent", "Sent: Pkts", "Sent: Bytes ", "Sent: Compression",
        "Recv: Pkts", "Recv: Bytes", "Recv: Compression", "Status" };
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kHeadings[section]);
    if (role == Qt::TextAlignmentRole) {
        const bool text = section == AgentColumn || section == StatusColumn;
        return int((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    return {};
}

} // namespace tw::display
