#pragma once
// Definition services that give the same header on every run: a fixed
// clock, the user "ann" and fixed program texts; the transport given (none by
// default), and comms preferences (built-in values) and an editor registry (empty)
// of their own.

#include "console/connections/tests/CommsPreferencesHolder.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/definitions/ui/DefinitionEditorRegistry.h"

namespace tw::definitions::test {

class FixedServices {
public:
    // `transport` must outlive the services.
    explicit FixedServices(DefinitionFileTransport* transport = nullptr)
        : m_clock(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)))
        , m_services(m_clock, m_comms, transport, &m_editors)
    {
        m_services.SetSessionUserName(QStringLiteral("ann"));
        m_services.SetProgramTexts(QStringLiteral("Tarnwell 1.0.0 build 7"), QStringLiteral("Copyright (C) QUENRA"));
    }
    FixedServices(const FixedServices&) = delete;
    FixedServices& operator=(const FixedServices&) = delete;

    CDefinitionServices& Services() { return m_services; }
    FixedClock& Clock() { return m_clock; }
    DefinitionEditorRegistry& Editors() { return m_editors; }
    connections::testing::CommsPreferencesHolder& Comms() { return m_comms; }

private:
    FixedClock m_clock;
    connections::testing::CommsPreferencesHolder m_comms;
    DefinitionEditorRegistry m_editors;
    CDefinitionServices m_services;
};

} // namespace tw::definitions::test
