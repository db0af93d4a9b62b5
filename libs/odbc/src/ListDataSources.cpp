/*
 * Turns the word "user" or "system", in any letter case, into a scope and appends that scope's
 * data sources to the caller's two lists. An unknown word or a listing that didn't start gives -1
 * and leaves both lists untouched.
 */
#include "libs/odbc/src/DataSourceFunctions.h"

#include "platform/codec/CharClass.h"
#include "platform/odbc/DataSourceListing.h"

namespace tw::odbc {

int listAllDataSources(
    std::string_view kind, std::vector<std::string>& names, std::vector<std::string>& descriptions, std::string& error)
{
    DataSourceScope scope = DataSourceScope::User;
    if (text::EqualsNoCaseAscii(kind, "system")) {
        scope = DataSourceScope::System;
    } else if (!text::EqualsNoCaseAscii(kind, "user")) {
        error = "Type must be \"user\" or \"system\".";
        return -1;
    }
    DataSourceListing listing = listDataSources(scope);
    // Copied before the check below, so a listing that started can return its entries together
    // with an error text.
    error = listing.error;
    if (!listing.started) {
        return -1;
    }
    names.insert(names.end(), listing.names.begin(), listing.names.end());
    descriptions.insert(descriptions.end(), listing.descriptions.begin(), listing.descriptions.end());
    return static_cast<int>(names.size());
}

} // namespace tw::odbc
