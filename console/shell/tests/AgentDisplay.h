#pragma once
// A custom display that shows what the project's agent answers: the
// agent's name and one column.

#include "console/customdisplay/CusDspDef.h"
#include "console/display/tests/DisplayTestData.h"

namespace tw::shell::test {

// A display of the agent's name and one column, whose Windows NT and UNIX
// scripts print "NA : disk" and close the entry.
inline customdisplay::CCusDspDef AgentDisplay(const QString& title, const QString& folder = {})
{
    customdisplay::CCusDspDef made = display::test::MakeDefinition({ { "NA", "Name" } });
    made.SetTitle(title);
    made.SetFolder(folder);
    made.SetRefreshInterval(30);
    made.SetMainScriptNT({ QStringLiteral("print \"NA : disk\\n\";"), QStringLiteral("print \"@\\n\";") });
    made.SetMainScriptUNIX(
        { QStringLiteral("#!/bin/sh"), QStringLiteral("echo 'NA : disk'"), QStringLiteral("echo '@'") });
    made.SetEditableFlag(1);
    made.SetFullyLoaded(true);
    return made;
}

} // namespace tw::shell::test
