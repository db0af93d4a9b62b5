/*
 * Maps a definition kind to its editor through plain pointers: add overwrites, remove erases, and
 * findEditor answers null for an unregistered kind. The registry deletes no editor.
 */
#include "console/definitions/ui/DefinitionEditorRegistry.h"

namespace tw::definitions {

void DefinitionEditorRegistry::add(std::uint32_t kind, DefinitionEditor& editor)
{
    m_editors[kind] = &editor;
}

void DefinitionEditorRegistry::remove(std::uint32_t kind)
{
    m_editors.erase(kind);
}

DefinitionEditor* DefinitionEditorRegistry::findEditor(std::uint32_t kind) const
{
    const auto found = m_editors.find(kind);
    return found == m_editors.end() ? nullptr : found->second;
}

} // namespace tw::definitions
