/*
 * Sets up a new display's column from its number alone, starting from the default values.
 */
#include "console/customdisplay/ColumnDefn.h"

namespace tw::customdisplay {

void CColumnDefn::InitNumbered(int n)
{
    *this = CColumnDefn();
    m_bDefault = 1;
    m_bUnique = 1;
    // 64 + n gives the letters A to Z for n from 1 to 26; 3 gives C, so the code is "AC".
    const QChar letter(char16_t(64 + n));
    m_strCode = QStringLiteral("A") + letter;
    m_strTag = QStringLiteral("TAG_A") + letter;
    m_strTitle = QStringLiteral("Column %1 title").arg(n);
}

} // namespace tw::customdisplay
