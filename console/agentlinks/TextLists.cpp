/*
 * Converts the entries in order from UTF-8, reserving room first so that appending need not
 * reallocate.
 */
#include "console/agentlinks/TextLists.h"

namespace tw::connections {

QStringList ToTextList(const std::vector<std::string>& entries)
{
    QStringList list;
    list.reserve(qsizetype(entries.size()));
    for (const std::string& entry : entries)
        list.append(QString::fromStdString(entry));
    return list;
}

} // namespace tw::connections
