/*
 * Sorts ODBC column types into the kinds by which readFields() picks a getter and the member that
 * takes the value, and bounds how much text it asks for.
 */
#include "console/archive/CODBCDynamicField.h"

#include "console/archive/CatalogueRecordset.h"

#include <algorithm>

namespace tw::archive {

namespace {

constexpr std::size_t kMaxTextLength = 32767;

} // namespace

int CODBCDynamicField::KindOf(int sqlType)
{
    switch (odbc2Type(sqlType)) {
    case -7:
        return 1;
    case -6:
        return 2;
    case 5:
        return 3;
    case 4:
        return 4;
    case 7:
        return 6;
    case 6:
    case 8:
        return 7;
    case -2:
    case -3:
        return 9;
    case -11:
    case -9:
    case -8:
    case -5:
    case 1:
    case 2:
    case 3:
    case 12:
        return 10;
    case -10:
    case -4:
    case -1:
        return 11;
    case 9:
    case 10:
    case 11:
        return 15;
    default:
        return 0;
    }
}

std::size_t CODBCDynamicField::TextLength() const
{
    // Size 0 stands for unknown and gets the full limit: 0 gives 32767, 50 gives 50 and 100000
    // gives 32767.
    return m_nColumnSize == 0 ? kMaxTextLength : std::min<std::size_t>(m_nColumnSize, kMaxTextLength);
}

} // namespace tw::archive
