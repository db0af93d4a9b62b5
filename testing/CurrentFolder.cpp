/*
 * Enters folders for a test and returns to the recorded one at destruction, ignoring an error
 * there because a destructor must not throw.
 */
#include "testing/CurrentFolder.h"

namespace tw::testsupport {

CurrentFolder::~CurrentFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

void CurrentFolder::enter(const std::filesystem::path& folder) const
{
    std::filesystem::current_path(folder);
}

} // namespace tw::testsupport
