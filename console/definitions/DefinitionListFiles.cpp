// The road of a definition list's files to and from the authorization
// server: loading with the check and the checksum repair, saving, and the
// log entries of both.

#include "console/definitions/DefinitionFileCheck.h"
#include "console/definitions/DefinitionFileFormat.h"
#include "console/definitions/DefinitionFileTransport.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"
#include "console/definitions/DefinitionServices.h"

#include "common/net/Md5Digest.h"
#include "common/text/BlockStringArray.h"
#include "console/core/LogEntry.h"
#include "console/core/LogFunctions.h"

namespace tw::definitions {
namespace {

// The lines of a log entry that names a definition file and what went wrong
// with it.
QStringList fileEntryLines(const QString& fileName, const QString& directory, const QString& error)
{
    // On a successful save the error text is empty, so the entry then ends its description with
    // the bare "Error" label.
    return { QStringLiteral("Where .......: Authorization Server"), QStringLiteral("Filename ....: ") + fileName,
        QStringLiteral("Directory ...: ") + directory, QStringLiteral("Error .......: ") + error };
}

// Decodes each row of the buffer from UTF-8 into a list, the form RepairChecksum needs when the
// file was loaded into a buffer.
QStringList toLines(const text::CBlockStringArray& buffer)
{
    QStringList lines;
    lines.reserve(qsizetype(buffer.GetCount()));
    for (std::size_t i = 0; i < buffer.GetCount(); ++i)
        lines.append(QString::fromUtf8(buffer.GetChars(i)));
    return lines;
}

} // namespace

bool CDefinitionList::LoadUserFile(QStringList& lines, const QString& title, const QString& fileName, QString& error)
{
    return LoadFile(lines, title, fileName, kUserArea, error);
}

bool CDefinitionList::LoadSystemFile(QStringList& lines, const QString& title, const QString& fileName, QString& error)
{
    return LoadFile(lines, title, fileName, kSystemArea, error);
}

bool CDefinitionList::LoadUserFileBuffer(
    text::CBlockStringArray& buffer, const QString& title, const QString& fileName, QString& error)
{
    return LoadFileBuffer(buffer, title, fileName, kUserArea, error);
}

// The result tells whether the file was read, not whether it passed the check. A file that fails
// the check gives true with the error text set, so callers that care about the check ask IsValid.
bool CDefinitionList::LoadFile(
    QStringList& lines, const QString& title, const QString& fileName, DefinitionArea area, QString& error)
{
    std::uint32_t status = 0;
    const bool read = Read(area, fileName, &lines, nullptr, error, status);
    // Only the status separates a missing file from other failures. Returning here, before the
    // check, is what leaves the valid flag and the product untouched, and clearing the error drops
    // whatever the failed read put there.
    if (!read && status == DefinitionFileTransport::kFileNotFound) {
        error.clear();
        lines.clear();
        return true;
    }
    bool loaded = read;
    // An empty file has nothing to check, and RepairChecksum needs at least one line because it
    // overwrites the last.
    if (read && !lines.isEmpty()) {
        const CDefinitionFileCheck check(fileName, lines, HasChecksum(), m_services);
        // The repair also replaces the last line of the caller's list, so the lines handed on for
        // parsing carry the fresh digest.
        if (check.NeedsChecksumUpgrade())
            RepairChecksum(lines, title, fileName, area);
        // From here on the check decides about the log entry, while the return value still follows
        // the read.
        loaded = TakeCheck(check, error);
    }
    if (!loaded)
        LogLoadError(title, fileName, area, error);
    return read;
}

// Takes the same steps as LoadFile, with the lines left in the buffer instead of a string list.
bool CDefinitionList::LoadFileBuffer(
    text::CBlockStringArray& buffer, const QString& title, const QString& fileName, DefinitionArea area, QString& error)
{
    std::uint32_t status = 0;
    const bool read = Read(area, fileName, nullptr, &buffer, error, status);
    if (!read && status == DefinitionFileTransport::kFileNotFound) {
        error.clear();
        buffer.Reset();
        return true;
    }
    bool loaded = read;
    if (read && buffer.GetCount() > 0) {
        const CDefinitionFileCheck check(fileName, buffer, HasChecksum(), m_services);
        if (check.NeedsChecksumUpgrade()) {
            // RepairChecksum works on a string list, so it gets a copy. The new checksum line goes
            // to the server's file, while the caller's buffer keeps the line it was read with.
            QStringList copy = toLines(buffer);
            RepairChecksum(copy, title, fileName, area);
        }
        loaded = TakeCheck(check, error);
    }
    if (!loaded)
        LogLoadError(title, fileName, area, error);
    return read;
}

// Exactly one of `lines` and `buffer` must be given: a non-null `lines` selects the list,
// otherwise the buffer is used without a test for null.
bool CDefinitionList::Read(DefinitionArea area, const QString& fileName, QStringList* lines,
    text::CBlockStringArray* buffer, QString& error, std::uint32_t& status) const
{
    status = 0;
    DefinitionFileTransport* transport = m_services.GetTransport();
    if (!transport) {
        // The target is emptied so that the caller doesn't find the content of an earlier load
        // beside the error.
        if (lines)
            lines->clear();
        else
            buffer->Reset();
        error = QString::fromLatin1(CDefinitionServices::kNoServerText);
        return false;
    }
    return lines ? transport->ReadFile(area, fileName, *lines, error, status)
                 : transport->ReadFileBuffer(area, fileName, *buffer, error, status);
}

// A failed check clears only the valid flag; the product of an earlier load stays, so GetProduct
// is meaningful only together with IsValid.
bool CDefinitionList::TakeCheck(const CDefinitionFileCheck& check, QString& error)
{
    if (!check.IsChecked()) {
        error = check.GetErrorText();
        m_valid = false;
        return false;
    }
    m_product = check.GetProduct();
    m_valid = true;
    return true;
}

// The list must not be empty and its last line must be the checksum line, since that line is
// replaced without a look at it.
void CDefinitionList::RepairChecksum(
    QStringList& lines, const QString& title, const QString& fileName, DefinitionArea area) const
{
    // The digest can't cover the line that holds it, so the last line is left out: with 10 lines,
    // 9 is passed and the line at index 9 is replaced.
    lines.last() = kChecksumPrefix.toString() + DigestDefinitionLines(lines, lines.size() - 1);
    // A failed write-back is not reported: the next load tries again.
    QString ignored;
    if (DefinitionFileTransport* transport = m_services.GetTransport())
        transport->WriteFile(area, fileName, lines, ignored);
    LogLines(QStringLiteral("Checksum Repaired: ") + title,
        QStringList { QStringLiteral("KOR Location ..: ") + m_services.GetRegisteredUserName(),
            QStringLiteral("Filename ......: ") + fileName, QStringLiteral("Title .........: ") + title,
            QStringLiteral("Status ........: Checksum upgraded"),
            QStringLiteral("*** You should not see this message again ***") },
        kLogErrors, kStatusInformation);
}

void CDefinitionList::LogLoadError(
    const QString& title, const QString& fileName, DefinitionArea area, const QString& error) const
{
    LogError(QStringLiteral("Error loading %1...").arg(title), fileEntryLines(fileName, DirectoryText(area), error));
}

// Turns the one exception expected from building the digests into the usual false and error text.
// Other exceptions pass through to the caller.
bool CDefinitionList::SerializeForSaving(QStringList& lines, QString& error) const
{
    try {
        SerializeAll(lines);
        return true;
    } catch (const net::DigestUnavailable& unavailable) {
        // The exception can arrive when SerializeAll has already filled part of the list, so the
        // list is emptied to leave no half-built file behind.
        lines.clear();
        error = QString::fromStdString(unavailable.what());
        // No title, file name or area is passed in here, so the entry names the store's own.
        LogError(QStringLiteral("Error saving %1...").arg(Contents()),
            fileEntryLines(FileName(), DirectoryText(m_area), error));
        return false;
    }
}

QString CDefinitionList::DirectoryText(DefinitionArea area) const
{
    return m_services.DirectoryText(area);
}

bool CDefinitionList::SaveUserFile(
    const QStringList& lines, const QString& title, const QString& fileName, QString& error)
{
    return SaveFile(lines, title, fileName, kUserArea, error);
}

bool CDefinitionList::SaveSystemFile(
    const QStringList& lines, const QString& title, const QString& fileName, QString& error)
{
    return SaveFile(lines, title, fileName, kSystemArea, error);
}

// Saving uses nothing of the list's state, so the services do it; the valid flag and the product
// stay as the last load left them.
bool CDefinitionList::SaveFile(
    const QStringList& lines, const QString& title, const QString& fileName, DefinitionArea area, QString& error)
{
    return m_services.SaveFile(lines, title, fileName, area, error);
}

// Anything but the system area is named by the registered user, which is an empty text without a
// transport.
QString CDefinitionServices::DirectoryText(DefinitionArea area) const
{
    return area == kSystemArea ? QStringLiteral("System") : GetRegisteredUserName();
}

bool CDefinitionServices::SaveFile(
    const QStringList& lines, const QString& title, const QString& fileName, DefinitionArea area, QString& error)
{
    // The error goes into the log entry below, so a text left from an earlier call must not
    // survive into a successful save.
    error.clear();
    DefinitionFileTransport* transport = GetTransport();
    bool written = false;
    if (transport)
        written = transport->WriteFile(area, fileName, lines, error);
    else
        error = QString::fromLatin1(kNoServerText);

    // A successful save with the preference off skips the building of the entry altogether.
    if (!written || GetFileSaveStatusToLogfile()) {
        QStringList entry = fileEntryLines(fileName, DirectoryText(area), error);
        entry.append(QString());
        // The entry would otherwise copy the whole file into the log. For a secret-holding file of
        // 40 lines it says "Lines .......: 40" instead.
        if (CDefinitionFiles::HoldsSecrets(fileName))
            entry.append(QStringLiteral("Lines .......: %1").arg(lines.size()));
        else
            entry.append(lines);
        if (written)
            LogLines(QStringLiteral("Saving %1...").arg(title), entry, kLogGeneral, kStatusInformation);
        else
            LogLines(QStringLiteral("Error saving %1...").arg(title), entry, kLogErrors, kStatusError);
    }
    return written;
}

// The count is filled in before the title, so a "%1" within a title is not taken for a
// placeholder. Three entries of "Telnet Clients" give "Loaded 3 Telnet Clients...".
bool CDefinitionList::LogLoaded(const QString& title, const QStringList& entryTitles) const
{
    if (m_services.GetFileLoadStatusToLogfile())
        LogLines(QStringLiteral("Loaded %1 %2...").arg(entryTitles.size()).arg(title), entryTitles, kLogTrace,
            kStatusInformation);
    return true;
}

} // namespace tw::definitions
