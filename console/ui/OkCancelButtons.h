#pragma once
// The OK and Cancel row of dialogs laid out by Qt layouts: the
// buttons carry the ids 1 and 2, OK is the default, and they accept and
// reject the dialog. The row belongs to the dialog. UI thread only.

class QDialogButtonBox;

namespace tw::ui {

class CBaseDialog;

QDialogButtonBox* AddOkCancelButtons(CBaseDialog* dialog);

} // namespace tw::ui
