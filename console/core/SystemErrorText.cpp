/*
 * Gives an errno value the C++ library's generic-category message as a QString.
 */
#include "console/core/SystemErrorText.h"

#include <system_error>

namespace tw {

QString SystemErrorText(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

} // namespace tw
