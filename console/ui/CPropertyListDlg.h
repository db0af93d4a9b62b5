#pragma once
// The name some callers know CPropertiesDlg by.

#include "console/ui/CPropertiesDlg.h"

namespace tw::ui {

using CPropertyListDlg = CPropertiesDlg;

} // namespace tw::ui
