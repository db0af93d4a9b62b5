#pragma once
// The session a console is started with ("-session=" or "-cfg="), found
// among the saved sessions by title in four passes, the first hit winning:
// the user's own sessions compared exactly, each library mapping's sessions
// in mapping order compared exactly, the own sessions ignoring case, the
// mappings' sessions ignoring case. So an exact spelling anywhere beats a
// spelling that differs only in case, and an earlier mapping beats a later
// one.

#include <QList>
#include <QString>
#include <QStringList>

namespace tw::shell {

struct StartSessionHit {
    bool found = false;
    // 0 the user's own sessions, n the n-th library mapping; -1 not found.
    int source = -1;
    // The session's index in that source's list; -1 not found.
    int index = -1;
    // The found session's title.
    QString title;

    // The definition locator of the hit: source in the high 16 bits, index
    // in the low 16 bits.
    quint32 Locator() const { return (quint32(source) << 16) | quint32(index); }
};

StartSessionHit FindStartSession(const QString& name, const QStringList& own, const QList<QStringList>& mapped);

// The lines logged under "Unattended Action" for the session `name`.
QStringList StartSessionLines(const StartSessionHit& hit, const QString& name);

} // namespace tw::shell
