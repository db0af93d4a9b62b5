#pragma once
// What a display does when one of its agent links reports an error (the
// error record's text is the link's status text):
//
//   "Console <-> Agent security key mismatch."  an Errors-tab entry with
//       status icon 1 ending "Check the security keys"; automatic
//       reconnection is switched off and nothing is tried again: the keys
//       must be fixed first;
//   the socket text of "connection refused" (10061)  an Errors-tab entry
//       with status icon 3 ending "Check the agent is started on port <port>";
//       the pair is opened again after the refused delay (60 s);
//   anything else  the pair is opened again after the other delay (30 s),
//       silently.
//
// Both entries are titled "<display name>: <error text>" and name the
// agent, its address, port and description.

#include <QString>
#include <QStringList>

#include <chrono>

namespace tw::display {

inline constexpr char kKeyMismatchText[] = "Console <-> Agent security key mismatch.";

// How long the connection thread waits before it connects again.
struct ReconnectDelays {
    std::chrono::milliseconds refused { 60'000 };
    std::chrono::milliseconds other { 30'000 };
};

enum class CommsErrorKind { KeyMismatch, Refused, Other };

struct CommsErrorRule {
    CommsErrorKind kind = CommsErrorKind::Other;
    bool reopen = true; // the pair is opened again after `delay`
    std::chrono::milliseconds delay { 0 };
    bool log = false; // an Errors-tab entry with `statusIcon`
    int statusIcon = 0;
};

CommsErrorRule RuleForCommsError(const QString& errorText, const ReconnectDelays& delays);

// The agent as the entry names it.
struct CommsErrorAgent {
    QString title;
    QString address;
    QString port;
    QString description;
};

// The entry's title and lines for a rule that logs.
QString CommsErrorTitle(const QString& displayName, const QString& errorText);
QStringList CommsErrorLines(CommsErrorKind kind, const CommsErrorAgent& agent);

} // namespace tw::display
