#pragma once
// Consoles of one user ("joe") on two computers, each with its own client of
// one real authorization server on loopback, its own definition services,
// "application" store of custom displays, locks, privileges, answered
// message boxes, recorded waits and archive.

#include "console/definitions/ui/tests/CustomDisplaysKind.h"

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/SessionPrivileges.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/customdisplay/CustomDisplayWizard.h"
#include "console/definitions/AuthSvrDefinitionLocks.h"
#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/DefinitionsManager.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/ManagerServices.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/scripts/IncludeResolver.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tw::definitions::test {

inline const QString kUser = QStringLiteral("joe");
inline const QString kLocation = QStringLiteral("User: joe");

class FixedPrivileges final : public shell::SessionPrivileges {
public:
    // Nothing is granted at the start, so a manager sees a user without privileges until a test
    // inserts one.
    bool HasPrivilege(shell::Privilege privilege) const override { return granted.contains(privilege); }
    QSet<shell::Privilege> granted;
};

class RecordedPause final : public UiPause {
public:
    // Notes the length and returns at once, so a retry loop of thirty seconds costs a test no
    // time.
    void Pause(std::chrono::milliseconds time) override { waits.append(int(time.count())); }
    QList<int> waits;
};

class RecordedProgress final : public ManagerProgress {
public:
    void Step(int position, const QString& message) override
    {
        // Joins position and text, so Step(4, "Archiving") is kept as "4 Archiving" and one list
        // comparison checks both numbering and order.
        steps << QStringLiteral("%1 %2").arg(position).arg(message);
    }
    QString GetMessage() const override { return m_message; }
    void SetMessage(const QString& message) override { m_message = message; }
    QStringList steps;

private:
    QString m_message;
};

class RecordedArchive final : public DefinitionArchive {
public:
    bool ArchiveUserFile(const QString& user, const QString& owner, const QString& category, const QStringList& lines,
        ManagerProgress&) override
    {
        // One row is added per call, while lastLines holds just the lines of the latest call.
        rows << user + u'|' + owner + u'|' + category;
        lastLines = lines;
        return true;
    }
    QStringList rows;
    QStringList lastLines;
};

// Changes the description of the display it edits to `text` (and its title
// to `rename` when set); answers `accept`.
class DescribingWizard final : public customdisplay::CustomDisplayWizard {
public:
    bool Run(customdisplay::CCusDspDef& display, bool isNew, const QStringList&) override
    {
        ++runs;
        if (isNew)
            display.SetTitle(newTitle);
        display.SetDescription({ text });
        // Runs after the new title is set, so a rename left over from an earlier edit also
        // replaces the title of a new display.
        if (!rename.isEmpty())
            display.SetTitle(rename);
        // The display has been altered even when the answer is false; dropping those changes is up
        // to the caller.
        return accept;
    }
    QString text = QStringLiteral("edited");
    QString rename;
    QString newTitle = QStringLiteral("Brand New");
    bool accept = true;
    int runs = 0;
};

class Console {
public:
    Console(connections::testing::AuthSvrTestBed& bed, const QString& computer)
        : m_client(bed.MakeClient())
    {
        // An ASSERT cannot be used in a constructor, so a failed logon is reported here and
        // construction goes on.
        EXPECT_TRUE(bed.LogOn(*m_client, kUser, computer));
        fixed.Editors().add(kCustomDisplayDefinitions, wizard);
    }
    // The wizard is the last member and so is destroyed first; taking it out here keeps the
    // editors from listing it after that.
    ~Console() { fixed.Editors().remove(kCustomDisplayDefinitions); }

    connections::CAuthSvrClient& Client() { return *m_client; }
    DefinitionsManager::Context Context() { return { locks, privileges, boxes, pause, &archive, nullptr, kUser }; }
    std::unique_ptr<CustomDisplaysKind> MakeKind()
    {
        return std::make_unique<CustomDisplaysKind>(application, fixed.Services(), resolver);
    }

private:
    // Declared ahead of the public members because transport and locks are initialized from
    // *m_client, and members are initialized in order of declaration.
    std::unique_ptr<connections::CAuthSvrClient> m_client;

public:
    // Each of the next members is built from earlier ones: transport, fixed, files, resolver,
    // application. Reordering them would use a member before it is constructed.
    AuthSvrFileTransport transport { *m_client };
    FixedServices fixed { &transport };
    CIncludeFiles files { fixed.Services() };
    scripts::CIncludeResolver resolver { files };
    customdisplay::CCusDspList application { fixed.Services(), resolver };
    AuthSvrDefinitionLocks locks { *m_client };
    FixedPrivileges privileges;
    tw::test::RecordedBoxes boxes;
    RecordedPause pause;
    RecordedArchive archive;
    DescribingWizard wizard;
};

// A display with one description line.
inline customdisplay::CCusDspDef Display(const QString& title, const QString& description = {})
{
    customdisplay::CCusDspDef display;
    display.SetTitle(title);
    display.SetFolder(QStringLiteral("Servers"));
    display.SetDescription({ description });
    return display;
}

class ManagerConsoles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bed.StartServer()); }

    // Stores the displays as console `console`'s definitions of joe.
    void StoreDisplays(Console& console, const QStringList& titles)
    {
        // Emptied first, so that the saved set is exactly the given titles.
        console.application.FreeEntries();
        for (const QString& title : titles)
            console.application.Add(Display(title, title + QStringLiteral(" comment")));
        QString error;
        ASSERT_TRUE(console.application.Save(error)) << error.toStdString();
    }
    // The titles stored on the server now.
    QStringList StoredTitles(Console& console)
    {
        // A new list is loaded instead of reading console.application, so the answer comes from
        // the server and not from the console's own copy.
        customdisplay::CCusDspList stored(console.fixed.Services(), console.resolver);
        QString error;
        EXPECT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
        QStringList titles;
        stored.GetTitles(titles);
        return titles;
    }

    // As a base class member it outlives the consoles of a derived fixture, so their clients are
    // gone before the server is.
    connections::testing::AuthSvrTestBed m_bed;
};

} // namespace tw::definitions::test
