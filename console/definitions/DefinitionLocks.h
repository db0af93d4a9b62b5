#pragma once
// DefinitionLocks: the editing locks and change marks that consoles editing
// the same definitions share through the authorization server. A lock is
// named by (type, location, title): the definitions manager's kind number,
// the owner as the server knows it ("User: ann", "Library: Sales") and the
// entry's title; an empty title names the lock on the whole file. A change
// mark per (type, location) tells a console that another one saved since it
// last marked them. UI thread only.

#include <QString>

#include <cstdint>

namespace tw::definitions {

struct LockReply {
    enum class Status { Granted, Refused, Failed };
    Status status = Status::Failed;
    // The present holder's names when refused.
    QString holderUser;
    QString holderComputer;
};

class DefinitionLocks {
public:
    virtual ~DefinitionLocks() = default;
    virtual LockReply Take(std::uint32_t type, const QString& location, const QString& title) = 0;
    virtual void Release(std::uint32_t type, const QString& location, const QString& title) = 0;
    // Takes the lock over from its holder.
    virtual void Force(std::uint32_t type, const QString& location, const QString& title) = 0;
    virtual void MarkChange(std::uint32_t type, const QString& location) = 0;
    virtual bool HasChanged(std::uint32_t type, const QString& location) = 0;
};

} // namespace tw::definitions
