#pragma once
// The alarm definition wizard's pages over the filter editors' fixture (a
// real authorization server on loopback, the session "ann"): every script
// right granted besides defining filters, a settings store in memory, the
// console's program folders as the root's (the report pages' temporary
// files), a recording desktop opener, the GSM address book dialog's and
// the grid's services, a clock at 5 March 2024 14:03:09 and the editors'
// context over all of them, the simple interface off unless a test turns it
// on before the first page is made.

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/alarms/ui/tests/FilterEditorFixture.h"

#include "console/alarms/sms/CGsmAddressBook.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/html/DisplayIconLookup.h"
#include "console/html/OpenCommandTable.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/ui/grid/core/GridSerials.h"
#include "console/ui/tests/MemorySettingsStore.h"
#include "platform/desktop/tests/RecordedOpener.h"
#include "platform/mail/XdgEmailClient.h"
#include "platform/sound/SoundPlayer.h"

#include <QAction>
#include <QCoreApplication>

namespace tw::alarms::test {

// Records the files it is asked to play.
class PlayedSounds final : public sound::SoundPlayer {
public:
    void PlaySoundFile(const QString& path) override { played.append(path); }
    QStringList played;
};

class AlarmWizardFixture : public FilterEditorFixture {
protected:
    AlarmWizardFixture()
    {
        using shell::Privilege;
        m_privileges.granted = { Privilege::DefineFilters, Privilege::EditGuiScripts, Privilege::EditWindowsScripts,
            Privilege::EditVmsScripts, Privilege::EditAs400Scripts, Privilege::EditUnixScripts };
    }

    // Saves the book's entries to its file on the server.
    void SaveBook(const QList<std::pair<QString, QString>>& entries)
    {
        CGsmAddressBook book(m_services);
        for (const auto& [name, number] : entries)
            book.Add(name, number);
        QString error;
        ASSERT_TRUE(book.Save(error)) << error.toStdString();
    }
    // Shows a page made over the context, its set-up done.
    template <class Page> std::unique_ptr<Page> Show(std::unique_ptr<Page> page)
    {
        page->resize(page->TemplateSize().isValid() ? page->TemplateSize() : QSize(480, 340));
        page->show();
        QCoreApplication::sendPostedEvents();
        return page;
    }
    // A page of the wizard shown and loaded with the definition.
    template <class Page> std::unique_ptr<Page> OpenPage(const CAlarmDefinition& alarm)
    {
        auto page = Show(std::make_unique<Page>(nullptr, m_alarms));
        page->LoadDefinition(alarm);
        return page;
    }
    // What the page saves into a constructed definition.
    template <class Page> static CAlarmDefinition SavedBy(Page& page)
    {
        CAlarmDefinition alarm;
        page.SaveDefinition(alarm);
        return alarm;
    }
    // Brings the command up to date and tells whether it is enabled.
    static bool Enabled(ui::CBaseDialog& page, int command)
    {
        QAction* action = page.Commands().Action(command);
        page.Commands().UpdateCommandUI({ action }, false);
        return action->isEnabled();
    }
    // Runs the command when it is enabled; a test failure otherwise.
    static void Run(ui::CBaseDialog& page, int command)
    {
        ASSERT_TRUE(Enabled(page, command)) << command;
        page.Commands().Action(command)->trigger();
    }

    ui::test::MemorySettingsStore m_settings;
    CProgramFolders m_folders;
    desktop::test::RecordedOpener m_opener;
    ServiceRootRegistration m_root {
        { .programFolders = &m_folders, .messageBoxes = &m_boxes, .desktopOpener = &m_opener }
    };
    html::OpenCommandTable m_applications;
    mail::XdgEmailClient m_mail { m_opener };
    html::NoDisplayIcons m_icons;
    html::ExportServices m_exports { m_settings, m_folders, m_applications, m_mail, m_icons, {}, m_opener };
    CGsmAddressBook m_consoleBook { m_services };
    shell::ReceiverRegistry m_receivers;
    grid::GridSerials m_serials;
    definitions::test::FixedClock m_clock { QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) };
    PlayedSounds m_sounds;
    AlarmEditorContext m_alarms { { m_boxes, m_privileges, m_services, m_displays, m_mappings, {}, false, &m_settings,
                                      nullptr, m_context.store },
        { m_services, m_consoleBook, m_boxes, m_privileges, m_exports, nullptr }, { m_receivers, m_serials, m_boxes },
        m_opener, m_clock, m_sounds };
};

} // namespace tw::alarms::test
