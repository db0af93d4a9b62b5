// The alarm definition wizard's Report page activated on a large alarm (50
// tests of 10 criteria, 20 e-mail rules, the client, Windows, UNIX and
// OpenVMS scripts of 1,000 lines each): every page saved into a constructed
// definition, the description built, its page written and shown; each
// round goes back to the General page first. The baseline gives the same
// description lines straight to a report browser of the same size. The
// wizard's lists come from a real authorization server on loopback.

#include "console/access/SessionAccount.h"
#include "console/alarms/sms/CGsmAddressBook.h"
#include "console/alarms/ui/CAlarmCreate.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/SessionPrivileges.h"
#include "console/core/tests/SilentBoxes.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/guiservices/CReportBrowser.h"
#include "console/html/DisplayIconLookup.h"
#include "console/html/OpenCommandTable.h"
#include "console/mappings/Mappings.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/scripts/IncludeResolver.h"
#include "console/ui/grid/core/GridSerials.h"
#include "console/ui/tests/MemorySettingsStore.h"
#include "platform/desktop/ProcessOpener.h"
#include "platform/mail/XdgEmailClient.h"
#include "platform/sound/SoundPlayer.h"

#include "testing/GuiBenchRatios.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace tw;
using alarms::CAlarmCreate;
using alarms::CAlarmDefinition;

constexpr int kCriteria = 10;
constexpr int kRules = 20;
constexpr int kScriptLines = 1000;
// The browser size both benchmarks must have. The baseline sets it directly, while the wizard is
// resized until its browser reaches it.
constexpr QSize kPage { 900, 700 };

// Grants every privilege, so no part of the large alarm is held back for want of a right.
class AllPrivileges final : public shell::SessionPrivileges {
public:
    bool HasPrivilege(shell::Privilege) const override { return true; }
};

class NoSound final : public sound::SoundPlayer {
public:
    void PlaySoundFile(const QString&) override { }
};

// Builds the same definition on each call, with a fixed creation time, so both benchmarks describe
// identical content. Its texts hold <, > and &, which have a meaning of their own in HTML.
CAlarmDefinition LargeAlarm()
{
    CAlarmDefinition alarm;
    alarm.InitNew(QStringLiteral("ann"), QDateTime(QDate(2024, 3, 5), QTime(14, 3)));
    alarm.SetTitle(QStringLiteral("Disks <nearly> full"));
    for (int test = 0; test < CAlarmDefinition::kTestCount; ++test) {
        for (int i = 0; i < kCriteria; ++i) {
            alarms::CCriterion criterion;
            // Criteria 0, 3, 6 and 9 of each test are disabled and the other six enabled. The
            // match runs through 0 to 7 and starts again, so column 9 has match 1. The value is
            // numbered across the tests: test 3, criterion 4 reads "value < 34 & more".
            criterion.SetEnabled(i % 3 != 0)
                .SetDisplayType(2)
                .SetColumnTitle(QStringLiteral("Column %1").arg(i))
                .SetValue(QStringLiteral("value < %1 & more").arg(test * kCriteria + i))
                .SetMatch(std::uint32_t(i % 8));
            alarm.AddCriterion(test, criterion);
        }
    }
    for (int rule = 0; rule < kRules; ++rule)
        alarm.GetMailRules().append(QStringLiteral("1 0111110 0800 1800 10 ops%1@example.org").arg(rule));
    // Repeats one line kScriptLines times with its number in place of %1, so each template passed
    // in needs that mark.
    const auto script = [](const char* line) {
        QStringList lines;
        for (int i = 0; i < kScriptLines; ++i)
            lines.append(QString::fromLatin1(line).arg(i));
        return lines;
    };
    alarm.SetClientScript(script("if ($count < %1) { print \"{{IGNORE_ALARM}}\\n\"; }"));
    alarm.SetAgentScript(alarms::kWindows, script("my $value%1 = Quenra::GetValue(\"<key>\");"));
    alarm.SetAgentScript(alarms::kUNIX, script("test \"$x\" -lt %1 && echo '{{IGNORE_ALARM}}'"));
    alarm.SetAgentScript(alarms::kVMS, script("$ write sys$output \"line %1\""));
    return alarm;
}

// The wizard's services over a real server, as the console hands them in.
struct WizardServices {
    // Runs after all members below are built, so those are made before anyone is logged on. The
    // logon is tried only once the server has started. A constructor returns nothing, so a failure
    // is left in `started`, which the benchmarks check first.
    WizardServices()
    {
        if (!bed.StartServer() || !bed.LogOn(*client, QStringLiteral("ann")))
            started = false;
    }

