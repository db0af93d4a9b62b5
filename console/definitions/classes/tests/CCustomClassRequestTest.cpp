// The integration-class directives against real perl: the current entry and
// its fields, actions found in the user's own classes and then in the
// mappings', two actions in one script, access, the checks and the refresh.

#include "console/definitions/classes/CCustomClassRequest.h"

#include "console/core/tests/LogCapture.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/IntegrationClasses.h"
#include "console/definitions/classes/CCustomClassRegistry.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/messages/RegisteredMessageList.h"
#include "console/scripts/tests/PerlLauncherOnPath.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace ccustom_class_request_test {

using scripts::test::Lines;

// A display as the directives see it: its selected entry and the refreshes
// it was asked for.
class TestView final : public QObject, public CustomClassView {
public:
    // Answers by the codes alone, so a test selects an entry by filling m_codes and deselects it
    // by leaving them empty.
    bool GetSelectedRowFields(QStringList& codes, QStringList& titles, QStringList& values) override
    {
        codes = m_codes;
        titles = m_titles;
        values = m_values;
        return !codes.isEmpty();
    }
    quint32 GetReceiverId() const override { return m_id; }
    bool event(QEvent* event) override
    {
        // Counts the refresh and reports it as handled; other events take QObject's usual path.
        if (event->type() == shell::MessageRegistry::type(shell::RegisteredMessage::DspRefresh)) {
            ++refreshes;
            return true;
        }
        return QObject::event(event);
    }

    // The three lists are parallel: index i in each describes the same column.
    QStringList m_codes;
    QStringList m_titles;
    QStringList m_values;
    // Stays 0 until SetUp stores the id the receiver registry gives out; refreshes are posted to
    // that id.
    quint32 m_id = 0;
    int refreshes = 0;
};

// Builds a class with one routine and a common code line that sets $common, so a report printing
// "common" proves that the common code ran before the routine. With `access` left empty the class
// has no access lines, which the fixture's canExecute accepts.
CIntegrationClass Class(const char* name, const char* routine, const QStringList& code, const char* access = "")
{
    CIntegrationClass made;
    made.SetName(QString::fromUtf8(name));
    if (*access != '\0')
        made.GetAccess() = { QString::fromUtf8(access) };
    made.GetCommonCode() = Lines({ "my $common = 'common';" });
    made.AddNewRoutine(QString::fromUtf8(routine), code);
    return made;
}

// What a routine prints: its class, routine, data and current entry.
const QStringList kReport = Lines({ "print \"$CUSTOM_CLASS|$CUSTOM_ROUTINE|\", join(',', @CALL_DATA), "
                                    "\"|$CURRENT_NA|$common|\", scalar(@CUSTOM_DATA), \"\\n\";" });

// Wires a request to real registries and a real Perl launcher, while boxes and log entries are
// recorded for the tests to read. Each test gets a fresh fixture, so registrations and log entries
// do not carry over from one test to the next.
class CCustomClassRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion: without a working launcher the remaining setup and the test body
        // would have nothing to run against.
        ASSERT_TRUE(m_perl.IsValid());
        m_t.inputs.tempFolder = m_perl.TempFolder();
        // Adding the view yields the id under which a posted refresh finds it again.
        m_view.m_id = m_receivers.add(&m_view);
        m_own.Add(Class("Services", "Restart", kReport));
        // Its access lines are not empty, so canExecute refuses it whatever they say.
        m_own.Add(Class("Locked", "Run", kReport, "User=[somebody else] Access=[Execute]"));
        m_library.Add(Class("Shared", "Report", kReport));
        // Shares its name with an own class but holds another routine, which shows whether the
        // search goes on to the library after an own class was found.
        m_library.Add(Class("Services", "FromLibrary", kReport));
    }

    CustomClassServices Services()
    {
        return { m_registry, m_own, [this] { return std::vector<const CIntegrationClasses*> { &m_library }; },
            [](const QStringList& access) { return access.isEmpty(); }, m_t.context, m_receivers, m_boxes };
    }

    scripts::test::PerlLauncherOnPath m_perl;
    scripts::test::ScriptTestContext m_t;
    // Declared before the two class stores, because members are built in order and both stores are
    // constructed from its services.
    test::FixedServices m_fixed;
    CIntegrationClasses m_own { m_fixed.Services() };
    CIntegrationClasses m_library { m_fixed.Services() };
    CCustomClassRegistry m_registry;
    shell::ReceiverRegistry m_receivers;
    tw::test::RecordedBoxes m_boxes;
    tw::test::LogCapture m_log;
    TestView m_view;
};

