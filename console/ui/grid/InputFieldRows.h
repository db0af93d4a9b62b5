#pragma once
// What the grid asks of the input-field grid that fills its rows: after the
// row dialog or a copied definition, rewrite the rows from the grid's list.

#include "console/scripts/InputField.h"

#include <vector>

namespace tw::grid {

class CDerivedGridWnd;

class InputFieldRows {
public:
    virtual ~InputFieldRows() = default;
    // Hands `fields` to the grid (SetInputFields) and rewrites its rows.
    virtual void LoadDefinitions(CDerivedGridWnd& grid, const std::vector<scripts::CInputField>& fields) = 0;
};

} // namespace tw::grid
