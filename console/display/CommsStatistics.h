#pragma once
// The connection statistics of one display, as its view builds them every
// second (CDspGridView::BuildCommsStatistics) for the statistics dialog
// (CCommsStatisticsDlg): one entry per agent of the display, in the
// display's agent order. Plain values; texts are cut to 255 characters by
// the builder.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace tw::display {

struct CommsStatisticsEntry {
    // The agent's link state as the dialog shows it.
    enum State : qint32 { Connected = 0, Failed = 1, OtherState = 2 };

    QString agentTitle;
    QString statusText;
    QString addressText;
    QString portText;
    // From the sending connection (CConnectionThread::GetSendStatistics).
    quint32 sentPackets = 0;
    quint32 queueLength = 0;
    // From the receiving connection (CConnectionThread::GetReceiveStatistics).
    quint32 receivedPackets = 0;
    // Bytes before compression (sent) and after decompression (received);
    // the wire counts are what went over the socket.
    quint32 receivedBytes = 0;
    quint32 sentBytes = 0;
    quint32 receivedWireBytes = 0;
    quint32 sentWireBytes = 0;
    State state = OtherState;

    bool operator==(const CommsStatisticsEntry&) const = default;
};

struct CommsStatistics {
    // The display frame's caption.
    QString windowTitle;
    QList<CommsStatisticsEntry> entries;
    // Since the display's run started.
    quint32 elapsedSeconds = 0;
};

} // namespace tw::display
