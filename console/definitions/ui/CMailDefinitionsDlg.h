#pragma once
// CMailDefinitionsDlg (template 473, "Mail Definitions"): which product
// text a mailed definition file carries and whether all entries or only the
// highlighted ones are sent. "Selecte&d" is offered, and preset, only when
// entries are highlighted. UI thread only.

#include "console/ui/CBaseDialog.h"

class QComboBox;
class QRadioButton;

namespace tw::definitions {

class CMailDefinitionsDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 473;
    enum ControlId : int { IDC_ALL = 1135, IDC_PRODUCT = 1338, IDC_SELECTED = 1347 };

    CMailDefinitionsDlg(QWidget* parent, bool entriesHighlighted, const QString& productText);

    bool IsSendAll() const { return m_sendAll == 0; }
    QString GetProductText() const { return m_product; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    bool m_highlighted;
    QString m_product;
    int m_sendAll = 0;
    QComboBox* m_products;
    QRadioButton* m_all;
    QRadioButton* m_selected;
};

} // namespace tw::definitions
