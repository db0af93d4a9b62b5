#pragma once
// The system's message for an errno value, as shown and logged by the console.

#include <QString>

namespace tw {

QString SystemErrorText(int error);

} // namespace tw
