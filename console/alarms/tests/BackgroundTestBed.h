#pragma once
// What the background thread tests share: real perl with the build's
// scripting module behind a "QuenraPerl" launcher on PATH (as the installed
// launcher runs it), a private temporary folder for the runs, a script
// context over both, a window that collects what the threads post to it,
// raised-alarm records that count their frees and an alarm runner that
// holds each item until the test lets it go.

#include "base/Sanitizers.h"
#include "console/alarms/BackgroundItemRunners.h"
#include "console/alarms/CBackgroundWorkItem.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/scripts/tests/ScriptTestContext.h"
#include "platform/posix/SyncEvent.h"
#include "testing/EnvironmentOverride.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

namespace tw::alarms::test {

// Generous bound for waits on another thread; no test asserts a duration.
constexpr std::uint32_t kPatience = 20000;

class PerlBed {
public:
    PerlBed()
    {
        QFile::setPermissions(m_temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile launcher(m_bin.filePath(QStringLiteral("QuenraPerl")));
        if (launcher.open(QIODevice::WriteOnly)) {
            launcher.write("#!/bin/sh\nexec '" TW_TEST_PERL "' -I'" TW_QUENRA_PERL_FOLDER "' \"$@\"\n");
            launcher.close();
            launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        m_environment.set("PATH", (m_bin.path() + QStringLiteral(":/usr/bin:/bin")).toStdString());
        t.inputs.tempFolder = m_temp.path();
    }

    // A folder for the marks the scripts and the test leave each other.
    QString Mark(const QString& name) const { return QDir(m_marks.path()).filePath(name); }
    // A line of Perl that writes the value of the Perl expression to the
    // mark `name` whole: written beside it and renamed, the mark never exists
    // without its content.
    QString WriteMark(const QString& name, const QString& value) const
    {
        return QStringLiteral("{ open(my $m, '>', '%1.part') or die; print $m %2; close $m; "
                              "rename('%1.part', '%1') or die; }")
            .arg(Mark(name), value);
    }
    // Lines of a script that writes its process id to the mark `started`,
    // then waits until the mark `go` exists.
    QStringList BlockingScript(const QString& started, const QString& go) const
    {
        return { WriteMark(started, QStringLiteral("$$")),
            QStringLiteral("select(undef, undef, undef, 0.05) until -e '%1';").arg(Mark(go)) };
    }
    // Lines of a script that starts a child sleeping for five minutes and
    // writes the child's process id to the mark `child`.
    QStringList SleepingChildScript(const QString& child) const
    {
        return { QStringLiteral("my $child = fork(); exec('sleep', '300') if $child == 0;"),
            WriteMark(child, QStringLiteral("$child")) };
    }
    void Touch(const QString& name) const
    {
        QFile mark(Mark(name));
        mark.open(QIODevice::WriteOnly);
    }
    bool Exists(const QString& name) const { return QFile::exists(Mark(name)); }
    // The files the runs left in their temporary folder.
    QStringList Leftovers() const
    {
        return QDir(m_temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    }

    scripts::test::ScriptTestContext t;

private:
    QTemporaryDir m_bin;
    QTemporaryDir m_temp;
    QTemporaryDir m_marks;
    testsupport::EnvironmentOverride m_environment;
};

// Keeps what the threads post to it: Perl results by reply message
// "RegisteredMessage::DisplayData", raised alarms coming back, and the
// "RegisteredMessage::Script" states.
class ResultWindow final : public QObject {
public:
    bool event(QEvent* event) override
    {
        using shell::MessageRegistry;
        using shell::RegisteredMessage;
        // Posted by the threads, as MessageMap::Dispatch knows.
        HappensAfter(event);
        if (event->type() == MessageRegistry::type(RegisteredMessage::DisplayData)) {
            auto* message = static_cast<shell::RegisteredMessageEvent*>(event);
            if (auto* result = message->recordAs<CPerlRunResult>()) {
                contexts.append(result->GetContext());
                outputs.append(result->GetOutput());
                errors.append(result->GetErrors());
                lParams.append(message->lParam());
            }
            return true;
        }
        if (event->type() == MessageRegistry::type(RegisteredMessage::Return)) {
            returned.append(static_cast<shell::RegisteredMessageEvent*>(event)->record());
            return true;
        }
        if (event->type() == MessageRegistry::type(RegisteredMessage::Script)) {
            scriptStates.append(static_cast<shell::RegisteredMessageEvent*>(event)->lParam());
            return true;
        }
        return QObject::event(event);
    }

    QList<quint64> contexts;
    QList<QStringList> outputs;
    QList<QStringList> errors;
    QList<qint64> lParams;
    QList<const void*> returned;
    QList<qint64> scriptStates;
};

// A raised alarm that counts how often records of its kind are freed.
class CountedAlarm final : public shell::MessageRecord {
public:
    explicit CountedAlarm(std::atomic<int>& freed)
        : m_freed(freed)
    {
    }
    ~CountedAlarm() override { ++m_freed; }

    bool ran = false;

private:
    std::atomic<int>& m_freed;
};

// Runs each alarm item only once the test has let it go: `entered` is set
// as an item starts, `release` lets it end.
class GateRunner final : public AlarmItemRunner {
public:
    void RunAlarm(shell::MessageRecord& raisedAlarm) override
    {
        ++runs;
        entered.set();
        release.wait(kPatience);
        if (auto* alarm = dynamic_cast<CountedAlarm*>(&raisedAlarm))
            alarm->ran = true;
    }

    std::atomic<int> runs { 0 };
    SyncEvent entered { SyncEvent::Reset::Auto };
    SyncEvent release { SyncEvent::Reset::Auto };
};

} // namespace tw::alarms::test
