#pragma once
// A desktop of the test's own: XDG configuration and data folders in a
// temporary folder (the system's MIME database linked in, so types still
// resolve), with no applications and no defaults until the test adds them.
// The environment is restored when the object goes away. Make it on the
// test's main thread before other threads or children start.

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <QString>

namespace tw::testsupport {

class TempDesktop {
public:
    TempDesktop();

    // Writes a desktop entry (an application) into the user's applications
    // folder; `id` may name a sub-folder ("office/writer.desktop").
    void AddApplication(const QString& id, const QString& name, const QString& exec) const;
    // Appends "type=ids" to the "[Default Applications]" of the user's
    // mimeapps.list.
    void SetDefault(const QString& mimeType, const QString& ids);

    QString Root() const { return QString::fromStdString(m_folder.path().string()); }
    QString ApplicationsFolder() const;

private:
    TempFolder m_folder { "tw-desktop" };
    EnvironmentOverride m_environment;
    QString m_defaults;
};

} // namespace tw::testsupport
