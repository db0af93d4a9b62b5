/*
 * Turns a stored access line into kind, name and level, and builds such a line from those parts.
 * Parsing keeps the given text untouched and fills the fields as far as the bracket pairs reach.
 * The other two constructors set the fields first and call BuildText last, since the text is made
 * from them.
 */
#include "console/access/AccessControlEntry.h"

namespace tw::access {
namespace {

int levelOf(const QString& text)
{
    if (text == QLatin1String("Execute"))
        return CAccessControlEntry::kExecute;
    if (text == QLatin1String("Edit + Execute"))
        return CAccessControlEntry::kEditExecute;
    return CAccessControlEntry::kNone;
}

QString levelText(int level)
{
    switch (level) {
    case CAccessControlEntry::kExecute:
        return QStringLiteral("Execute");
    case CAccessControlEntry::kEditExecute:
        return QStringLiteral("Edit + Execute");
    default:
        return QStringLiteral("None");
    }
}

// The text between the first "[" and the first "]" from `from`; false when
// either is missing or they are out of order. `end` is after the "]".
bool bracketed(const QString& text, qsizetype from, QString& inside, qsizetype& end)
{
    const qsizetype open = text.indexOf(QLatin1Char('['), from);
    const qsizetype close = text.indexOf(QLatin1Char(']'), from);
    if (open < 0 || close < 0 || open > close)
        return false;
    inside = text.mid(open + 1, close - open - 1);
    end = close + 1;
    return true;
}

} // namespace

// A line that begins with neither "User" nor "Token" counts as a user entry.
CAccessControlEntry::CAccessControlEntry(const QString& text)
    : m_text(text)
    , m_kind(text.startsWith(QLatin1String("User")) || !text.startsWith(QLatin1String("Token")) ? kUser : kToken)
{
    QString name;
    qsizetype end = 0;
    if (!bracketed(text, 0, name, end))
        return;
    m_name = name;
    QString level;
    // The search goes on after the first pair. Without a second pair the name stays set and the
    // level stays None.
    if (!bracketed(text, end, level, end))
        return;
    m_levelText = level;
    m_level = levelOf(level);
}

// The number is turned into text and back, so a level of 7 becomes "None" and 0. This needs
// m_levelText declared before m_level, which is set from it.
CAccessControlEntry::CAccessControlEntry(int kind, const QString& name, int level)
    : m_levelText(levelText(level))
    , m_name(name)
    , m_level(levelOf(m_levelText))
    , m_kind(kind)
{
    BuildText();
}

CAccessControlEntry::CAccessControlEntry(int kind, const QString& name, const QString& levelText)
    : m_levelText(levelText)
    , m_name(name)
    , m_level(levelOf(levelText))
    , m_kind(kind)
{
    BuildText();
}

void CAccessControlEntry::BuildText()
{
    // A single arg() call fills the places in one pass, so a name that holds "%4" is kept as it
    // is.
    m_text = QStringLiteral("%1=[%2] %3=[%4]")
                 .arg(m_kind == kToken ? QStringLiteral("Token") : QStringLiteral("User"), m_name,
                     QStringLiteral("Access"), m_levelText);
}

} // namespace tw::access