    // Members are built in the order they are declared and destroyed in reverse. Many take
    // references to earlier ones, such as the transport to the client, so moving a line up can
    // hand out an object that does not exist yet.
    bool started = true;
    connections::testing::AuthSvrTestBed bed;
    std::unique_ptr<connections::CAuthSvrClient> client = bed.MakeClient();
    definitions::AuthSvrFileTransport transport { *client };
    definitions::test::FixedServices fixed { &transport };
    definitions::CDefinitionServices& services = fixed.Services();
    test::SilentBoxes boxes;
    AllPrivileges privileges;
    access::CSessionAccount session { services, *client, boxes };
    definitions::CIncludeFiles includes { services };
    scripts::CIncludeResolver resolver { includes };
    customdisplay::CCusDspList displays { services, resolver };
    definitions::CMappings mappings { services, *client, session, resolver };
    ui::test::MemorySettingsStore settings;
    CProgramFolders folders;
    desktop::ProcessOpener opener;
    // Registers the folders, message boxes and opener with the service root for as long as this
    // struct lives, so code that is not handed them can find them there.
    ServiceRootRegistration root { { .programFolders = &folders, .messageBoxes = &boxes, .desktopOpener = &opener } };
    html::OpenCommandTable applications;
    mail::XdgEmailClient mail { opener };
    html::NoDisplayIcons icons;
    html::ExportServices exports { settings, folders, applications, mail, icons, {}, opener };
    alarms::CGsmAddressBook book { services };
    shell::ReceiverRegistry receivers;
    grid::GridSerials serials;
    NoSound sound;
    // Stands last because it gathers services from nearly the whole struct, and so goes first when
    // the struct is destroyed.
    alarms::AlarmEditorContext context { { boxes, privileges, services, displays, mappings, {}, false, &settings,
                                             nullptr, std::nullopt },
        { services, book, boxes, privileges, exports, nullptr }, { receivers, serials, boxes }, opener, fixed.Clock(),
        sound };
};

// Times the way from the first page to the Report page of a wizard that is already shown and
// sized.
void BM_ActivateReportPage(benchmark::State& state)
{
    WizardServices wizard;
    if (!wizard.started) {
        state.SkipWithError("the authorization server did not start");
        return;
    }
    CAlarmCreate create(nullptr, LargeAlarm(), false, {}, {}, false, wizard.context);
    create.show();
    QCoreApplication::processEvents();
    // The wizard grows until its report browser is as large as the baseline's;
    // the pages follow the wizard's size a moment later.
    create.SetActivePage(create.ReportPage());
    ui::CReportBrowser& browser = create.ReportPageWindow().Browser();
    // Each attempt adds what the browser lacks to the wizard's size: a browser of 800 x 500 in a
    // wizard of 1000 x 800 makes the wizard 1100 x 1000. The layout need not pass that on one to
    // one, hence up to four attempts.
    for (int attempt = 0; attempt < 4 && browser.size() != kPage; ++attempt) {
        create.resize(create.size() + kPage - browser.size());
        QElapsedTimer waited;
        waited.start();
        const QSize before = browser.size();
        // Waits for the browser's size to change, but for two seconds at most, so a layout that
        // does not follow cannot hang the benchmark.
        while (browser.size() == before && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Both page changes are timed. Without the step back, the Report page would already be active
    // and there would be no change to measure.
    for (auto _ : state) {
        create.SetActivePage(0);
        create.SetActivePage(create.ReportPage());
    }
    // Checks that the sizes were equal and that the text of a test's last criterion arrived;
    // otherwise the time would be compared with a baseline doing different work.
    if (browser.size() != kPage || !browser.View().toPlainText().contains(QStringLiteral("Column 9 (Exact)")))
        state.SkipWithError("the report did not show the description at the baseline's size");
}
BENCHMARK(BM_ActivateReportPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The description is built once before the loop, so the rounds time nothing but the browser. The
// services stay alive throughout, which keeps the program folders registered for the browser's
// page.
void BM_ShowLinesDirectly(benchmark::State& state)
{
    WizardServices wizard;
    if (!wizard.started) {
        state.SkipWithError("the authorization server did not start");
        return;
    }
    CAlarmDefinition alarm = LargeAlarm();
    // The definition gets the services' fixed clock before it is described, so the description
    // does not depend on the time of the run.
    alarm.SetClock(wizard.fixed.Clock());
    QStringList lines;
    alarm.BuildHtmlDescription(lines);
    ui::CReportBrowser browser;
    browser.resize(kPage);
    browser.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        browser.ShowLines(lines);
}
BENCHMARK(BM_ShowLinesDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The names need the "/real_time" ending that UseRealTime gives the two benchmarks, and must
// follow any renaming of the functions.
int main(int argc, char** argv)
{
    static constexpr testsupport::BenchRatio kRatios[] = {
        { "BM_ActivateReportPage/real_time", "BM_ShowLinesDirectly/real_time", 1.5,
            "the wizard also saves every page and builds the description" },
    };
    return testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
