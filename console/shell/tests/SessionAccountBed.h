#pragma once
// The session of "ann" for the shell's dialogs that check the run right of
// definitions: definition services with fixed texts and a client that never
// connects. "User=[ann] Access=[Execute]" lets her run a definition,
// "User=[ann] Access=[None]" does not.

#include "console/access/SessionAccount.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/FixedServices.h"

namespace tw::shell::test {

inline const QStringList kAnnMayRun = { QStringLiteral("User=[ann] Access=[Execute]") };
inline const QStringList kAnnMayNotRun = { QStringLiteral("User=[ann] Access=[None]") };

class SessionAccountBed {
public:
    SessionAccountBed() { m_account.SetUserName(QStringLiteral("ann")); }

    definitions::CDefinitionServices& Services() { return m_fixed.Services(); }
    const access::CSessionAccount& Account() const { return m_account; }
    tw::test::RecordedBoxes& Boxes() { return m_boxes; }

private:
    connections::testing::AuthSvrTestBed m_bed;
    std::unique_ptr<connections::CAuthSvrClient> m_client = m_bed.MakeClient();
    definitions::test::FixedServices m_fixed;
    tw::test::RecordedBoxes m_boxes;
    access::CSessionAccount m_account { m_fixed.Services(), *m_client, m_boxes };
};

} // namespace tw::shell::test
