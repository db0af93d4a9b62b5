/*
 * Decides, while the object is being built, whether a definition file's lines may be used, and
 * reads the product text from them. Each constructor wraps its lines in a small reader and hands
 * that to Check, so one sequence serves string lists and UTF-8 buffers alike. Check settles the
 * checksum first and then finds the product, which the log entry for a wrong checksum names. The
 * examined mark is set last, so an early return leaves it false, with the reason in the error
 * text.
 */
#include "console/definitions/DefinitionFileCheck.h"

#include "console/definitions/DefinitionFileFormat.h"
#include "console/definitions/DefinitionServices.h"

#include "common/net/Md5Digest.h"
#include "common/text/BlockStringArray.h"
#include "console/core/LogFunctions.h"

#include <cstring>

namespace tw::definitions {

// What Check needs from a set of lines. The prefix test is separate from At so that a holder can
// answer it without building a QString for each line.
class CDefinitionFileCheck::Lines {
public:
    virtual ~Lines() = default;
    virtual qsizetype Count() const = 0;
    virtual QString At(qsizetype index) const = 0;
    virtual bool StartsWithProduct(qsizetype index) const = 0;
    virtual QString Digest(qsizetype count) const = 0;
};

class CDefinitionFileCheck::ListLines final : public Lines {
public:
    explicit ListLines(const QStringList& lines)
        : m_lines(lines)
    {
    }
    qsizetype Count() const override { return m_lines.size(); }
    QString At(qsizetype index) const override { return m_lines.at(index); }
    bool StartsWithProduct(qsizetype index) const override { return m_lines.at(index).startsWith(kProductPrefix); }
    QString Digest(qsizetype count) const override { return DigestDefinitionLines(m_lines, count); }

private:
    // A reference, not a copy: the holder is a temporary in the constructor's call to Check and
    // ends with that statement, while the caller's list still exists.
    const QStringList& m_lines;
};

// Lines of a buffer are UTF-8; only the lines the check keeps become QString.
class CDefinitionFileCheck::BufferLines final : public Lines {
public:
    explicit BufferLines(const text::CBlockStringArray& buffer)
        : m_buffer(buffer)
        , m_productPrefix(kProductPrefix.toUtf8())
    {
    }
    qsizetype Count() const override { return qsizetype(m_buffer.GetCount()); }
    QString At(qsizetype index) const override { return QString::fromUtf8(m_buffer.GetChars(std::size_t(index))); }
    bool StartsWithProduct(qsizetype index) const override
    {
        // The comparison stops at a line's terminating null, so a line shorter than the prefix
        // counts as unequal and is not read past its end.
        return std::strncmp(m_buffer.GetChars(std::size_t(index)), m_productPrefix.constData(),
                   std::size_t(m_productPrefix.size()))
            == 0;
    }
    QString Digest(qsizetype count) const override
    {
        return QString::fromStdString(net::CMd5Digest::DigestBlock(m_buffer, std::size_t(count)));
    }

private:
    const text::CBlockStringArray& m_buffer;
    const QByteArray m_productPrefix;
};

CDefinitionFileCheck::CDefinitionFileCheck(
    const QString& fileName, const QStringList& lines, bool checksumExpected, const CDefinitionServices& services)
    : m_fileName(fileName)
{
    Check(ListLines(lines), checksumExpected, services);
}

CDefinitionFileCheck::CDefinitionFileCheck(const QString& fileName, const text::CBlockStringArray& buffer,
    bool checksumExpected, const CDefinitionServices& services)
    : m_fileName(fileName)
{
    Check(BufferLines(buffer), checksumExpected, services);
}

void CDefinitionFileCheck::Check(const Lines& lines, bool checksumExpected, const CDefinitionServices& services)
{
    const qsizetype count = lines.Count();
    const QString user = services.GetRegisteredUserName();
    bool invalid = false;
    if (checksumExpected) {
        const QString last = count > 0 ? lines.At(count - 1) : QString();
        // An empty file gives an empty last line and so ends in the same error.
        if (!last.startsWith(kChecksumPrefix)) {
            // The product is not known yet at this point, so its field stays empty.
            m_errorText = QStringLiteral("Checksum not found (%1, %2, %3).").arg(user, QString(), m_fileName);
            return;
        }
        const QStringView stored = QStringView(last).mid(kChecksumPrefix.size());
        try {
            // The placeholder is tested first, so such a file passes without a digest being made,
            // even where MD5 is refused. The count leaves out the checksum line itself: of 25
            // lines, 0 to 23 are digested.
            invalid = stored != kChecksumPlaceholder && stored != lines.Digest(count - 1);
        } catch (const net::DigestUnavailable& unavailable) {
            // Without a digest the file is left unchecked, never taken as valid.
            m_errorText = QStringLiteral("Checksum not verified (%1, %2): %3")
                              .arg(user, m_fileName, QString::fromStdString(unavailable.what()));
            return;
        }
    }

    // A bare prefix does not end the search; without the size test it would hide a filled product
    // line further up.
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (lines.StartsWithProduct(i) && lines.At(i).size() > kProductPrefix.size()) {
            m_product = lines.At(i).mid(kProductPrefix.size());
            break;
        }
    }

    if (invalid) {
        LogErrorAlt(QStringLiteral("Invalid Checksum:  ") + m_product,
            QStringList { QStringLiteral("KOR Location ..: ") + user, QStringLiteral("Title .........: ") + m_product,
                QStringLiteral("Filename ......: ") + m_fileName });
        m_repair = services.Now().date().year() == 2003;
    }
    m_examined = true;
}

} // namespace tw::definitions
