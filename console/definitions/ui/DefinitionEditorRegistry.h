#pragma once
// DefinitionEditorRegistry: the console's editors of the definition kinds,
// keyed by kind. The console program fills it with its dialogs; the
// definition stores find them through CDefinitionServices. UI thread only.

#include "console/definitions/DefinitionEditors.h"

#include <map>

namespace tw::definitions {

class DefinitionEditorRegistry final : public DefinitionEditors {
public:
    DefinitionEditorRegistry() = default;
    DefinitionEditorRegistry(const DefinitionEditorRegistry&) = delete;
    DefinitionEditorRegistry& operator=(const DefinitionEditorRegistry&) = delete;

    // Registers the editor for the kind, in place of any earlier one. The
    // editor must outlive its registration.
    void add(std::uint32_t kind, DefinitionEditor& editor);
    // Removes the kind's editor; an unregistered kind is ignored.
    void remove(std::uint32_t kind);

    DefinitionEditor* findEditor(std::uint32_t kind) const override;

private:
    std::map<std::uint32_t, DefinitionEditor*> m_editors;
};

} // namespace tw::definitions