// Each row goes through Parse with a fresh request. The expected report reads
// class|routine|data|current NA|common|count of @CUSTOM_DATA. In "Services|Restart|one||common|0"
// the empty part is $CURRENT_NA, as no view was registered, and the 0 shows that the data went to
// @CALL_DATA alone.
TEST_F(CCustomClassRequestTest, TheEdgeRowsRunTheRoutinesTheyName)
{
    struct Case {
        const char* what;
        QStringList script;
        QStringList output; // of the last action
        QStringList registered;
    };
    // The second row spells class and routine in lower case yet reports "Shared|Report", because
    // the script is given the names as defined. The third row finds the own "Services", which
    // lacks FromLibrary, so nothing runs and the output stays empty.
    const Case cases[] = {
        { "text before the directive and blanks around its argument",
            Lines({ "print 1; @{{CUSTOM_CLASS_NAME  Services  ", "@{{CUSTOM_CLASS_ROUTINE Restart",
                "@{{CUSTOM_CLASS_DATA one", "@{{CUSTOM_CLASS_APPLY" }),
            Lines({ "Services|Restart|one||common|0" }), {} },
        { "two actions, the second without the first's data",
            Lines({ "@{{CUSTOM_CLASS_NAME Services", "@{{CUSTOM_CLASS_ROUTINE Restart", "@{{CUSTOM_CLASS_DATA one",
                "@{{CUSTOM_CLASS_APPLY", "@{{CUSTOM_CLASS_NAME shared", "@{{CUSTOM_CLASS_ROUTINE report",
                "@{{CUSTOM_CLASS_DATA two", "@{{CUSTOM_CLASS_APPLY" }),
            Lines({ "Shared|Report|two||common|0" }), {} },
        { "the own class before the library's of the same name",
            Lines({ "@{{CUSTOM_CLASS_NAME Services", "@{{CUSTOM_CLASS_ROUTINE FromLibrary", "@{{CUSTOM_CLASS_APPLY" }),
            {}, {} },
        { "a current entry in other letter case",
            Lines({ "# @{{CUSTOM_CLASS_CURRENT services", "@{{CUSTOM_CLASS_NAME Services",
                "@{{CUSTOM_CLASS_ROUTINE RESTART", "@{{CUSTOM_CLASS_APPLY" }),
            Lines({ "Services|Restart||web\"1|common|0" }), Lines({ "Services" }) },
    };
    // Each field tests one rule: the title with a line break must stay on one comment line, the
    // value with a quote must be escaped, and the code "a b" cannot be a variable name.
    m_view.m_codes = Lines({ "NA", "a b" });
    m_view.m_titles = Lines({ "Name\nsecond line", "Odd" });
    m_view.m_values = Lines({ "web\"1", "x" });
    for (const Case& c : cases) {
        // The registry outlives the requests, so a registration from one row would otherwise show
        // up in the next row's names and report.
        m_registry.UnregisterView(m_view);
        CCustomClassRequest request(Services());
        EXPECT_TRUE(request.Parse(c.script, &m_view)) << c.what;
        EXPECT_EQ(request.GetOutputLines(), c.output) << c.what;
        EXPECT_EQ(m_registry.GetNames(), c.registered) << c.what;
    }
    // The last run's script shows the current entry, its comment on one line
    // and the code that is no name left out.
    CCustomClassRequest request(Services());
    request.Parse(cases[3].script, &m_view);
    EXPECT_EQ(request.GetTitle(), QStringLiteral("Integration Classes - Apply Action"));
    const QStringList& script = request.GetScriptLines();
    EXPECT_TRUE(script.contains(QStringLiteral("04: #   Field NA: \"Name second line\"")))
        << script.join(u'\n').toStdString();
    // The value web"1 stands in the script with a backslash before its quote; the fourth row above
    // shows Perl printing it back without one.
    EXPECT_TRUE(script.contains(QStringLiteral("07: $CURRENT_NA = \"web\\\"1\";")));
    // filter matches substrings, so this would catch an assignment for the code "a b" under any
    // ending.
    EXPECT_EQ(script.filter(QStringLiteral("$CURRENT_a")).size(), 0);
    EXPECT_TRUE(script.contains(QStringLiteral("13: @CUSTOM_DATA    = ();")));
    // Both this run and the fourth row log the entry, so the test asks for its presence and not
    // for a count.
    EXPECT_FALSE(m_log.WithTitle(QStringLiteral("Integration Classes - Apply Action - Field Code Left Out")).empty());
}

