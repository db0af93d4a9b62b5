#pragma once
// The editors that the definition stores run for New and Edit, looked up by
// definition kind (the DefinitionKind codes). The stores hold no widgets: the
// user interface registers its dialogs (DefinitionEditorRegistry) and each
// dialog knows the window it shows over. A kind without a registered editor
// cannot create or edit entries.

#include <cstdint>

namespace tw::definitions {

// The base of every kind's editor interface (IncludeFileEditor, ...).
class DefinitionEditor {
public:
    virtual ~DefinitionEditor() = default;
};

class DefinitionEditors {
public:
    virtual ~DefinitionEditors() = default;
    // The editor registered for the kind, or null.
    virtual DefinitionEditor* findEditor(std::uint32_t kind) const = 0;
};

} // namespace tw::definitions
