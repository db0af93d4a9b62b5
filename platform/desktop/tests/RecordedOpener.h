#pragma once
// A desktop opener for tests: it records every command with its folder
// ("" for Launch) and starts nothing for Start. Launch runs the command for
// real, so a test puts a stand-in program on PATH. A failure set with
// FailNext answers the next call instead, with that error number.

#include "platform/desktop/ProcessOpener.h"

#include <QList>
#include <QProcess>

#include <cstring>
#include <optional>
#include <utility>

namespace tw::desktop::test {

class RecordedOpener final : public DesktopOpener {
public:
    struct Call {
        QStringList command;
        QString folder;
        bool launched = false;
        bool operator==(const Call&) const = default;
    };

    Status Start(const QStringList& command, const QString& folder) override
    {
        m_calls << Call { command, folder, false };
        return takeFailure().value_or(Status::ok());
    }
    Result<std::unique_ptr<QProcess>> Launch(const QStringList& command) override
    {
        m_calls << Call { command, QString(), true };
        if (std::optional<Status> failure = takeFailure())
            return *failure;
        return m_real.Launch(command);
    }

    void FailNext(int error) { m_failure = error; }
    const QList<Call>& calls() const { return m_calls; }
    // The commands only, in order.
    QList<QStringList> commands() const
    {
        QList<QStringList> commands;
        for (const Call& call : m_calls)
            commands << call.command;
        return commands;
    }

private:
    std::optional<Status> takeFailure()
    {
        if (!m_failure)
            return std::nullopt;
        const int error = *std::exchange(m_failure, std::nullopt);
        return Status::error(std::strerror(error), error);
    }

    ProcessOpener m_real;
    std::optional<int> m_failure;
    QList<Call> m_calls;
};

} // namespace tw::desktop::test
