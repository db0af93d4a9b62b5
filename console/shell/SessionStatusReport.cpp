/*
 * Gates and sends the session record: the command-line test comes first, so a console that does
 * not report neither builds lines nor uses the client, and the skip counts as success.
 */
#include "console/shell/SessionStatusReport.h"

#include "console/connections/AuthSvrClient.h"
#include "console/shell/CommandLine.h"
#include "console/shell/SessionStatus.h"

namespace tw::shell {

bool ReportsSessionStatus(const CCommandLine& commandLine)
{
    return commandLine.IsSet(CCommandLine::kSessionFlag) || commandLine.IsSet(CCommandLine::kServiceHostFlag);
}

bool SendSessionStatus(
    const CCommandLine& commandLine, CSessionStatus& status, connections::CAuthSvrClient& client, QString& error)
{
    if (!ReportsSessionStatus(commandLine))
        return true;
    QStringList lines;
    status.BuildLines(lines);
    return client.SaveStatusReport(lines, error);
}

} // namespace tw::shell
