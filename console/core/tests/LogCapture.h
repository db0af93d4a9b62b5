#pragma once
// Catches the entries of a diagnostic log in a test: a real receiver on the
// test's thread, registered with the log, which is set ready. The log (the
// capture's own unless one is given) is the root's log while the capture
// lives, so the logging calls reach it; the rest of the root stays as it was.
// Posted events need an application object; the first capture makes one.

#include "console/core/DiagnosticLog.h"
#include "console/core/LogEntryReceiver.h"
#include "console/core/ServiceRoot.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace tw::test {

class LogCapture {
public:
    LogCapture()
        : LogCapture(nullptr)
    {
    }
    explicit LogCapture(CDiagnosticLog& log)
        : LogCapture(&log)
    {
    }
    ~LogCapture()
    {
        m_log.SetLogWindowReady(false);
        m_log.SetLogEntryReceiver(nullptr);
    }

private:
    explicit LogCapture(CDiagnosticLog* log)
        : m_application(EnsureApplication())
        , m_ownLog(
              log ? nullptr : std::make_unique<CDiagnosticLog>([] { return QDateTime::currentDateTime(); }, QString()))
        , m_log(log ? *log : *m_ownLog)
        , m_registration(WithLog(m_log))
        , m_receiver([this](std::unique_ptr<CLogEntry> entry) { m_entries.push_back(std::move(entry)); })
    {
        m_log.SetLogEntryReceiver(&m_receiver);
        m_log.SetLogWindowReady(true);
        m_log.FlushQueuedLogEntries();
    }

    static ServiceRoot WithLog(CDiagnosticLog& log)
    {
        ServiceRoot root = serviceRoot();
        root.diagnosticLog = &log;
        return root;
    }

public:
    // Delivers what was posted and returns every entry received so far.
    const std::vector<std::unique_ptr<CLogEntry>>& Entries()
    {
        QCoreApplication::sendPostedEvents(&m_receiver);
        return m_entries;
    }
    // The entries whose title is `title`.
    std::vector<const CLogEntry*> WithTitle(const QString& title)
    {
        std::vector<const CLogEntry*> found;
        for (const auto& entry : Entries()) {
            if (entry->GetTitle() == title)
                found.push_back(entry.get());
        }
        return found;
    }

    static QCoreApplication* EnsureApplication()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test";
            static char* argv[] = { name, nullptr };
            static QCoreApplication application(argc, argv);
        }
        return QCoreApplication::instance();
    }

private:
    QCoreApplication* m_application;
    std::unique_ptr<CDiagnosticLog> m_ownLog;
    CDiagnosticLog& m_log;
    ServiceRootRegistration m_registration;
    std::vector<std::unique_ptr<CLogEntry>> m_entries;
    LogEntryReceiver m_receiver;
};

} // namespace tw::test
