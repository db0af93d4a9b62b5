/*
 * Keeps a display's options as a string of "0" and "1", one character per option code.
 */
#include "console/display/CSavedDisplay.h"

namespace tw::display {

bool CSavedDisplay::IsOptionSet(int code) const
{
    return code >= 0 && code < kOptionCount && code < m_optionMask.size() && m_optionMask.at(code) == u'1';
}

void CSavedDisplay::SetOption(int code, bool on)
{
    if (code < 0 || code >= kOptionCount)
        return;
    // A short mask is padded with zeros first, so the write below stays in range.
    if (m_optionMask.size() < kOptionCount)
        m_optionMask = m_optionMask.leftJustified(kOptionCount, u'0');
    m_optionMask[code] = on ? u'1' : u'0';
}

void CSavedDisplay::SetAllOptions()
{
    m_optionMask = QString(kOptionCount, u'1');
}

} // namespace tw::display
