#pragma once
// The four update lists a custom menu option sends to an open display with
// "RegisteredMessage::DspUpdate": the lines after "@{{DSP_DEL", "@{{DSP_MOD",
// "@{{DSP_NEW" and "@{{DSP_SET", each without its keyword and leading blanks.
// The record travels with the message; the display's format takes it.

#include "console/messages/MessageRecord.h"

#include <QStringList>

namespace tw::display {

struct CDspUpdateLists final : shell::MessageRecord {
    QStringList deletes; // "XX=value" or an entry number
    QStringList changesByNumber; // "99 <number>" and "XX value"
    QStringList newEntries; // "SV agent", "XX value", "@"
    QStringList changesByMatch; // "XX=value" and "XX value"
};

} // namespace tw::display
