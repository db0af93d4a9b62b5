#pragma once
// Definition services that give the same header on every run: a fixed
// clock, the user "ann" and fixed program texts; no transport.

#include "console/definitions/DefinitionServices.h"
#include "console/definitions/tests/FixedClock.h"

namespace tw::definitions::test {

class FixedServices {
public:
    FixedServices()
        : m_clock(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)))
    {
        m_services.SetClock(&m_clock);
        m_services.SetSessionUserName(QStringLiteral("ann"));
        m_services.SetProgramTexts(QStringLiteral("Tarnwell 1.0.0 build 7"), QStringLiteral("Copyright (C) QUENRA"));
    }
    FixedServices(const FixedServices&) = delete;
    FixedServices& operator=(const FixedServices&) = delete;

    CDefinitionServices& Services() { return m_services; }
    const FixedClock& Clock() const { return m_clock; }

private:
    FixedClock m_clock;
    CDefinitionServices m_services;
};

} // namespace tw::definitions::test
