#pragma once
// CAlarmProcessor: the alarm engine. Here its texts and keys, which keep no
// state and may run on any thread:
//  - the summary of a definition: Title, Type, Raise, Expiration and Repeats
//    paired with their values, then the definition's description lines;
//  - the details of an entry: one line per titled column (key columns only
//    when asked) with the entry's cell;
//  - the key text of an entry alarm: the summary and the key columns' details
//    in text form joined by "\r\n", and its key (AlarmKey);
//  - the entry key: the key columns' cells joined by ", ".
// Text form: "<title> <dots>..: <value>", the colons of a block lined up;
// tab form: "<title>\t<value>".

#include "console/alarms/AlarmDefinition.h"

#include <QString>
#include <QStringList>

namespace tw::display {
class CDspBaseFormat;
class CDspEntry;
} // namespace tw::display

namespace tw::alarms {

class CAlarmProcessor final {
public:
    static void BuildAlarmSummary(const CAlarmDefinition& definition, bool tabs, QStringList& lines);
    // Empty without a format or an entry.
    static void BuildEntryDetails(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
        const display::CDspEntry* entry, bool tabs, bool keysOnly, QStringList& lines);
    static void BuildAlarmKeyText(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
        const display::CDspEntry* entry, QString& text);
    // The display title is the caption of the definition's window (empty
    // without one); the entry key is empty without a format or an entry.
    static void BuildEntryKey(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
        const display::CDspEntry* entry, QString& displayTitle, QString& entryKey);
    // The CRC-32 register over the key text's UTF-16LE bytes, without the
    // final inversion; 0xFFFFFFFF for the empty text.
    static quint32 AlarmKey(QStringView keyText);
};

} // namespace tw::alarms
