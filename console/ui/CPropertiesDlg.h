#pragma once
// The properties of one item (template 609): a list of property names and
// values filling the window, captioned "Properties: " and the item's name.
// Modal; no size grip; the geometry is saved like any base dialog's.

#include "console/ui/CBaseDialog.h"
#include "console/ui/core/PropertiesModel.h"

namespace tw::ui {

class CColorListCtrl;

class CPropertiesDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 609, IDC_LIST = 1072 };

    // pairs holds name, value, name, value ...; a last name without a value
    // shows an empty one. localStore keeps the geometry (see CBaseDialog).
    CPropertiesDlg(QWidget* parent, SettingsStore* localStore, const QString& name, const QStringList& pairs);

    CColorListCtrl* GetList() const { return m_list; }

protected:
    void OnInitDialog() override;

private:
    PropertiesModel m_properties;
    CColorListCtrl* m_list;
    QString m_strCaption;
};

} // namespace tw::ui
