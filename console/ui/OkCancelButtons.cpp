/*
 * Builds a dialog's OK and Cancel row and wires it to the dialog's accept and reject; placing the
 * returned box in a layout is left to the caller.
 */
#include "console/ui/OkCancelButtons.h"

#include "console/ui/CBaseDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace tw::ui {

QDialogButtonBox* AddOkCancelButtons(CBaseDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    CBaseDialog::SetControlId(ok, CBaseDialog::IDOK);
    CBaseDialog::SetControlId(cancel, CBaseDialog::IDCANCEL);
    ok->setDefault(true);
    // QDialog::accept and reject are virtual, so a dialog's own overrides run.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace tw::ui
