/*
 * Asks which product text a mailed definition file carries and whether all entries or just the
 * highlighted ones go out. The constructor lays out the controls and stores the caller's two
 * values; OnInitDialog turns these into the preset choice, and accept copies the controls back
 * into the members that the getters read. A caller should therefore use the getters after the
 * dialog was accepted.
 */
#include "console/definitions/ui/CMailDefinitionsDlg.h"

#include "console/ui/TypedComboBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tw::definitions {

CMailDefinitionsDlg::CMailDefinitionsDlg(QWidget* parent, bool entriesHighlighted, const QString& productText)
    : CBaseDialog(IDD, parent, nullptr)
    , m_highlighted(entriesHighlighted)
    , m_product(productText)
{
    setWindowTitle(QStringLiteral("Mail Definitions"));
    SetTemplateSize(174, 101);
    PlaceControl(new QGroupBox(this), 0, { 4, 6, 164, 52 });
    auto* label = PlaceControl(new QLabel(QStringLiteral("&Product:"), this), 0, { 12, 22, 38, 8 });
    m_products = PlaceControl(new QComboBox(this), IDC_PRODUCT, { 52, 20, 110, 14 });
    ui::MakeTypedComboBox(m_products);
    m_products->setInsertPolicy(QComboBox::InsertAlphabetically);
    label->setBuddy(m_products);
    PlaceControl(new QGroupBox(QStringLiteral("Send entries"), this), 0, { 4, 64, 98, 32 });
    m_all = PlaceControl(new QRadioButton(QStringLiteral("&All"), this), IDC_ALL, { 12, 79, 34, 10 });
    m_selected = PlaceControl(new QRadioButton(QStringLiteral("Selecte&d"), this), IDC_SELECTED, { 48, 80, 50, 10 });
    auto* send = PlaceControl(new QPushButton(QStringLiteral("Send"), this), IDOK, { 118, 66, 50, 14 });
    send->setDefault(true);
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 118, 82, 50, 14 });
    connect(send, &QPushButton::clicked, this, &CMailDefinitionsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CMailDefinitionsDlg::reject);
}

void CMailDefinitionsDlg::OnInitDialog()
{
    // m_sendAll counts as a radio index: 0 is "All", 1 is "Selected". With highlighted entries it
    // becomes 1, so IsSendAll is already false before the user chooses.
    if (m_highlighted)
        m_sendAll = 1;
    CBaseDialog::OnInitDialog();
    (m_sendAll == 1 ? m_selected : m_all)->setChecked(true);
    m_selected->setEnabled(m_highlighted);
    // The caller's text is added when no item matches it exactly, case included, so the lookup
    // below finds an index.
    if (m_products->findText(m_product, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        m_products->addItem(m_product);
    m_products->setCurrentIndex(m_products->findText(m_product, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void CMailDefinitionsDlg::accept()
{
    // The choices are stored before the base class closes the dialog; Cancel skips this and leaves
    // m_product as passed in.
    m_product = m_products->currentText();
    m_sendAll = m_selected->isChecked() ? 1 : 0;
    CBaseDialog::accept();
}

} // namespace tw::definitions
