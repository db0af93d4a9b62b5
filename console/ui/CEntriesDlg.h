#pragma once
// The name some callers know CSelectEntriesDlg by.

#include "console/ui/CSelectEntriesDlg.h"

namespace tw::ui {

using CEntriesDlg = CSelectEntriesDlg;

} // namespace tw::ui
