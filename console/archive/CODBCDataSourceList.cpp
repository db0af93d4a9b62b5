/*
 * Fills its lists once, in the constructor, by listing each wanted scope in turn and appending
 * every name together with its description.
 */
#include "console/archive/CODBCDataSourceList.h"

#include "console/core/ParallelSort.h"
#include "platform/odbc/DataSourceListing.h"

namespace tw::archive {

CODBCDataSourceList::CODBCDataSourceList(bool system, bool user)
{
    const std::pair<bool, odbc::DataSourceScope> passes[]
        = { { user, odbc::DataSourceScope::User }, { system, odbc::DataSourceScope::System } };
    for (const auto& [wanted, scope] : passes) {
        if (!wanted) {
            continue;
        }
        const odbc::DataSourceListing listing = odbc::listDataSources(scope);
        for (size_t index = 0; index < listing.names.size(); ++index) {
            m_astrNames.append(QString::fromStdString(listing.names[index]));
            m_astrDescriptions.append(QString::fromStdString(listing.descriptions[index]));
        }
        m_strError = QString::fromStdString(listing.error);
        if (!listing.started) {
            break;
        }
    }
    // Sorted after the passes, also when one broke off, so user and system names mix. Both lists
    // go in together, or the descriptions would no longer match their names.
    SortParallelArrays(m_astrNames, m_astrDescriptions);
}

} // namespace tw::archive
