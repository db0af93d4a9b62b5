/*
 * Lets the user pick or type a server address and port and remembers what was entered. The
 * constructor merges the current values into the stored lists, OnInitDialog fills the two boxes
 * from the merged lists, and accept takes the trimmed texts over into the members and the settings
 * store. Until accept has run, the getters return the values passed in.
 */
#include "console/access/ui/AuthSvrListDlg.h"

#include "console/settings/CSettingsStore.h"
#include "console/ui/OkCancelButtons.h"
#include "console/ui/TypedComboBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::access {
namespace {

constexpr quint32 kDefaultPort = 7250;

// `first` in front, later duplicates dropped.
QStringList inFront(const QString& first, const QStringList& list)
{
    // With `first` "b" and the list "a", "b", "a" the result is "b", "a"; the other entries keep
    // their order.
    QStringList result { first };
    for (const QString& entry : list) {
        if (!result.contains(entry))
            result << entry;
    }
    return result;
}

QComboBox* serverBox(QWidget* parent, QVBoxLayout* layout, const QString& title, QLabel* explanation, int id)
{
    auto* group = new QGroupBox(title, parent);
    auto* groupLayout = new QVBoxLayout(group);
    explanation->setWordWrap(true);
    groupLayout->addWidget(explanation);
    auto* box = new QComboBox(group);
    ui::CBaseDialog::SetControlId(box, id);
    ui::MakeTypedComboBox(box);
    // Enter in the box must not add the typed text as an item; the lists change in accept.
    box->setInsertPolicy(QComboBox::NoInsert);
    groupLayout->addWidget(box);
    layout->addWidget(group);
    return box;
}

} // namespace

CAuthSvrListDlg::CAuthSvrListDlg(
    QWidget* parent, settings::CSettingsStore& settings, const QString& address, const QString& port)
    : CBaseDialog(IDD, parent, nullptr)
    , m_settings(settings)
    , m_address(address)
    , m_port(port)
    , m_addresses(inFront(address, settings.GetStringArray(QString::fromLatin1(kAddressList))))
    , m_ports(inFront(port, settings.GetStringArray(QString::fromLatin1(kPortList))))
{
    setWindowTitle(QStringLiteral("Authorization Server"));
    HideSizeGrip();
    SetResizable(false);
    DisableGeometrySave();
    DisableGeometryRestore();
    auto* layout = new QVBoxLayout(this);
    m_addressBox = serverBox(this, layout, QStringLiteral("Computer"),
        new QLabel(QStringLiteral("The address of the computer where the Authorization Server is installed."), this),
        IDC_ADDRESS);
    // Whole before the dialog is laid out, so that its lines have their room.
    auto* portText
        = new QLabel(QStringLiteral("The port assigned to the Authorization Server. The default port number is %1.")
                         .arg(kDefaultPort),
            this);
    SetControlId(portText, IDC_PORT_TEXT);
    m_portBox = serverBox(this, layout, QStringLiteral("Port"), portText, IDC_PORT);
    QDialogButtonBox* buttons = ui::AddOkCancelButtons(this);
    layout->addWidget(buttons);
    // The lookup needs the OK button to exist, so it follows AddOkCancelButtons.
    m_ok = qobject_cast<QPushButton*>(GetDlgItem(IDOK));
    const auto edited = [this] { m_ok->setEnabled(true); };
    connect(m_addressBox, &QComboBox::editTextChanged, this, edited);
    connect(m_portBox, &QComboBox::editTextChanged, this, edited);
}

void CAuthSvrListDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // Filling a box changes its edit text; with the signals blocked this does not count as an edit
    // by the user.
    const QSignalBlocker addressQuiet(m_addressBox);
    const QSignalBlocker portQuiet(m_portBox);
    m_addressBox->addItems(m_addresses);
    m_portBox->addItems(m_ports);
    // The constructor put both current values in front, so each search finds index 0.
    m_addressBox->setCurrentIndex(int(m_addresses.indexOf(m_address)));
    m_portBox->setCurrentIndex(int(m_ports.indexOf(m_port)));
    m_ok->setEnabled(false);
}

void CAuthSvrListDlg::accept()
{
    // Blanks typed or pasted around an entry are no part of it: kept, they
    // would make a second entry of the lists that looks like the first.
    m_address = m_addressBox->currentText().trimmed();
    m_port = m_portBox->currentText().trimmed();
    // The former value is still first in the member list and moves to second place: choosing "b"
    // from "a", "b", "c" stores "b", "a", "c".
    m_addresses = inFront(m_address, m_addresses);
    m_ports = inFront(m_port, m_ports);
    m_settings.SetStringArray(QString::fromLatin1(kAddressList), m_addresses);
    m_settings.SetStringArray(QString::fromLatin1(kPortList), m_ports);
    CBaseDialog::accept();
}

} // namespace tw::access
