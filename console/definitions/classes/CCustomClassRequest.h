#pragma once
// The integration-class directives of display scripts, agent replies and
// menu-option scripts: lines holding "@{{CUSTOM_CLASS_" and a directive,
// anywhere in the line, whose argument is the rest of the line trimmed.
//   CURRENT <class>          the view shows the class's current entry
//   NAME <class>, ROUTINE <routine>, DATA <line>, APPLY
//                            run that routine of the class on the console
//                            with the data lines given since the last APPLY
//   REQUIRE_CURRENT <class>  a view must show a current entry of the class
//   REQUIRE_NAME <class>, REQUIRE_ROUTINE <routine>
//                            the user's own classes must hold the routine
//   REFRESH_NAME <class>     the class's view refreshes
//
// An action finds its class in the user's own classes, then in each
// mapping's in mapping order (exactly, then without regard to case, in
// each) and runs only when the class's access lines give the user the
// execute right; otherwise an Errors-tab entry "Integration Classes - Apply
// Action - Access Denied" and nothing runs. The routine runs as a local
// Perl run (CPerlRun, "Script") of: the current entry of the class's view
// ($CURRENT_<code> for the codes that are identifiers; the others are
// logged and left out), $CUSTOM_CLASS, $CUSTOM_ROUTINE, @CUSTOM_DATA
// emptied while the data lines go to @CALL_DATA, the authorization-server
// preamble, the class's common code and the routine's code. Every value is
// Perl-escaped between double quotes; comment lines carry no line break.
// Its output may ask views to refresh ("@{{CUSTOM_CLASS_REFRESH_NAME").
//
// UI thread only; a Perl run pumps events while it waits.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tw {
class MessageBoxPresenter;
}
namespace tw::scripts {
class CScriptContext;
}
namespace tw::shell {
class ReceiverRegistry;
}

namespace tw::definitions {

class CCustomClassRegistry;
class CIntegrationClasses;
class CustomClassView;

// What the directives work with; everything must outlive the requests.
struct CustomClassServices {
    CCustomClassRegistry& registry;
    // The user's own classes.
    const CIntegrationClasses& ownClasses;
    // The classes of each library mapping, in mapping order.
    std::function<std::vector<const CIntegrationClasses*>()> mappedClasses;
    // Whether the session's user may execute a definition with these
    // access lines (CDefinitionAccess).
    std::function<bool(const QStringList& accessLines)> canExecute;
    scripts::CScriptContext& scripts;
    const shell::ReceiverRegistry& receivers;
    MessageBoxPresenter& boxes;
};

class CCustomClassRequest {
public:
    explicit CCustomClassRequest(const CustomClassServices& services);

    // Runs the directives of the lines in order: each CURRENT registers the
    // view (may be null: nothing registers), each APPLY runs the action of
    // the NAME, ROUTINE and DATA lines since the last. Always true.
    bool Parse(const QStringList& lines, CustomClassView* view);

    // The last action run: its title, its standard error and output lines,
    // and the script as run with its lines numbered.
    const QString& GetTitle() const { return m_title; }
    const QStringList& GetErrorLines() const { return m_errorLines; }
    const QStringList& GetOutputLines() const { return m_outputLines; }
    const QStringList& GetScriptLines() const { return m_scriptLines; }

    const CustomClassServices& Services() const { return m_services; }

private:
    friend bool ApplyCustomClassAction(CCustomClassRequest&, const QString&, const QString&, const QStringList&);

    CustomClassServices m_services;
    QString m_title;
    QStringList m_errorLines;
    QStringList m_outputLines;
    QStringList m_scriptLines;
};

// Registers the view under the class's own name when the user's own classes
// hold it (exactly, else without regard to case); logs either way. True.
bool RegisterCustomClassCurrent(CCustomClassRequest& request, const QString& className, CustomClassView& view);
// Runs the routine of the class with the data lines (see above); false when
// the class or routine is not found or the user may not execute it.
bool ApplyCustomClassAction(
    CCustomClassRequest& request, const QString& className, const QString& routineName, const QStringList& data);
// Every "REQUIRE_CURRENT" class must have a view with a selected entry; the
// first that has not shows "Integration Classes "<class>" current entry not
// displayed." in an error box, is the error text and answers false.
bool CheckCustomClassCurrent(CCustomClassRequest& request, const QStringList& lines, QString& error);
// Every "REQUIRE_NAME" and "REQUIRE_ROUTINE" pair must name a routine of the
// user's own classes; the first that does not shows "Integration Classes
// "<class>" routine "<routine>" not defined." and answers false.
bool CheckCustomClassName(CCustomClassRequest& request, const QStringList& lines, QString& error);
bool CheckCustomClassRoutine(const CCustomClassRequest& request, const QString& className, const QString& routineName);
// Posts "RegisteredMessage::DspRefresh" to the view of each "REFRESH_NAME"
// class that has one. True.
bool RefreshCustomClassName(const CCustomClassRequest& request, const QStringList& lines, QString& error);

} // namespace tw::definitions
