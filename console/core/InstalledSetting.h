#pragma once
// Settings fixed when the console is installed: text values under one key of
// the machine registry. Built-in keys, names and limits that an installation
// may change are read here; each caller keeps its own default, which stands
// when the value is absent or empty.

#include "platform/registry/Registry.h"

#include <QString>

namespace tw {

inline constexpr const char* kInstallationKeyPath = "Software\\Dervo\\Tarnwell\\Installation";

QString InstalledText(const registry::Registry& machine, const char* name, const QString& fallback);

} // namespace tw
