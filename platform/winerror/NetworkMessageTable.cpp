// The English texts of the network message library for the network-management
// codes (2100 to 2999) that the system's functions report and that are not
// system codes, as FormatMessage gives them from that library.
#include "platform/winerror/MessageTable.h"

namespace tw::winerror {

const MessageTable& MessageTable::Network()
{
    static const MessageTable table {
        { 2221, "The user name could not be found.\r\n" },
    };
    return table;
}

} // namespace tw::winerror
