#pragma once
// A recording stand-in (testing/RecordingProgram.h) for an outside program
// the console starts from its program folder: the stand-in's script is
// copied there under the program's name for the object's life.

#include "testing/EnvironmentOverride.h"
#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>

namespace tw::shell::test {

class ProgramFolderStandIn {
public:
    // `programFolder` ends in '/'.
    ProgramFolderStandIn(const QString& programFolder, const std::string& name)
        : m_recorder(m_folder, m_environment, name)
        , m_path(programFolder + QString::fromStdString(name))
    {
        QFile::remove(m_path);
        QFile::copy(QString::fromStdString(m_folder.file("bin/" + name)), m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~ProgramFolderStandIn() { QFile::remove(m_path); }
    ProgramFolderStandIn(const ProgramFolderStandIn&) = delete;
    ProgramFolderStandIn& operator=(const ProgramFolderStandIn&) = delete;

    const QString& Path() const { return m_path; }
    // The arguments of its run once it has run; empty when it has not within
    // ten seconds.
    QStringList Recorded() const
    {
        QStringList arguments;
        if (!QTest::qWaitFor([&] { return m_recorder.recorded(); }, 10000))
            return arguments;
        for (const std::string& argument : m_recorder.arguments())
            arguments << QString::fromStdString(argument);
        return arguments;
    }
    bool HasRun() const { return m_recorder.recorded(); }

private:
    testsupport::TempFolder m_folder { "tw-stand-in" };
    testsupport::EnvironmentOverride m_environment;
    testsupport::RecordingProgram m_recorder;
    QString m_path;
};

} // namespace tw::shell::test
