#pragma once
// A desktop of the test's own: XDG configuration and data folders in a
// temporary folder (the system's MIME database linked in, so types still
// resolve), with no applications and no defaults until the test adds them.
// The folder and the environment are restored when the object goes away.
//
// Qt keeps the MIME database's folders for a few seconds once it has read
// them, so every desktop of one test program lies at the same place: one
// at a time, made on the test's main thread before other threads or
// children start.

#include "testing/EnvironmentOverride.h"

#include <QString>

#include <filesystem>

namespace tw::testsupport {

class TempDesktop {
public:
    TempDesktop();
    ~TempDesktop();
    TempDesktop(const TempDesktop&) = delete;
    TempDesktop& operator=(const TempDesktop&) = delete;

    // Writes a desktop entry (an application) into the user's applications
    // folder; `id` may name a sub-folder ("office/writer.desktop").
    void AddApplication(const QString& id, const QString& name, const QString& exec) const;
    // Appends "type=ids" to the "[Default Applications]" of the user's
    // mimeapps.list.
    void SetDefault(const QString& mimeType, const QString& ids);

    QString Root() const { return QString::fromStdString(m_root.string()); }
    QString ApplicationsFolder() const;

private:
    std::string makeFolder(const char* name) const;

    std::filesystem::path m_root;
    EnvironmentOverride m_environment;
    QString m_defaults;
};

} // namespace tw::testsupport