// Calls the action directly to see its answer, which Parse does not pass on. The rows follow the
// order of the checks: class, then routine, then access.
TEST_F(CCustomClassRequestTest, MissingClassesRoutinesAndRightsRunNothing)
{
    struct Case {
        const char* name;
        const char* routine;
        const char* title;
    };
    const Case cases[] = {
        { "Nowhere", "Restart", "Integration Classes - Apply Action - Class Not Found" },
        { "Services", "Nothing", "Integration Classes - Apply Action - Routine Not Found" },
        { "Locked", "Run", "Integration Classes - Apply Action - Access Denied" },
    };
    for (const Case& c : cases) {
        CCustomClassRequest request(Services());
        EXPECT_FALSE(ApplyCustomClassAction(
            request, QString::fromLatin1(c.name), QString::fromLatin1(c.routine), Lines({ "data" })));
        // The request is new in each row, so empty lines prove that no script was stored, not
        // merely that an old one was cleared.
        EXPECT_TRUE(request.GetScriptLines().isEmpty()) << c.title;
        EXPECT_TRUE(request.GetOutputLines().isEmpty()) << c.title;
        const std::vector<const CLogEntry*> logged = m_log.WithTitle(QString::fromLatin1(c.title));
        // Fatal, because the lines below read the first entry and need it to exist. Each refusal
        // has a title of its own, so earlier rows do not add to the count.
        ASSERT_EQ(logged.size(), 1U) << c.title;
        EXPECT_EQ(logged.front()->GetEntryCode(), kLogErrors);
        EXPECT_EQ(logged.front()->GetLines().first(), QStringLiteral("Class ....: ") + QString::fromLatin1(c.name));
    }
}

TEST_F(CCustomClassRequestTest, AClassNotOfTheUsersOwnRegistersNoCurrentEntry)
{
    CCustomClassRequest request(Services());
    // "Shared" exists in the library alone, and CURRENT searches only the user's own classes. The
    // second directive has no argument and is passed over before any logging, which is why exactly
    // one entry is expected.
    request.Parse(Lines({ "@{{CUSTOM_CLASS_CURRENT Shared", "@{{CUSTOM_CLASS_CURRENT" }), &m_view);
    EXPECT_TRUE(m_registry.GetNames().isEmpty());
    EXPECT_EQ(
        m_log.WithTitle(QStringLiteral("Integration Classes - Registering Current - Class Not Found")).size(), 1U);
}

TEST_F(CCustomClassRequestTest, TheChecksNameWhatIsMissing)
{
    CCustomClassRequest request(Services());
    QString error;
    // Half a pair passes: no class was named, so the unknown routine is not looked up.
    EXPECT_TRUE(CheckCustomClassName(request, Lines({ "@{{CUSTOM_CLASS_REQUIRE_ROUTINE Nothing" }), error));
    // Class and routine are both found in spite of their lower case.
    EXPECT_TRUE(CheckCustomClassName(
        request, Lines({ "@{{CUSTOM_CLASS_REQUIRE_NAME services", "@{{CUSTOM_CLASS_REQUIRE_ROUTINE restart" }), error));
    EXPECT_FALSE(CheckCustomClassName(
        request, Lines({ "@{{CUSTOM_CLASS_REQUIRE_NAME Shared", "@{{CUSTOM_CLASS_REQUIRE_ROUTINE Report" }), error))
        << "a mapped class is not the user's own";
    EXPECT_EQ(error, QStringLiteral("Integration Classes \"Shared\" routine \"Report\" not defined."));

    // No view is registered yet, so this fails in the registry lookup; after the registration
    // below, the same directive fails on the empty selection.
    EXPECT_FALSE(CheckCustomClassCurrent(request, Lines({ "@{{CUSTOM_CLASS_REQUIRE_CURRENT Services" }), error));
    EXPECT_EQ(error, QStringLiteral("Integration Classes \"Services\" current entry not displayed."));
    m_registry.Register(QStringLiteral("Services"), m_view);
    EXPECT_FALSE(CheckCustomClassCurrent(request, Lines({ "@{{CUSTOM_CLASS_REQUIRE_CURRENT Services" }), error))
        << "nothing selected";
    // One code is enough for the view to report a selected entry.
    m_view.m_codes = Lines({ "NA" });
    EXPECT_TRUE(CheckCustomClassCurrent(request, Lines({ "x @{{CUSTOM_CLASS_REQUIRE_CURRENT Services" }), error));
    // Three of the checks failed and each showed one box, in call order; the checks that passed
    // showed none.
    EXPECT_EQ(m_boxes.boxes(),
        Lines({ "error:Error|Integration Classes \"Shared\" routine \"Report\" not defined.",
            "error:Error|Integration Classes \"Services\" current entry not displayed.",
            "error:Error|Integration Classes \"Services\" current entry not displayed." }));
}

