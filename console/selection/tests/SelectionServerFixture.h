#pragma once
// What the selection trees read, over a real authorization server on
// loopback: the session of "ann" with a profile of the privileges a test
// grants, her library mappings, the stores of every kind of the console's
// kind table and the program settings at their built-in values.

#include "console/access/AccessProfiles.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/core/Privilege.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/DefinitionStores.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/mappings/DefinitionKinds.h"
#include "console/mappings/Mappings.h"
#include "console/scripts/IncludeResolver.h"
#include "console/selection/SelectionEntries.h"
#include "console/settings/CPrefs.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tw::selection::test {

class SelectionServerFixture : public definitions::test::DefinitionServerFixture {
protected:
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        access::CUserAccounts accounts(m_services);
        for (const char* name : { "ann", "bob" }) {
            access::CUserAccount account;
            account.SetUserName(QString::fromLatin1(name));
            account.SetProfile(QStringLiteral("Testers"));
            accounts.Add(account);
        }
        QString error;
        ASSERT_TRUE(accounts.Save(error)) << error.toStdString();
        Grant({});
    }

    // The profile "Testers" with these privileges alone, taken by the session.
    void Grant(std::initializer_list<shell::Privilege> privileges)
    {
        access::CAccessProfile profile;
        profile.Set(QStringLiteral("Testers"), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
        for (const shell::Privilege privilege : privileges)
            profile.SetPrivilege(int(privilege), true);
        access::CAccessProfiles profiles(m_services);
        profiles.Add(profile);
        QString error;
        ASSERT_TRUE(profiles.Save(error)) << error.toStdString();
        m_session.SetUserName(QStringLiteral("ann"));
        ASSERT_TRUE(m_session.LoadAccount() && m_session.LoadSessionProfile());
    }

    // A library of that name with its mapping of `kinds`; its position.
    int MapLibrary(const QString& name, std::uint32_t kinds)
    {
        const int position = m_mappings.MapLibrary(name, kinds);
        EXPECT_GE(position, 0);
        return position;
    }

    static QList<EntryFacts> Facts(std::initializer_list<EntryFacts> facts) { return facts; }
    static EntryFacts Fact(const char* title, const char* folder, const char* denyingUser = nullptr)
    {
        EntryFacts fact { QString::fromUtf8(title), QString::fromUtf8(folder), {} };
        // A line that names another user alone leaves "ann" no right.
        if (denyingUser != nullptr)
            fact.access = { QStringLiteral("User=[%1] Access=[Execute]").arg(QString::fromUtf8(denyingUser)) };
        return fact;
    }

    EntrySources Sources() { return { m_session, m_mappings }; }

    tw::test::RecordedBoxes m_boxes;
    access::CSessionAccount m_session { m_services, *m_client, m_boxes };
    definitions::CIncludeFiles m_ownIncludes { m_services };
    scripts::CIncludeResolver m_resolver { m_ownIncludes };
    definitions::CMappings m_mappings { m_services, *m_client, m_session, m_resolver };
    definitions::DefinitionStores m_stores { definitions::DefinitionKindTable(), { m_services, m_resolver } };
    settings::CPrefs m_prefs;
};

} // namespace tw::selection::test
