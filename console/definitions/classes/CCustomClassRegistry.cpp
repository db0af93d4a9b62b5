#include "console/definitions/classes/CCustomClassRegistry.h"

namespace tw::definitions {

bool CCustomClassRegistry::Find(const QString& name, CustomClassView*& view) const
{
    const qsizetype at = m_names.indexOf(name);
    if (at < 0)
        return false;
    view = m_views[at];
    return true;
}

void CCustomClassRegistry::Register(const QString& name, CustomClassView& view)
{
    UnregisterName(name);
    m_names.append(name);
    m_views.append(&view);
}

void CCustomClassRegistry::UnregisterName(const QString& name)
{
    const qsizetype at = m_names.indexOf(name);
    if (at < 0)
        return;
    m_names.removeAt(at);
    m_views.removeAt(at);
}

void CCustomClassRegistry::UnregisterView(const CustomClassView& view)
{
    // A view stands under several names when it announced several classes;
    // every one of them would be left pointing at a view that is gone.
    for (qsizetype i = m_views.size() - 1; i >= 0; --i) {
        if (m_views[i] == &view) {
            m_names.removeAt(i);
            m_views.removeAt(i);
        }
    }
}

} // namespace tw::definitions
