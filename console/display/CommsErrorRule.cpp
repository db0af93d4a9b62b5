/*
 * Turns the text of a link error into a decision, whether to reconnect, after how long and whether
 * to log, and builds the title and lines of the log entry. The kind in the decision is what
 * CommsErrorLines takes to choose its closing advice.
 */
#include "console/display/CommsErrorRule.h"

#include "common/net/SocketError.h"

namespace tw::display {

namespace comms_error_rule {

constexpr int kConnectionRefused = 10061;
constexpr int kKeyMismatchIcon = 1;
constexpr int kRefusedIcon = 3;

} // namespace comms_error_rule

CommsErrorRule RuleForCommsError(const QString& errorText, const ReconnectDelays& delays)
{
    namespace rule = comms_error_rule;
    if (errorText == QLatin1StringView(kKeyMismatchText))
        return { CommsErrorKind::KeyMismatch, false, std::chrono::milliseconds(0), true, rule::kKeyMismatchIcon };
    // The whole text is compared, so this matches only while the link reports the error in the
    // exact words CSocketError gives; otherwise the last rule applies.
    if (errorText == QString::fromStdString(net::CSocketError(rule::kConnectionRefused).text()))
        return { CommsErrorKind::Refused, true, delays.refused, true, rule::kRefusedIcon };
    return { CommsErrorKind::Other, true, delays.other, false, 0 };
}

QString CommsErrorTitle(const QString& displayName, const QString& errorText)
{
    // Both values go in with one arg call, so a "%2" inside the display name is not replaced.
    return QStringLiteral("%1: %2").arg(displayName, errorText);
}

QStringList CommsErrorLines(CommsErrorKind kind, const CommsErrorAgent& agent)
{
    QStringList lines { QStringLiteral("Agent .......: %1").arg(agent.title),
        QStringLiteral("Address .....: %1").arg(agent.address), QStringLiteral("Port ........: %1").arg(agent.port),
        QStringLiteral("Description .: %1").arg(agent.description) };
    if (kind == CommsErrorKind::KeyMismatch)
        lines.append(QStringLiteral("Check the security keys"));
    else if (kind == CommsErrorKind::Refused)
        lines.append(QStringLiteral("Check the agent is started on port %1").arg(agent.port));
    return lines;
}

} // namespace tw::display
