#pragma once
// The name of an event-log record's type word, as the security database
// stores it: "Error", "Warning", "Information", "Audit Success",
// "Audit Failure", and "<unknown>" for any other value.

#include <QString>

#include <cstdint>

namespace tw::archive {

class CEventLogType {
public:
    explicit CEventLogType(std::uint16_t type)
        : m_type(type)
    {
    }

    QString GetName() const;

private:
    std::uint16_t m_type;
};

} // namespace tw::archive