// Class names of the user's own differ in case only: the check finds the
// class as the run does, the exact name first.
TEST_F(CCustomClassRequestTest, TheRoutineCheckFindsTheClassOfThatExactNameFirst)
{
    // The own classes now hold "Services" with Restart and "SERVICES" with Stop.
    m_own.Add(Class("SERVICES", "Stop", kReport));
    CCustomClassRequest request(Services());
    QString error;
    EXPECT_TRUE(CheckCustomClassName(
        request, Lines({ "@{{CUSTOM_CLASS_REQUIRE_NAME SERVICES", "@{{CUSTOM_CLASS_REQUIRE_ROUTINE stop" }), error))
        << error.toStdString();
    EXPECT_TRUE(CheckCustomClassName(
        request, Lines({ "@{{CUSTOM_CLASS_REQUIRE_NAME Services", "@{{CUSTOM_CLASS_REQUIRE_ROUTINE Restart" }), error))
        << error.toStdString();
    // The exact name decides: "Services" has no Stop, and the check does not go on to "SERVICES",
    // which has one.
    EXPECT_FALSE(CheckCustomClassName(
        request, Lines({ "@{{CUSTOM_CLASS_REQUIRE_NAME Services", "@{{CUSTOM_CLASS_REQUIRE_ROUTINE Stop" }), error));
    EXPECT_EQ(error, QStringLiteral("Integration Classes \"Services\" routine \"Stop\" not defined."));
}

TEST_F(CCustomClassRequestTest, ARoutineAsksTheViewsOfAClassToRefresh)
{
    m_registry.Register(QStringLiteral("Services"), m_view);
    // The Perl text is in single quotes, so "@{{" is printed as it stands and not read as an array
    // expression.
    m_own.Add(Class("Refresher", "Go", Lines({ "print '@{{CUSTOM_CLASS_REFRESH_NAME Services', \"\\n\";" })));
    CCustomClassRequest request(Services());
    // The directive is in the script's output, not in lines given to Parse, so this covers the
    // scan that follows the run.
    EXPECT_TRUE(ApplyCustomClassAction(request, QStringLiteral("Refresher"), QStringLiteral("Go"), {}));
    QString error;
    // No view is registered as "Nobody", so this call must add nothing to the count of one below.
    RefreshCustomClassName(request, Lines({ "@{{CUSTOM_CLASS_REFRESH_NAME Nobody" }), error);
    // The refresh is still queued when the action returns. No event loop runs here, so the queue
    // is delivered by hand before counting.
    QCoreApplication::sendPostedEvents(&m_view);
    EXPECT_EQ(m_view.refreshes, 1);
}

// Needs no Perl and no fixture, so it works on a bare registry with two views that are told apart
// by address only.
TEST(CCustomClassRegistry, AViewGoesFromEveryNameItHolds)
{
    CCustomClassRegistry registry;
    class NoView final : public CustomClassView {
    public:
        bool GetSelectedRowFields(QStringList&, QStringList&, QStringList&) override { return false; }
        quint32 GetReceiverId() const override { return 0; }
    } first, second;
    registry.Register(QStringLiteral("A"), first);
    registry.Register(QStringLiteral("B"), second);
    registry.Register(QStringLiteral("C"), first);
    // "B" moves from the second view to the first. The old entry is removed and the new one
    // appended, so the order becomes A, C, B and not A, B, C.
    registry.Register(QStringLiteral("B"), first);
    EXPECT_EQ(registry.GetNames(), Lines({ "A", "C", "B" })) << "a name holds one view";
    CustomClassView* found = nullptr;
    EXPECT_TRUE(registry.Find(QStringLiteral("C"), found));
    EXPECT_EQ(found, &first);
    // Names are compared with case, so "c" does not find "C".
    EXPECT_FALSE(registry.Find(QStringLiteral("c"), found));
    registry.UnregisterView(first);
    // The first view held all three names by now; an entry left over would mean that removing one
    // had skipped its neighbour.
    EXPECT_TRUE(registry.GetNames().isEmpty());
    registry.Register(QStringLiteral("A"), second);
    registry.UnregisterName(QStringLiteral("A"));
    // Looks at the views where the check above looks at the names: the two lists are parallel and
    // must shrink together.
    EXPECT_TRUE(registry.GetViews().isEmpty());
}

} // namespace ccustom_class_request_test
} // namespace tw::definitions
