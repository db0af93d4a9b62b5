#pragma once
// The filter editors over a real authorization server on loopback: the
// session "ann", whose privileges the test sets, the user's custom displays
// and library mappings (empty until a test adds some), recorded message
// boxes, the server's definition locks with recorded waits, and the
// editors' context over all of them.

#include "console/alarms/ui/FilterEditorContext.h"

#include "console/access/SessionAccount.h"
#include "console/core/SessionPrivileges.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/AuthSvrDefinitionLocks.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/ManagerServices.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/mappings/Mappings.h"
#include "console/scripts/IncludeResolver.h"
#include "console/ui/tests/DialogTestSupport.h"

namespace tw::alarms::test {

// The privileges the test grants; every other one is refused.
class GrantedPrivileges final : public shell::SessionPrivileges {
public:
    bool HasPrivilege(shell::Privilege privilege) const override { return granted.contains(privilege); }
    QList<shell::Privilege> granted { shell::Privilege::DefineFilters };
};

// The waits of a save, recorded instead of waited.
class RecordedPause final : public definitions::UiPause {
public:
    void Pause(std::chrono::milliseconds time) override { waits.append(int(time.count())); }
    QList<int> waits;
};

class FilterEditorFixture : public definitions::test::DefinitionServerFixture {
protected:
    // A custom display of that title with the columns Name and Status.
    static customdisplay::CCusDspDef Display(const QString& title)
    {
        customdisplay::CCusDspDef display = display::test::MakeDefinition({ { "NA", "Name" }, { "ST", "Status" } });
        display.SetTitle(title);
        return display;
    }
    template <class Control> static Control* Get(const QWidget& window, int id)
    {
        return window.findChild<Control*>(QString::number(id));
    }
    tw::test::RecordedBoxes m_boxes;
    GrantedPrivileges m_privileges;
    access::CSessionAccount m_session { m_services, *m_client, m_boxes };
    definitions::CIncludeFiles m_includes { m_services };
    scripts::CIncludeResolver m_resolver { m_includes };
    customdisplay::CCusDspList m_displays { m_services, m_resolver };
    definitions::CMappings m_mappings { m_services, *m_client, m_session, m_resolver };
    definitions::AuthSvrDefinitionLocks m_locks { *m_client };
    RecordedPause m_pause;
    FilterEditorContext m_context { m_boxes, m_privileges, m_services, m_displays, m_mappings, {}, false, nullptr,
        nullptr,
        definitions::DefinitionsManager::Context {
            m_locks, m_privileges, m_boxes, m_pause, nullptr, nullptr, QStringLiteral("ann") } };
};

} // namespace tw::alarms::test
