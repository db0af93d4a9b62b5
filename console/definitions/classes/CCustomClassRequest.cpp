/*
 * Reads "@{{CUSTOM_CLASS_" directives out of text lines and acts on them. Parse collects a class
 * name, a routine name and data lines until an APPLY hands them to ApplyCustomClassAction, which
 * finds the class and routine, checks the right to execute, builds one Perl script, runs it and
 * stores its output in the request. CURRENT directives fill the view registry that a later action
 * reads its current entry from, so they must come before the APPLY that needs them. The output of
 * a run goes through RefreshCustomClassName, which posts refreshes to registered views. The two
 * REQUIRE checks run no script and stop at the first failure with an error box.
 */
#include "console/definitions/classes/CCustomClassRequest.h"

#include "console/connections/WireTexts.h"
#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/definitions/IntegrationClasses.h"
#include "console/definitions/classes/CCustomClassRegistry.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageList.h"
#include "console/scripts/AuthSvrPerlPreamble.h"
#include "console/scripts/PerlRun.h"
#include "console/scripts/ScriptContext.h"
#include "console/scripts/ScriptValue.h"

#include "common/text/StringArrayJoin.h"

namespace tw::definitions {

namespace ccustom_class_request {

// The marker ends in an underscore, so the text after it starts directly with the directive's
// name.
constexpr QLatin1StringView kDirective("@{{CUSTOM_CLASS_");
constexpr QLatin1StringView kTitle("Integration Classes");
// Title of the action's trace entry and of the run, and the stem of the log titles for refusals,
// such as "Integration Classes - Apply Action - Access Denied".
constexpr QLatin1StringView kApplyTitle("Integration Classes - Apply Action");

// The directive a line holds, from its "@{{CUSTOM_CLASS_" on; empty when it
// holds none.
QString directiveOf(const QString& line)
{
    // Text before the marker is dropped: "print 1; @{{CUSTOM_CLASS_NAME  Services  " gives "NAME
    // Services  ", which argumentOf then reduces to "Services".
    const qsizetype at = line.indexOf(kDirective);
    return at < 0 ? QString() : line.mid(at + kDirective.size());
}

// The trimmed argument when the directive is `name`.
bool argumentOf(const QString& directive, QLatin1StringView name, QString& argument)
{
    // The name is compared as a case-sensitive prefix, so "REQUIRE_NAME x" does not count as NAME.
    // On a mismatch `argument` keeps its value; callers rely on that when they try one name after
    // another.
    if (!directive.startsWith(name))
        return false;
    argument = directive.mid(name.size()).trimmed();
    return true;
}

// The exact name goes first so that classes differing only in letter case stay reachable: with
// "Services" and "SERVICES" both defined, each spelling finds its own class. Null when neither
// search finds one; the pointer belongs to `classes`.
const CIntegrationClass* findIn(const CIntegrationClasses& classes, const QString& name)
{
    const CIntegrationClass* found = classes.Find(name);
    return found != nullptr ? found : classes.FindNoCase(name);
}

// A text that must stay on its comment line.
QString oneLine(QString text)
{
    // Each break character becomes one blank. A break left in a field title would end the Perl
    // comment early and turn the rest of the title into code.
    return text.replace(u'\r', u' ').replace(u'\n', u' ');
}

// The numbering function works on wire texts, so the lines are converted there and back. This
// makes a copy for display; the script that runs carries no numbers.
QStringList numbered(const QStringList& lines)
{
    text::CStringArrayEx texts = connections::ToWireTexts(lines);
    text::NumberLines(texts);
    return connections::FromWireTexts(texts);
}

// "Class ....: ", "Routine ..: ", "- Data -" and the data lines.
QStringList actionLines(const QString& className, const QString& routineName, const QStringList& data)
{
    // The same lines serve the trace entry and each refusal entry, so a refused action can be
    // matched to its request in the log.
    return QStringList { QStringLiteral("Class ....: ") + className, QStringLiteral("Routine ..: ") + routineName,
        QStringLiteral("- Data -") }
    + data;
}

} // namespace ccustom_class_request

using namespace ccustom_class_request;

// The services are copied, so a temporary may be passed in. The copy's reference members still
// refer to the caller's registry, classes and contexts.
CCustomClassRequest::CCustomClassRequest(const CustomClassServices& services)
    : m_services(services)
{
}

bool CCustomClassRequest::Parse(const QStringList& lines, CustomClassView* view)
{
    // Results of an earlier Parse go first, so lines without an APPLY leave the getters empty.
    m_title.clear();
    m_errorLines.clear();
    m_outputLines.clear();
    m_scriptLines.clear();
    QString className;
    QString routineName;
    QStringList data;
    for (const QString& line : lines) {
        const QString directive = directiveOf(line);
        if (directive.isEmpty())
            continue;
        QString argument;
        // The REQUIRE_ and REFRESH_ directives are the checks' own.
        if (argumentOf(directive, QLatin1StringView("CURRENT"), argument)) {
            if (view != nullptr)
                RegisterCustomClassCurrent(*this, argument, *view);
        } else if (argumentOf(directive, QLatin1StringView("NAME"), argument)) {
            className = argument;
        } else if (argumentOf(directive, QLatin1StringView("ROUTINE"), argument)) {
            routineName = argument;
        } else if (argumentOf(directive, QLatin1StringView("DATA"), argument)) {
            data << argument;
        } else if (directive.startsWith(QLatin1StringView("APPLY"))) {
            // The answer is not looked at: a refused action does not stop the directives after it.
            // The collected parts are cleared either way, so the next APPLY cannot inherit a
            // class, routine or data line. Parts with no APPLY after them are dropped when the
            // lines end.
            ApplyCustomClassAction(*this, className, routineName, data);
            className.clear();
            routineName.clear();
            data.clear();
        }
    }
    return true;
}

bool RegisterCustomClassCurrent(CCustomClassRequest& request, const QString& className, CustomClassView& view)
{
    // A CURRENT without an argument is passed over without a log entry.
    if (className.isEmpty())
        return true;
    const CustomClassServices& services = request.Services();
    const CIntegrationClass* found = findIn(services.ownClasses, className);
    if (found == nullptr) {
        LogLine(QStringLiteral("Integration Classes - Registering Current - Class Not Found"),
            QStringLiteral("Class = ") + className, kLogErrors, kStatusRegistration);
        return true;
    }
    // Registered under the class's own spelling because the registry compares names exactly.
    // "CURRENT services" is stored as "Services", the name under which ApplyCustomClassAction
    // looks the view up.
    services.registry.Register(found->GetName(), view);
    LogLine(QStringLiteral("Integration Classes - Registering Current"), QStringLiteral("Class = ") + found->GetName(),
        kLogTrace, kStatusRegistration);
    return true;
}

bool ApplyCustomClassAction(
    CCustomClassRequest& request, const QString& className, const QString& routineName, const QStringList& data)
{
    const CustomClassServices& services = request.Services();
    request.m_title = kApplyTitle;
    const QStringList logged = actionLines(className, routineName, data);
    LogLines(request.m_title, logged, kLogTrace, kStatusRegistration);

    const CIntegrationClass* found = findIn(services.ownClasses, className);
    // The mappings are asked only when the user's own classes lack the name. An own class
    // therefore hides a mapped one of the same name, even when only the mapped one has the
    // routine. An unset function counts as no mappings, and null entries are skipped.
    if (found == nullptr && services.mappedClasses) {
        for (const CIntegrationClasses* mapped : services.mappedClasses()) {
            if (mapped != nullptr && (found = findIn(*mapped, className)) != nullptr)
                break;
        }
    }
    if (found == nullptr) {
        LogLines(request.m_title + QStringLiteral(" - Class Not Found"), logged, kLogErrors, kStatusRegistration);
        return false;
    }
    const CIntegrationRoutine* routine = found->FindRoutine(routineName);
    if (routine == nullptr)
        routine = found->FindRoutineNoCase(routineName);
    if (routine == nullptr) {
        LogLines(request.m_title + QStringLiteral(" - Routine Not Found"), logged, kLogErrors, kStatusRegistration);
        return false;
    }
    // Without a canExecute function the action is denied. The check comes before any script text
    // is built.
    if (!services.canExecute || !services.canExecute(found->GetAccess())) {
        LogLines(request.m_title + QStringLiteral(" - Access Denied"), logged, kLogErrors, kStatusRegistration);
        return false;
    }

    QStringList script;
    CustomClassView* view = nullptr;
    QStringList codes;
    QStringList titles;
    QStringList values;
    if (services.registry.Find(found->GetName(), view) && view != nullptr) {
        // The answer is not needed: with no entry selected the lists are empty, and the script
        // gets the heading without fields.
        view->GetSelectedRowFields(codes, titles, values);
        script << QStringLiteral("#") << QStringLiteral("#   Current entry.") << QStringLiteral("#");
        // The codes decide how many fields there are; value(i) yields an empty text where titles
        // or values are shorter. Both texts go into one arg call, so a "%2" inside a code is not
        // replaced in turn.
        for (qsizetype i = 0; i < codes.size(); ++i)
            script << QStringLiteral("#   Field %1: \"%2\"").arg(oneLine(codes[i]), oneLine(titles.value(i)));
        script << QStringLiteral("#");
        QStringList skipped;
        for (qsizetype i = 0; i < codes.size(); ++i) {
            // The code becomes part of a Perl variable name, which escaping could not repair, so a
            // code such as "a b" gets no assignment. It still appears in the comment lines above.
            if (!scripts::IsNamePart(codes[i])) {
                skipped << QStringLiteral("Field ....: ") + codes[i];
                continue;
            }
            script << QStringLiteral("$CURRENT_%1 = \"%2\";").arg(codes[i], scripts::PerlEscaped(values.value(i)));
        }
        if (!skipped.isEmpty())
            LogLines(
                request.m_title + QStringLiteral(" - Field Code Left Out"), skipped, kLogErrors, kStatusRegistration);
    }
    // These assignments stand before the common code and the routine, so both can read them.
    script << QStringLiteral("#") << QStringLiteral("#   Supplied class / routine / data.") << QStringLiteral("#")
           << QStringLiteral("$CUSTOM_CLASS   = \"%1\";").arg(scripts::PerlEscaped(found->GetName()))
           << QStringLiteral("$CUSTOM_ROUTINE = \"%1\";").arg(scripts::PerlEscaped(routine->GetName()))
           << QStringLiteral("@CUSTOM_DATA    = ();") << QStringLiteral("#");
    for (const QString& line : data)
        script << QStringLiteral("push(@CALL_DATA,\"%1\");").arg(scripts::PerlEscaped(line));
    scripts::AddAuthSvrPerlPreamble(services.scripts, script, true, false);
    // The common code precedes the routine's lines, so a variable it declares, such as "my
    // $common", is in scope there.
    script += found->GetCommonCode();
    script += routine->GetLines();

    scripts::CPerlRun run(services.scripts, request.m_title, QStringLiteral("Script"), script,
        services.scripts.GetTraceScripts(), services.scripts.GetTraceOutput());
    run.Run(0);
    // Taken over after the run, so a refused action never reaches these fields. True is then
    // answered however the script itself ended; its complaints are in the error lines.
    request.m_errorLines = run.GetErrors();
    request.m_outputLines = run.GetOutput();
    request.m_scriptLines = numbered(script);
    QString error;
    // The registry is searched afresh here instead of using `view` from above, because events
    // handled during the run may have changed the registrations. Only standard output is scanned,
    // not the error lines.
    RefreshCustomClassName(request, request.m_outputLines, error);
    return true;
}

bool CheckCustomClassCurrent(CCustomClassRequest& request, const QStringList& lines, QString& error)
{
    error.clear();
    const CustomClassServices& services = request.Services();
    for (const QString& line : lines) {
        QString className;
        if (!argumentOf(directiveOf(line), QLatin1StringView("REQUIRE_CURRENT"), className))
            continue;
        CustomClassView* view = nullptr;
        QStringList codes;
        QStringList titles;
        QStringList values;
        // The class is looked up as the directive spells it. A registered view with nothing
        // selected fails just as a missing one does.
        if (services.registry.Find(className, view) && view != nullptr
            && view->GetSelectedRowFields(codes, titles, values))
            continue;
        error = QStringLiteral("%1 \"%2\" current entry not displayed.").arg(kTitle, className);
        services.boxes.showError(QStringLiteral("Error"), error);
        return false;
    }
    return true;
}

bool CheckCustomClassRoutine(const CCustomClassRequest& request, const QString& className, const QString& routineName)
{
    // Found as a run finds it: a class of exactly that name before one in another case.
    const CIntegrationClass* found = findIn(request.Services().ownClasses, className);
    // Searching without regard to case is enough to learn whether the routine exists. Mapped
    // classes are not consulted, although an action could find its class there.
    return found != nullptr && found->FindRoutineNoCase(routineName) != nullptr;
}

bool CheckCustomClassName(CCustomClassRequest& request, const QStringList& lines, QString& error)
{
    error.clear();
    QString className;
    QString routineName;
    for (const QString& line : lines) {
        const QString directive = directiveOf(line);
        QString argument;
        if (argumentOf(directive, QLatin1StringView("REQUIRE_NAME"), argument))
            className = argument;
        else if (argumentOf(directive, QLatin1StringView("REQUIRE_ROUTINE"), argument))
            routineName = argument;
        else
            continue;
        // A pair is complete once both parts are present, in either order. A half pair left at the
        // end is not checked, and a repeated part replaces the earlier one.
        if (className.isEmpty() || routineName.isEmpty())
            continue;
        if (!CheckCustomClassRoutine(request, className, routineName)) {
            error = QStringLiteral("%1 \"%2\" routine \"%3\" not defined.").arg(kTitle, className, routineName);
            request.Services().boxes.showError(QStringLiteral("Error"), error);
            return false;
        }
        // Cleared so that the next pair needs its own class and its own routine.
        className.clear();
        routineName.clear();
    }
    return true;
}

bool RefreshCustomClassName(const CCustomClassRequest& request, const QStringList& lines, QString& error)
{
    error.clear();
    const CustomClassServices& services = request.Services();
    for (const QString& line : lines) {
        QString className;
        if (!argumentOf(directiveOf(line), QLatin1StringView("REFRESH_NAME"), className))
            continue;
        CustomClassView* view = nullptr;
        // A class without a view is skipped. The refresh is posted, so the view handles it later
        // from the event queue and not inside this call.
        if (services.registry.Find(className, view) && view != nullptr)
            services.receivers.post(
                view->GetReceiverId(), shell::MessageRegistry::type(shell::RegisteredMessage::DspRefresh), 0, 0);
    }
    return true;
}

} // namespace tw::definitions
