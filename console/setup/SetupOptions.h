#pragma once
// The command line of TarnwellSetup, the program that lays down the accounts
// a new installation ships:
//   --address=<address>     the authorization server (127.0.0.1)
//   --port=<port>           its port, 1 to 65535 (7250)
//   --password-file=<file>  where the generated passwords are written (0600);
//                           needed unless --shipped-password is given
//   --shipped-password      every account gets the installed "Default Account
//                           Password" instead of a generated one
//   --overwrite             replace accounts, profiles and agent definitions
//                           the server already holds
//   --agent=<address>:<port>  define the agent there as "Local" for the
//                           account "system"
//   --help                  the usage text
// Options may come in any order; the last of a repeated one counts.

#include <QString>
#include <QStringList>

namespace tw::setup {

struct SetupOptions {
    QString address = QStringLiteral("127.0.0.1");
    QString port = QStringLiteral("7250");
    QString passwordFile;
    bool shippedPassword = false;
    bool overwrite = false;
    QString agentAddress;
    QString agentPort;
    bool help = false;
    // Empty when the command line is good; otherwise what is wrong with it.
    QString error;
};

SetupOptions ParseSetupOptions(const QStringList& arguments);
QStringList SetupUsageLines();

} // namespace tw::setup
