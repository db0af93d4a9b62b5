#pragma once
// The name the chart and log windows use for the read-only text window.

#include "console/ui/TextLinesDlg.h"

namespace tw::ui {

using CLogLinesDlg = TextLinesDlg;

} // namespace tw::ui
