#pragma once
// The console's context help: which topic of the user guide belongs to a
// dialog. One table of 19 rows, in order, each a dialog template id
// (16 bits), a page (-1: any page) and a topic number (-1: the topic of
// the nearest row above that has one). Pure and thread-safe.

#include <QtGlobal>

#include <optional>
#include <span>

namespace tw {

struct HelpTopicRow {
    quint16 dialogId;
    const char* caption; // the dialog's caption, for readers of the table
    qint32 page;
    qint32 contextId;
};

// The rows in their order.
std::span<const HelpTopicRow> HelpTopicRows();

// The topic of the first row for the dialog whose page is -1 or equal to
// `page`: the last topic number other than -1 up to and including that row
// (0 when there is none). Nothing when no row matches.
std::optional<qint32> FindHelpContext(quint16 dialogId, qint32 page);

} // namespace tw
