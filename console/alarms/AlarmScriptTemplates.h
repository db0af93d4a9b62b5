#pragma once
// The scripts a new alarm starts with: the client script (Perl, run on the
// console: it prints its banner and, when the SMTP action is selected,
// sends the full mail and the summary mail through the scripting module)
// and one agent script per platform, each a banner in the platform's
// comment syntax that says how to stop the alarm. Pure and thread-safe.

#include "console/alarms/AlarmDefinition.h"

#include <QStringList>

namespace tw::alarms {

QStringList ClientScriptTemplate();
QStringList AgentScriptTemplate(AgentPlatform platform);

} // namespace tw::alarms
