#pragma once
// The road of definition files to and from the authorization server, as the
// definition lists use it. The console's implementation is
// AuthSvrFileTransport over the session's CAuthSvrClient; tests may hand in
// another. Calls block until the server has answered; UI thread only.

#include "console/definitions/DefinitionArea.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::text {
class CBlockStringArray;
}

namespace tw::definitions {

class DefinitionFileTransport {
public:
    // The status of a read whose file does not exist.
    static constexpr std::uint32_t kFileNotFound = 2;

    virtual ~DefinitionFileTransport() = default;

    // Every line of the file. On failure: false, the server's (or the
    // link's) error text and the status (kFileNotFound for a missing file).
    virtual bool ReadFile(
        DefinitionArea area, const QString& fileName, QStringList& lines, QString& error, std::uint32_t& status)
        = 0;
    // The same into a line buffer, for large files.
    virtual bool ReadFileBuffer(DefinitionArea area, const QString& fileName, text::CBlockStringArray& buffer,
        QString& error, std::uint32_t& status)
        = 0;
    // Replaces the file by the lines. A failed write leaves the old file as
    // it was and gives false with the error text.
    [[nodiscard]] virtual bool WriteFile(
        DefinitionArea area, const QString& fileName, const QStringList& lines, QString& error)
        = 0;
    // The name registered for the session: whose area kUserArea addresses.
    virtual QString GetUserName() const = 0;
};

} // namespace tw::definitions
