#pragma once
// Real perl for the console's local Perl runs in a test: a "QuenraPerl"
// launcher that runs the system's perl, first on PATH while the object
// lives, and a private folder (0700) for the runs' files.

#include "testing/EnvironmentOverride.h"

#include <QFile>
#include <QTemporaryDir>

namespace tw::scripts::test {

class PerlLauncherOnPath {
public:
    PerlLauncherOnPath()
    {
        QFile::setPermissions(m_temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile launcher(m_bin.filePath(QStringLiteral("QuenraPerl")));
        if (launcher.open(QIODevice::WriteOnly)) {
            launcher.write("#!/bin/sh\nexec perl \"$@\"\n");
            launcher.close();
            launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        m_environment.set("PATH", (m_bin.path() + QStringLiteral(":/usr/bin:/bin")).toStdString());
    }

    bool IsValid() const { return m_bin.isValid() && m_temp.isValid(); }
    // Where the runs write their files.
    QString TempFolder() const { return m_temp.path(); }

private:
    QTemporaryDir m_bin;
    QTemporaryDir m_temp;
    testsupport::EnvironmentOverride m_environment;
};

} // namespace tw::scripts::test
