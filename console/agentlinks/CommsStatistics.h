#pragma once
// CCommsStatistics: a snapshot of the agent connections of one display, as
// the "Agent Connections" statistics window shows it: the display frame's
// caption, the seconds since the display opened its connections, and one
// entry per agent in the display's agent order. The display builds a new
// snapshot every second while the window is open and hands it over; the
// window owns it from then on.
//
// Per entry the send side (packets, queue length, bytes before compression
// and on the wire) is the agent's sending connection's, the receive side
// (packets, bytes after decompression and on the wire) its receiving
// connection's. Texts hold at most kStatisticsTextLimit UTF-16 units (a
// surrogate pair is never split).

#include <QList>
#include <QString>

#include <cstdint>

namespace tw::connections {

inline constexpr qsizetype kStatisticsTextLimit = 255;
inline constexpr qsizetype kStatisticsCaptionLimit = 256;

// The state code of an entry.
enum StatisticsLinkState : std::uint32_t { kStatisticsConnected = 0, kStatisticsFailed = 1, kStatisticsOther = 2 };

struct CCommsStatisticsEntry {
    QString title;
    QString statusText;
    QString address;
    QString port;
    std::uint32_t sentPackets = 0;
    std::uint32_t queueLength = 0;
    std::uint32_t receivedPackets = 0;
    // The byte counts are 64-bit: a link kept open for days passes 4 GiB.
    std::uint64_t receivedBytes = 0; // after decompression
    std::uint64_t sentBytes = 0; // before compression
    std::uint64_t receivedWireBytes = 0;
    std::uint64_t sentWireBytes = 0;
    std::uint32_t state = kStatisticsOther;

    bool operator==(const CCommsStatisticsEntry&) const = default;
};

struct CCommsStatistics {
    QString windowTitle;
    std::uint32_t elapsedSeconds = 0;
    QList<CCommsStatisticsEntry> entries;
};

// The entry's state code of a link state (1 connected, 2 failed, others).
StatisticsLinkState StatisticsStateOf(int linkState);
// The text cut to `limit` UTF-16 units, one less when the cut would split a
// surrogate pair.
QString CutStatisticsText(const QString& text, qsizetype limit = kStatisticsTextLimit);

} // namespace tw::connections
