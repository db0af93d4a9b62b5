#pragma once
// An event-log sink for tests: every entry is kept; a failure can be asked
// for instead.

#include "console/core/EventLogSink.h"

#include <vector>

namespace tw::tools::test {

class RecordedEvents final : public EventLogSink {
public:
    explicit RecordedEvents(QString source = QStringLiteral("Tarnwell Test"))
        : m_source(std::move(source))
    {
    }

    QString SourceName() const override { return m_source; }
    Status Write(const EventEntry& entry) override
    {
        if (!m_failure.empty())
            return Status::error(m_failure);
        m_entries.push_back(entry);
        return Status::ok();
    }

    // From now on every write fails with `message`.
    void FailWith(std::string message) { m_failure = std::move(message); }
    const std::vector<EventEntry>& Entries() const { return m_entries; }

private:
    QString m_source;
    std::string m_failure;
    std::vector<EventEntry> m_entries;
};

} // namespace tw::tools::test
