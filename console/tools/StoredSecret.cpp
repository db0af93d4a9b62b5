#include "console/tools/StoredSecret.h"

#include "common/net/HexValueCodec.h"

#include <string>

namespace tw::tools {

namespace {

constexpr QLatin1StringView kEncryptedLine("Is Encrypted");

text::CStringArrayEx toArray(const QStringList& lines)
{
    text::CStringArrayEx array;
    array.reserve(std::size_t(lines.size()));
    for (const QString& line : lines)
        array.push_back(line.toStdString());
    return array;
}

QStringList fromArray(const text::CStringArrayEx& array)
{
    QStringList lines;
    lines.reserve(qsizetype(array.size()));
    for (const std::string& line : array)
        lines.append(QString::fromStdString(line));
    return lines;
}

} // namespace

QStringList EncryptLines(const QStringList& lines, const QString& key)
{
    text::CStringArrayEx array = toArray(lines);
    text::EncryptHexLines(array, key.toStdString());
    QStringList stored = fromArray(array);
    stored.prepend(kEncryptedLine);
    return stored;
}

QStringList DecryptLines(const QStringList& stored, const QString& key)
{
    if (stored.isEmpty() || stored.front() != kEncryptedLine)
        return stored;
    text::CStringArrayEx array = toArray(stored.mid(1));
    text::DecryptHexLines(array, key.toStdString());
    return fromArray(array);
}

} // namespace tw::tools
