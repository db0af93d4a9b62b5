/*
 * Converts dialogue lines to and from hex text under a key, with a marker line in front that tells
 * the stored form from plain text.
 */
#include "console/tools/StoredSecret.h"

#include "common/net/HexValueCodec.h"
#include "console/connections/WireTexts.h"

#include <string>

namespace tw::tools {

namespace {

constexpr QLatin1StringView kEncryptedLine("Is Encrypted");

} // namespace

QStringList EncryptLines(const QStringList& lines, const QString& key)
{
    text::CStringArrayEx array = connections::ToWireTexts(lines);
    text::EncryptHexLines(array, key.toStdString());
    QStringList stored = connections::FromWireTexts(array);
    // The marker goes in after encryption, so it stays readable for the test in DecryptLines.
    stored.prepend(kEncryptedLine);
    return stored;
}

QStringList DecryptLines(const QStringList& stored, const QString& key)
{
    if (stored.isEmpty() || stored.front() != kEncryptedLine)
        return stored;
    text::CStringArrayEx array = connections::ToWireTexts(stored.mid(1));
    text::DecryptHexLines(array, key.toStdString());
    return connections::FromWireTexts(array);
}

} // namespace tw::tools
