/*
 * Stores the scheme before announcing it, so a slot that reads it back sees the new one.
 */
#include "console/frame/KitColorManager.h"

namespace tw::ui {

void KitColorManager::SetSystemTheme(int scheme)
{
    m_scheme = scheme;
    emit colorsChanged(scheme);
}

} // namespace tw::ui
