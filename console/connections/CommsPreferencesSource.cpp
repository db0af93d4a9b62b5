/*
 * Defines the interface's destructor out of line, in one translation unit.
 */
#include "console/connections/CommsPreferencesSource.h"

namespace tw::connections {

CommsPreferencesSource::~CommsPreferencesSource() = default;

} // namespace tw::connections
