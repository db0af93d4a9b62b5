/*
 * Turns the command line into a SetupOptions without printing or connecting. The arguments are
 * first collected in any order, then checked together, because what is required depends on the
 * other options. A fault ends up as text in the error field, so the caller has to look there
 * before using the rest. The usage text is kept beside the parser that it describes.
 */
#include "console/setup/SetupOptions.h"

#include "console/connections/AuthSvrSocket.h"

#include <optional>

namespace tw::setup {

SetupOptions ParseSetupOptions(const QStringList& arguments)
{
    SetupOptions options;
    // Matches the name with its equals sign and takes the rest: "--port=7250" gives "7250", while
    // a bare "--port" does not match and ends up as an unknown option. Without a match `out` keeps
    // its value, and with it the default.
    const auto value = [](const QString& argument, const char* name, QString& out) {
        const QString prefix = QLatin1String(name) + QLatin1Char('=');
        if (!argument.startsWith(prefix))
            return false;
        out = argument.mid(prefix.size());
        return true;
    };
    // Given with an empty value, --agent is refused like the other options.
    std::optional<QString> agent;
    // An option given twice keeps the last value. An unknown one ends the parsing at once, with
    // the arguments after it unread and the checks below not run.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--shipped-password")) {
            options.shippedPassword = true;
        } else if (argument == QLatin1String("--overwrite")) {
            options.overwrite = true;
        } else if (QString given; value(argument, "--agent", given)) {
            agent = given;
        } else if (!value(argument, "--address", options.address) && !value(argument, "--port", options.port)
            && !value(argument, "--password-file", options.passwordFile)) {
            options.error = QStringLiteral("Unknown option %1").arg(argument);
            return options;
        }
    }
    // Blanks around a value, as a quoted shell variable brings them, are no
    // part of an address or a port: kept, the connect would fail on them.
    options.address = options.address.trimmed();
    options.port = options.port.trimmed();
    // The checks form a chain, so only the first fault is reported and the agent is looked at only
    // when the server's address and port are good.
    if (options.address.isEmpty()) {
        options.error = QStringLiteral("--address needs the authorization server's address");
    } else if (!connections::ValidPortText(options.port)) {
        options.error = QStringLiteral("The port \"%1\" is not a number from 1 to 65535").arg(options.port);
    } else if (agent) {
        // The last colon separates the port, since an IPv6 address has colons of its own. Without
        // any colon the index is -1: left(-1) returns the whole text as the address and the port
        // stays empty, so the agent is refused.
        const qsizetype colon = agent->lastIndexOf(QLatin1Char(':'));
        options.agentAddress = agent->left(colon).trimmed();
        // "[::1]:7251": the definition holds the address, as a link resolves it.
        if (options.agentAddress.size() > 2 && options.agentAddress.startsWith(u'[')
            && options.agentAddress.endsWith(u']'))
            options.agentAddress = options.agentAddress.mid(1, options.agentAddress.size() - 2);
        options.agentPort = colon < 0 ? QString() : agent->mid(colon + 1).trimmed();
        if (options.agentAddress.isEmpty() || !connections::ValidPortText(options.agentPort))
            options.error = QStringLiteral("The agent \"%1\" is not <address>:<port>").arg(*agent);
    }
    // Needed only when passwords will be generated: not with the shipped password, nor when just
    // the help was asked for. An earlier error is kept.
    if (options.error.isEmpty() && !options.help && !options.shippedPassword && options.passwordFile.isEmpty())
        options.error = QStringLiteral("--password-file names the file for the generated passwords");
    return options;
}

QStringList SetupUsageLines()
{
    // The default address and port are plain text here, not read from SetupOptions, so a changed
    // default has to be changed here too. The same goes for the exit codes, which match the three
    // outcomes of InstallationSetup::Run.
    return {
        QStringLiteral("Usage: TarnwellSetup [options]"),
        QStringLiteral("Writes the accounts a new installation ships (\"User Accounts.txt\") and their access"),
        QStringLiteral("profiles (\"User Profiles.txt\") to the authorization server, with the console's key."),
        QStringLiteral("  --address=<address>       the authorization server (default 127.0.0.1)"),
        QStringLiteral("  --port=<port>             its port (default 7250)"),
        QStringLiteral("  --password-file=<file>    write the generated passwords there (mode 0600)"),
        QStringLiteral("  --shipped-password        keep the installed default password instead; the console"),
        QStringLiteral("                            then asks to change it at logon"),
        QStringLiteral("  --overwrite               replace the files the server already holds"),
        QStringLiteral("  --agent=<address>:<port>  define that agent as \"Local\" for the account \"system\""),
        QStringLiteral("  --help                    this text"),
        QStringLiteral("Exit codes: 0 written, 1 failed, 2 nothing written because the files exist."),
    };
}

} // namespace tw::setup
