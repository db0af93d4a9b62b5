/*
 * Keeps the page title and emits titleChanged only when it differs.
 */
#include "console/html/ui/CHTMLDoc.h"

namespace tw::html {

void CHTMLDoc::SetTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(m_title);
}

} // namespace tw::html
