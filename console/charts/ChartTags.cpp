#include "console/charts/ChartTags.h"

#include "console/scripts/LineValues.h"

#include <algorithm>

namespace tw::charts {
namespace chart_tags {

QString Padded(qint64 number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'));
}

// The text after the first blank; none without a blank.
QString Value(const QString& tagText)
{
    const qsizetype blank = tagText.indexOf(u' ');
    return blank < 0 ? QString() : tagText.mid(blank + 1);
}

} // namespace chart_tags

void WriteChartHeaderLines(const ChartHeaderContent& content, QStringList& lines)
{
    const QString hash = QStringLiteral("#");
    lines << hash << QStringLiteral("#   This block added by Quenra AG - do not edit!") << hash;
    lines << QStringLiteral("# @{{QUENRA_AG") << hash;
    lines << QStringLiteral("# @{{BASE_TIME ") + QString::number(quint32(content.baseTime)) << hash;
    lines << QStringLiteral("# @{{TITLE ") + content.title << hash;
    if (content.averaged)
        lines << QStringLiteral("# @{{AVERAGE") << hash;
    for (const QString& label : content.labels)
        lines << QStringLiteral("# @{{LABEL ") + label;
    lines << hash;
    QStringList defn = content.defnLines;
    std::sort(defn.begin(), defn.end()); // by UTF-16 code unit, case-sensitive
    for (const QString& line : defn)
        lines << QStringLiteral("# @{{DEFN ") + line;
    lines << hash;
    for (qsizetype i = 0; i < content.codes.size(); ++i)
        lines << QStringLiteral("# @{{CODE ") + content.codes[i] + u' ' + content.titles.value(i);
    lines << hash;
}

void WriteDisplayChartLines(const DisplayChartContent& content, QStringList& lines)
{
    using chart_tags::Padded;
    const QString hash = QStringLiteral("#");
    const ChartArchiveSettings& archive = content.archive;
    lines << QStringLiteral("# @{{ARCHIVE m_strArchive=") + archive.archive
          << QStringLiteral("# @{{ARCHIVE m_bAutoArchive=") + QString::number(archive.autoArchive ? 1 : 0)
          << QStringLiteral("# @{{ARCHIVE m_nArchive=") + QString::number(quint32(archive.every))
          << QStringLiteral("# @{{ARCHIVE m_nArchiveWhat=") + QString::number(archive.what) << hash;
    for (qsizetype i = 0; i < content.keys.size(); ++i)
        lines << QStringLiteral("# @{{KEY ") + Padded(content.keySets.value(i)) + u' ' + content.keys[i];
    lines << hash;
    for (const auto& [title, values] : content.columns) {
        for (const QString& value : values)
            lines << QStringLiteral("# @{{COLUMN ") + Padded(title.size()) + u' ' + title + u';' + value;
        lines << hash;
    }
    lines << QStringLiteral("# @{{HEIGHT ") + QString::number(content.paneHeight) << hash;
}

void WritePointInfoLines(const QMap<quint32, QString>& info, QStringList& lines)
{
    for (auto it = info.cbegin(); it != info.cend(); ++it)
        lines << QStringLiteral("# @{{INFO ") + QString::number(it.key()) + u' ' + it.value();
}

ChartTagsRead ReadChartTags(const QStringList& lines, bool fileFlag)
{
    using chart_tags::Value;
    using scripts::LeadingDecimal;
    enum Tag { QuenraAg, Title, Archive, Column, Height, Key, Label, Defn, Average, BaseTime, InfoOn, Code, Info };
    static constexpr const char16_t* kTags[] { u"@{{QUENRA_AG", u"@{{TITLE", u"@{{ARCHIVE", u"@{{COLUMN", u"@{{HEIGHT",
        u"@{{KEY", u"@{{LABEL", u"@{{DEFN", u"@{{AVERAGE", u"@{{BASE_TIME", u"@{{INFO_ON", u"@{{CODE", u"@{{INFO" };
    ChartTagsRead read;
    for (const QString& line : lines) {
        if (!line.startsWith(u"# @{{"))
            continue;
        const QString text = line.mid(2);
        int tag = -1;
        for (int t = 0; t <= Info && tag < 0; ++t)
            if (text.contains(QStringView(kTags[t])))
                tag = t;
        const QString value = Value(text);
        switch (tag) {
        case QuenraAg:
            read.valid = true;
            break;
        case Archive:
            read.archiveValues << value;
            break;
        // The numbers are zero-filled to three digits at least and may have
        // more: each is read up to the blank after it. The length is counted
        // on in 64 bits, so that the largest one leaves the value empty.
        case Column: {
            const qsizetype length = qint32(LeadingDecimal(value));
            if (length == -1)
                break;
            const QString rest = Value(value);
            read.columnNames << rest.left(length);
            read.columnValues << rest.mid(length + 1);
            break;
        }
        case Height:
            read.paneHeight = qint32(LeadingDecimal(value));
            break;
        case Key:
            read.keySets << LeadingDecimal(value);
            read.keys << Value(value);
            break;
        case Label:
            read.labels << value;
            break;
        case Defn:
            read.defnLines << value;
            break;
        case Average:
            read.averaged = true;
            break;
        case BaseTime:
            if (fileFlag)
                read.baseTime = qint64(LeadingDecimal(value));
            break;
        case InfoOn:
            read.infoOn = true;
            break;
        case Code: {
            const qsizetype blank = text.indexOf(u' ');
            if (blank < 0)
                break;
            read.codes << text.mid(blank + 1, 2);
            read.titles << text.mid(blank + 4);
            break;
        }
        case Info: {
            const qsizetype blank = value.indexOf(u' ');
            if (blank >= 0)
                read.pointInfo.insert(LeadingDecimal(value.left(blank)), value.mid(blank + 1));
            break;
        }
        case Title: // read and not used
        default:
            break;
        }
    }
    return read;
}

bool ApplyArchiveValue(const QString& value, ChartArchiveSettings& settings)
{
    const qsizetype equals = value.indexOf(u'=');
    if (equals <= 0)
        return false;
    const QString name = value.left(equals);
    const QString text = value.mid(equals + 1);
    if (name == u"m_strArchive")
        settings.archive = text;
    else if (name == u"m_bAutoArchive")
        settings.autoArchive = scripts::LeadingDecimal(text) != 0;
    else if (name == u"m_nArchive")
        settings.every = qint32(scripts::LeadingDecimal(text));
    else if (name == u"m_nArchiveWhat")
        settings.what = scripts::LeadingDecimal(text);
    else
        return false;
    return true;
}

} // namespace tw::charts
