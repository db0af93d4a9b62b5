#pragma once
// The OK and Cancel row of the tools' dialogs laid out by Qt layouts: the
// buttons carry the ids 1 and 2, OK is the default, and they accept and
// reject the dialog. The row belongs to the dialog. UI thread only.

class QDialogButtonBox;

namespace tw::ui {
class CBaseDialog;
}

namespace tw::tools {

QDialogButtonBox* AddOkCancelButtons(ui::CBaseDialog* dialog);

} // namespace tw::tools
