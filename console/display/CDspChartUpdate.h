#pragma once
// CDspChartUpdate: the new values of a display's charted rows after one
// reply, posted to the chart window with "RegisteredMessage::GraphicsData",
// whose event owns it. One element per sent entry in each list: the entry's
// series number (its place in the chart's selection), the text of its cell
// in the chart's value column (empty without one), and its shown columns as
// "code&text&code&text..." (every "&" of a text as "?").

#include "console/messages/MessageRecord.h"

#include <QList>
#include <QStringList>

#include <cstdint>

namespace tw::display {

class CDspChartUpdate final : public shell::MessageRecord {
public:
    QList<std::uint32_t> series;
    QStringList values;
    QStringList fields;
};

} // namespace tw::display
