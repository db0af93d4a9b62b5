/*
 * Reads one text value from the installation key as UTF-8, or returns the caller's fallback.
 */
#include "console/core/InstalledSetting.h"

namespace tw {

QString InstalledText(const registry::Registry& machine, const char* name, const QString& fallback)
{
    const auto text = machine.getString(kInstallationKeyPath, name);
    return text && !text->empty() ? QString::fromStdString(*text) : fallback;
}

} // namespace tw
