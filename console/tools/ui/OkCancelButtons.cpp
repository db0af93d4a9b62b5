/*
 * Builds the button row and ties it to the dialog; the caller still has to place the returned box
 * in a layout.
 */
#include "console/tools/ui/OkCancelButtons.h"

#include "console/ui/CBaseDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace tw::tools {

QDialogButtonBox* AddOkCancelButtons(ui::CBaseDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ui::CBaseDialog::SetControlId(ok, ui::CBaseDialog::IDOK);
    ui::CBaseDialog::SetControlId(cancel, ui::CBaseDialog::IDCANCEL);
    ok->setDefault(true);
    // accept and reject are virtual, so a dialog's own override runs from here as well.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace tw::tools
