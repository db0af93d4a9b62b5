#pragma once
// The name some callers know CTextPromptDlg by.

#include "console/ui/CTextPromptDlg.h"

namespace tw::ui {

using CMessageDlg = CTextPromptDlg;

} // namespace tw::ui
