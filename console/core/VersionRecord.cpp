/*
 * Turns the descriptor of a version note into a table of keys and values, and a compile date into
 * a build number. The program's own descriptor and one found in another file go through the same
 * ParseVersionRecord. The own record and the build number are worked out on first use and kept for
 * the life of the process.
 */
#include "console/core/VersionRecord.h"

#include "console/core/ElfNotes.h"
#include "console/core/EnglishDates.h"
#include "console/core/VersionRecordData.h"

#include <QDate>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace tw {

VersionValues ParseVersionRecord(QByteArrayView descriptor)
{
    VersionValues values;
    qsizetype at = 0;
    const auto nextText = [&descriptor, &at]() -> std::optional<QString> {
        const qsizetype end = descriptor.indexOf('\0', at);
        // A text without its closing NUL is dropped, not returned in part.
        if (end < 0)
            return std::nullopt;
        QString text = QString::fromUtf8(descriptor.sliced(at, end - at));
        at = end + 1;
        return text;
    };
    for (;;) {
        const std::optional<QString> key = nextText();
        if (!key || key->isEmpty())
            break;
        const std::optional<QString> value = nextText();
        if (!value)
            break;
        // A key that occurs twice keeps its later value.
        values.insert(*key, *value);
    }
    return values;
}

const VersionValues& OwnVersionRecord()
{
    static const VersionValues values = ParseVersionRecord(OwnVersionDescriptor());
    return values;
}

std::optional<VersionValues> ReadVersionRecord(const QString& path)
{
    const std::optional<QByteArray> descriptor = FindElfNote(path, QByteArrayView(kVersionNoteOwner), kVersionNoteType);
    if (!descriptor)
        return std::nullopt;
    return ParseVersionRecord(*descriptor);
}

QString GetCompileDate()
{
    return QString::fromLatin1(CompileDateText());
}

QString GetCompileTime()
{
    return QString::fromLatin1(CompileTimeText());
}

std::optional<unsigned> BuildNumberFromDate(const QString& compileDate)
{
    // The compiler pads a one-digit day with a second space; simplified() reduces it to one, so
    // "Feb  8 2013" still splits into three parts.
    const QStringList parts = compileDate.simplified().split(QLatin1Char(' '));
    if (parts.size() != 3)
        return std::nullopt;
    const QDate date(parts[2].toInt(), MonthFromAbbreviation(parts[0]), parts[1].toInt());
    const qint64 days = QDate(1998, 1, 1).daysTo(date);
    // daysTo gives 0 for an invalid date, so without the validity check an unreadable date would
    // pass as build 4. "Feb  8 2013" lies 5517 days after the start and gives 5521.
    if (!date.isValid() || days < 0)
        return std::nullopt;
    return unsigned(days + 4);
}

unsigned GetBuildNumber()
{
    static const std::optional<unsigned> number = BuildNumberFromDate(GetCompileDate());
    if (!number) {
        std::fprintf(stderr, "*** Unknown date %d ***\n", 0);
        std::exit(EXIT_FAILURE);
    }
    return *number;
}

} // namespace tw
