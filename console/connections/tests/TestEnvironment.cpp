/*
 * Makes a folder under the temporary root for each variable it sets and replaces any value the
 * process inherited.
 */
#include "console/connections/tests/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace tw::connections::testing {

namespace {

void pointInto(const QTemporaryDir& root, const char* variable, const char* folder)
{
    const QString path = root.filePath(QString::fromLatin1(folder));
    // mkpath also creates missing parents, such as home/.local for home/.local/share, so the
    // folder exists before the variable names it.
    QDir().mkpath(path);
    ::setenv(variable, QFile::encodeName(path).constData(), 1);
}

} // namespace

TestEnvironment::TestEnvironment()
{
    pointInto(m_root, "HOME", "home");
    pointInto(m_root, "XDG_DATA_HOME", "home/.local/share");
    pointInto(m_root, "XDG_CONFIG_HOME", "home/.config");
    pointInto(m_root, "XDG_CACHE_HOME", "home/.cache");
    pointInto(m_root, "TARNWELL_REGISTRY_MACHINE", "registry/machine");
    pointInto(m_root, "TARNWELL_REGISTRY_USER", "registry/user");
    pointInto(m_root, "TMPDIR", "tmp");
}

} // namespace tw::connections::testing
