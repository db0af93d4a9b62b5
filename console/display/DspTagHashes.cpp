/*
 * Writes Perl hashes that map a display's tags to column codes or to startup values, and keeps the
 * paired name and value lists of input parameters. The two ByTag writers fetch their pairs from
 * the definition and hand them to WritePerlTagHash, which does the escaping and layout.
 */
#include "console/display/DspTagHashes.h"

#include "console/customdisplay/CusDspDef.h"
#include "console/scripts/ScriptValue.h"

#include <algorithm>

namespace tw::display {

namespace dsp_tag_hashes {

constexpr QLatin1StringView kInputPrefix("$INPUT_");

// A value that names an input-field variable stands unquoted.
bool isInputVariable(const QString& value)
{
    // The rest must pass as a name part as well; otherwise a value that merely starts with the
    // prefix would enter the script as bare code.
    return value.startsWith(kInputPrefix) && scripts::IsNamePart(value.mid(kInputPrefix.size()));
}

} // namespace dsp_tag_hashes

void WritePerlTagHash(QStringList& lines, const QString& comment, const QString& hashName, const QStringList& keys,
    const QStringList& values)
{
    using namespace dsp_tag_hashes;
    // A key without a value, or a value without a key, is dropped.
    const qsizetype count = std::min(keys.size(), values.size());
    QStringList escaped;
    qsizetype width = 0;
    for (qsizetype i = 0; i < count; ++i) {
        escaped << scripts::PerlEscaped(keys[i]);
        // Measured after escaping, since that is the form written. With keys "A" and "Long" the
        // width is 4, and "A" gets three blanks so that the equals signs line up.
        width = std::max(width, escaped.back().size());
    }
    // A comment is one line whatever it holds.
    QString oneLine = comment;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    // In "%%1" the first percent sign stays as Perl's hash sigil and "%1" is replaced, giving "my
    // %CodesByTag = ();".
    lines << QStringLiteral("#") << QStringLiteral("#   ") + oneLine << QStringLiteral("#")
          << QStringLiteral("my %%1 = ();").arg(hashName);
    for (qsizetype i = 0; i < count; ++i) {
        const QString value
            = isInputVariable(values[i]) ? values[i] : QStringLiteral("\"%1\"").arg(scripts::PerlEscaped(values[i]));
        lines << QStringLiteral("$%1{\"%2\"}%3 = %4;")
                     .arg(hashName, escaped[i], QString(width - escaped[i].size(), u' '), value);
    }
    lines << QStringLiteral("#");
}

void WriteCodesByTag(QStringList& lines, const customdisplay::CCusDspDef& definition)
{
    QStringList tags;
    QStringList codes;
    definition.GetColumnTags(tags, codes);
    WritePerlTagHash(lines, QStringLiteral("Column codes and tags"), QStringLiteral("CodesByTag"), tags, codes);
}

void WriteStartupByTag(QStringList& lines, const customdisplay::CCusDspDef& definition)
{
    using namespace dsp_tag_hashes;
    QStringList tags;
    QStringList codes;
    definition.GetFieldTags(tags, codes);
    // Code "AB" becomes "$INPUT_AB", which isInputVariable recognises, so the hash receives the
    // variable's value and not its name.
    for (QString& code : codes)
        code.prepend(kInputPrefix);
    WritePerlTagHash(lines, QStringLiteral("Startup values and tags"), QStringLiteral("StartupByTag"), tags, codes);
}

void SetInputParam(QStringList& names, QStringList& values, const QString& name, const QString& value)
{
    const qsizetype at = names.indexOf(name);
    if (at < 0) {
        names << name;
        values << value;
        return;
    }
    // The values may be fewer than the names. Setting the third name with one value present pads
    // to three entries before index 2 is written.
    while (values.size() <= at)
        values << QString();
    values[at] = value;
}

} // namespace tw::display
