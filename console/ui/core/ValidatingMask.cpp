#include "console/ui/core/ValidatingMask.h"

#include <algorithm>

namespace tw::ui {

namespace {

bool IsDigitUpTo(QChar c, char highest)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char(highest);
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

void ValidatingMask::SetFormat(const QString& mask, const QString& prompt)
{
    m_strMask = mask;
    m_strPrompt = prompt.left(mask.size()).leftJustified(mask.size(), QLatin1Char(' '));
    m_strText.resize(mask.size());
    for (int i = 0; i < mask.size(); ++i)
        m_strText[i] = IsLiteralPosition(i) ? m_strMask[i] : m_strPrompt[i];
}

void ValidatingMask::SetText(const QString& text)
{
    m_strText = m_strPrompt;
    for (int i = 0; i < m_strText.size() && i < text.size(); ++i)
        m_strText[i] = text[i];
}

bool ValidatingMask::IsLiteralPosition(int position) const
{
    if (position < 0 || position >= m_strMask.size())
        return false;
    const QChar m = m_strMask[position];
    if (m_characters == Characters::Grid)
        return !QStringLiteral("#&?ALUT").contains(m);
    return m != QLatin1Char('#') && m != QLatin1Char('?') && m != QLatin1Char('2') && m != QLatin1Char('5');
}

std::optional<QChar> ValidatingMask::CheckGridChar(int position, QChar c) const
{
    if (IsLiteralPosition(position))
        return std::nullopt;
    const QChar m = m_strMask[position];
    const bool upperCode = m == QLatin1Char('T');
    if (upperCode && c == QLatin1Char(' '))
        return QLatin1Char('_');
    const QChar prompt = position < m_strPrompt.size() ? m_strPrompt[position] : QLatin1Char(' ');
    if (c == QLatin1Char(' '))
        return prompt;
    if (c == prompt)
        return c;
    const bool letter = IsAsciiLetter(c);
    const bool digit = IsDigitUpTo(c, '9');
    switch (m.unicode()) {
    case '#':
        return digit ? std::optional<QChar>(c) : std::nullopt;
    case '&':
        return c;
    case '?':
        return letter ? std::optional<QChar>(c) : std::nullopt;
    case 'A':
        return letter || digit ? std::optional<QChar>(c) : std::nullopt;
    case 'L':
        return letter ? std::optional<QChar>(c.toLower()) : std::nullopt;
    case 'U':
        return letter ? std::optional<QChar>(c.toUpper()) : std::nullopt;
    case 'T':
        return letter || digit || c == QLatin1Char('_') ? std::optional<QChar>(c.toUpper()) : std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<QChar> ValidatingMask::CheckChar(int position, QChar c) const
{
    if (position < 0 || position >= m_strMask.size())
        return std::nullopt;
    if (m_characters == Characters::Grid)
        return CheckGridChar(position, c);
    const QChar m = m_strMask[position];
    bool accepted = true;
    if (m == QLatin1Char('#'))
        accepted = IsDigitUpTo(c, '9');
    else if (m == QLatin1Char('2'))
        accepted = IsDigitUpTo(c, '2');
    else if (m == QLatin1Char('5'))
        accepted = IsDigitUpTo(c, '5');
    else if (m == QLatin1Char('?'))
        accepted = IsAsciiLetter(c);
    else
        return m; // typing over a literal leaves it
    if (!accepted)
        return std::nullopt;
    return c;
}

int ValidatingMask::AdjustCaret(int position, bool afterBackspace) const
{
    if (afterBackspace) {
        while (position - 1 >= 0 && IsLiteralPosition(position - 1))
            --position;
        return position;
    }
    while (position < m_strMask.size() && IsLiteralPosition(position))
        ++position;
    return std::min(position, static_cast<int>(m_strMask.size()));
}

void ValidatingMask::Restore(int position)
{
    if (position < 0 || position >= m_strText.size())
        return;
    m_strText[position] = IsLiteralPosition(position) ? m_strMask[position] : m_strPrompt[position];
}

std::optional<ValidatingMask::Insertion> ValidatingMask::insertionOf(const QString& shown, int caret) const
{
    // The edit replaced the valid text's positions [start, end) by what now
    // stands before the caret: the text after the caret is the old text's
    // tail from end, and the start is where the two texts part (a pasted
    // character equal to the one it overwrites types the same either way).
    const qsizetype length = m_strText.size();
    const qsizetype end = caret + length - shown.size();
    if (caret < 0 || caret > shown.size() || end < 0 || end > length
        || QStringView(shown).mid(caret) != QStringView(m_strText).mid(end))
        return std::nullopt;
    qsizetype start = 0;
    while (start < std::min<qsizetype>(end, caret) && shown[start] == m_strText[start])
        ++start;
    return Insertion { int(start), int(end), shown.mid(start, caret - start) };
}

ValidatingMask::Edit ValidatingMask::typeText(const QString& text, int start)
{
    int position = start;
    for (const QChar c : text) {
        position = AdjustCaret(position, false);
        if (position >= m_strText.size())
            break;
        if (const std::optional<QChar> stored = CheckChar(position, c)) {
            m_strText[position] = *stored;
            ++position;
        }
    }
    return Edit { m_strText, AdjustCaret(position, false) };
}

std::optional<ValidatingMask::Edit> ValidatingMask::Update(const QString& shown, int selectionStart, LastKey lastKey)
{
    std::optional<Edit> edit = apply(shown, selectionStart, lastKey);
    if (edit) {
        if (const std::optional<int> restored = restoreHalvesOfPairs()) {
            edit->text = m_strText;
            edit->caret = std::min(edit->caret, *restored);
        }
    }
    return edit;
}

std::optional<int> ValidatingMask::restoreHalvesOfPairs()
{
    // A position takes one UTF-16 unit, so a character beyond U+FFFF takes
    // two; where an edit kept only one of them (the other refused, past the
    // end, or taken away by Backspace or Delete) it shows its prompt again.
    std::optional<int> first;
    for (int position = 0; position < int(m_strText.size()); ++position) {
        const QChar c = m_strText[position];
        if (c.isHighSurrogate() && position + 1 < int(m_strText.size()) && m_strText[position + 1].isLowSurrogate()) {
            ++position;
        } else if (c.isSurrogate()) {
            Restore(position);
            first = first.value_or(position);
        }
    }
    return first;
}

std::optional<ValidatingMask::Edit> ValidatingMask::apply(const QString& shown, int selectionStart, LastKey lastKey)
{
    if (shown == m_strText)
        return std::nullopt;
    const int s = selectionStart;
    // A paste or a drop puts several characters in at once, which a key
    // never does; they go in as if typed, whatever key came last.
    const std::optional<Insertion> inserted = insertionOf(shown, s);
    if (inserted && inserted->text.size() > 1)
        return typeText(inserted->text, inserted->start);
    // A cut (or a drag out of the field) took positions away without a
    // Backspace or Delete: they show their prompt again, as after Delete.
    if (inserted && inserted->text.isEmpty() && inserted->end > inserted->start && lastKey == OtherKey) {
        for (int position = inserted->start; position < inserted->end; ++position)
            Restore(position);
        return Edit { m_strText, AdjustCaret(inserted->start, false) };
    }
    if (lastKey == BackspaceKey) {
        Restore(s);
        return Edit { m_strText, AdjustCaret(s, true) };
    }
    if (lastKey == DeleteKey) {
        Restore(s);
        return Edit { m_strText, AdjustCaret(s + 1, false) };
    }
    if (s < 1)
        return std::nullopt;
    if (s - 1 < shown.size()) {
        if (const std::optional<QChar> stored = CheckChar(s - 1, shown[s - 1]))
            m_strText[s - 1] = *stored;
    }
    return Edit { m_strText, AdjustCaret(s, false) };
}

} // namespace tw::ui
