/*
 * Shows name and value pairs in a single list: the constructor hands the pairs to a model and the
 * model to the list, and OnInitDialog then sets the icon, the caption and the column widths.
 */
#include "console/ui/CPropertiesDlg.h"

#include "console/ui/CColorListCtrl.h"
#include "console/ui/NumberedResources.h"

namespace tw::ui {

CPropertiesDlg::CPropertiesDlg(
    QWidget* parent, SettingsStore* localStore, const QString& name, const QStringList& pairs)
    : CBaseDialog(IDD, parent, localStore)
    , m_properties(pairs)
    , m_strCaption(QStringLiteral("Properties: ") + name)
{
    HideSizeGrip();
    SetTemplateSize(124, 66);
    m_list = PlaceControl(new CColorListCtrl(this), IDC_LIST, { 0, 0, 124, 66 });
    // The model is a member, so it lives exactly as long as this dialog.
    m_list->SetSourceModel(&m_properties);
    static const ResizeEntry table[] = { { IDC_LIST, 2, 2, 0, 0 } };
    SetResizeTable(table, 1);
}

void CPropertiesDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowIcon(LoadIconResource(IDI_APPLICATION));
    setWindowTitle(m_strCaption);
    m_list->AutoSizeColumns();
}

} // namespace tw::ui
