/*
 * Gives script tests a CScriptContext whose surroundings they control. The context is built from
 * callbacks that read the public inputs field when called, so a test can change a field after
 * construction and the next call returns the new value. Time comes from the settable clock and
 * from inputs.tick, which are independent: setting one does not move the other.
 */
#pragma once
// A script context for tests: fixed inputs the test may change, a clock it
// sets and a tick it sets.

#include "console/base/Clock.h"
#include "console/scripts/ScriptContext.h"

#include <QDateTime>
#include <QTimeZone>

#include <initializer_list>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Must stay in the global namespace like QString and QStringList, because GoogleTest finds PrintTo
// by argument-dependent lookup. Each line is printed on its own row, so lists can be compared by
// eye.
inline void PrintTo(const QStringList& lines, std::ostream* out)
{
    for (const QString& line : lines)
        *out << "\n    \"" << line.toStdString() << '"';
}

namespace tw::scripts::test {

// Script lines from UTF-8 texts.
inline QStringList Lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

class SetClock final : public Clock {
public:
    QDateTime now() const override { return m_now; }
    void Set(QDateTime now) { m_now = std::move(now); }

private:
    QDateTime m_now { QDate(2026, 3, 5), QTime(7, 8, 9, 500), QTimeZone::utc() };
};

struct ScriptTestInputs {
    QString userName = QStringLiteral("J. Smith-Adm");
    QString authSvrAddress = QStringLiteral("auth.example.org");
    QString authSvrPort = QStringLiteral("6210");
    bool proxy = true;
    QString perlFlags;
    bool traceScripts = false;
    bool traceOutput = false;
    ScriptHostFacts host { QStringLiteral("10.1.2.3"), QStringLiteral("CONSOLE1"), QStringLiteral("jsmith") };
    // Wider than 32 bits: cut to its low 32 bits it would read 0x0012AB34.
    std::uint64_t tick = 0x1000000012AB34ULL;
    QString tempFolder;
};

class ScriptTestContext {
public:
    ScriptTestContext()
        : context(makeInputs(), clock)
    {
    }

    // Keep inputs and clock above context: members are built in declaration order, and context's
    // constructor is handed the clock and callbacks that read inputs.
    ScriptTestInputs inputs;
    SetClock clock;
    CScriptContext context;

private:
    ScriptInputs makeInputs()
    {
        // The callbacks hold this object's address, so they must not be called after it is gone.
        ScriptInputs made;
        made.userName = [this] { return inputs.userName; };
        made.authSvrAddress = [this] { return inputs.authSvrAddress; };
        made.authSvrPort = [this] { return inputs.authSvrPort; };
        made.useAuthSvrProxy = [this] { return inputs.proxy; };
        made.perlFlags = [this] { return inputs.perlFlags; };
        made.traceScripts = [this] { return inputs.traceScripts; };
        made.traceOutput = [this] { return inputs.traceOutput; };
        made.buildNumber = 1234;
        made.hostFacts = [this] { return inputs.host; };
        made.monotonicMs = [this] { return inputs.tick; };
        made.tempFolder = [this] { return inputs.tempFolder; };
        return made;
    }
};

} // namespace tw::scripts::test
