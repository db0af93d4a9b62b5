/*
 * Edits the key slots of one key set at a time: the standard keys or those of a domain picked from
 * the list. Choosing an entry sets m_domainSelected and m_domainId, from which SubKey derives
 * where LoadSlots reads and OnApply writes. m_dirty ties the steps together: the first edit sets
 * it, enables Apply and locks the list, and SetClean undoes this after a load or a complete Apply.
 * Before slots are read or written, DigestRefusal checks that the store can compute its key
 * protection.
 */
#include "console/connections/ui/SecurityKeysDlg.h"

#include "console/connections/ui/InstallationKeyDlg.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/core/VersionInfo.h"

#include "common/net/Md5Digest.h"
#include "common/security/DomainList.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace tw::connections {
namespace {

// Stands in for a domain key in its edit, so the key itself is not shown. OnApply does not store
// text while a domain is selected, so the mask cannot end up as a key.
const QString kMaskedKey = QStringLiteral("****************");

struct DomainEntry {
    QString text;
    std::uint32_t id;
};

} // namespace

CSecurityKeysDlg::CSecurityKeysDlg(QWidget* parent, const CAuthSvrClient& client,
    const security::CSecurityKeyStore& keys, MessageBoxPresenter& messageBoxes)
    : CBaseJockDialog(IDD, parent, nullptr)
    , m_client(client)
    , m_keys(keys)
    , m_messageBoxes(messageBoxes)
    , m_domains(new QComboBox(this))
    , m_hint(new QLabel(this))
{
    HideSizeGrip();
    SetControlId(m_domains, IDC_DOMAINS);
    SetControlId(m_hint, IDC_HINT);
    m_hint->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const QPixmap corner = LargeApplicationIcon().scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The heading is added during the first pass, which places it between the two images; its
    // stretch of 1 pushes them to the edges.
    for (const int id : { IDC_CORNER_LEFT, IDC_CORNER_RIGHT }) {
        auto* image = new QLabel(this);
        SetControlId(image, id);
        image->setPixmap(corner);
        top->addWidget(image);
        if (id == IDC_CORNER_LEFT) {
            auto* heading = new QLabel(QStringLiteral("Security Keys"), this);
            SetControlId(heading, IDC_HEADING);
            heading->setAlignment(Qt::AlignCenter);
            top->addWidget(heading, 1);
        }
    }
    layout->addLayout(top);
    layout->addWidget(m_domains);

    auto* grid = new QGridLayout;
    // Slots fill two blocks of five rows, each slot taking a label, an edit and a state. Slot 7,
    // for example, lands in row 2, columns 3 to 5.
    for (int slot = 0; slot < int(m_edits.size()); ++slot) {
        const int column = slot < 5 ? 0 : 3;
        const int row = slot % 5;
        auto* edit = new QLineEdit(this);
        SetControlId(edit, kKeyEdits[std::size_t(slot)]);
        edit->setEchoMode(QLineEdit::Password);
        auto* state = new QLabel(this);
        SetControlId(state, IDC_FIRST_STATE + slot);
        auto* label = new QLabel(QStringLiteral("Key %1:").arg(slot), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        grid->addWidget(state, row, column + 2);
        m_edits[std::size_t(slot)] = edit;
        m_states[std::size_t(slot)] = state;
        // textChanged also fires when the program sets the text, unlike textEdited, so LoadSlots
        // has to silence OnKeyChanged while it fills the edits.
        connect(edit, &QLineEdit::textChanged, this, &CSecurityKeysDlg::OnKeyChanged);
    }
    layout->addLayout(grid);
    layout->addWidget(m_hint);

    // Made after the key edits and from left to right, so that Tab reaches
    // them last and in the order they stand.
    auto* buttons = new QHBoxLayout;
    m_useInstallationKey = new QPushButton(QStringLiteral("Use Installation Key..."), this);
    SetControlId(m_useInstallationKey, IDC_USE_INSTALLATION_KEY);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    // Apply has the IDOK id but is connected to OnApply, which does not close the dialog.
    SetControlId(m_apply, IDOK);
    m_apply->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    SetControlId(close, IDCANCEL);
    buttons->addWidget(m_useInstallationKey);
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_domains, &QComboBox::currentIndexChanged, this, &CSecurityKeysDlg::OnDomainSelected);
    connect(m_apply, &QPushButton::clicked, this, &CSecurityKeysDlg::OnApply);
    connect(close, &QPushButton::clicked, this, &CSecurityKeysDlg::reject);
    connect(m_useInstallationKey, &QPushButton::clicked, this, &CSecurityKeysDlg::OnUseInstallationKey);
}

void CSecurityKeysDlg::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    setWindowTitle(CVersionInfo().GetTitleText());
    FillList();
    // FillList blocks the list's signals, so the slots of the selected entry must be loaded by an
    // explicit call.
    OnDomainSelected();
}

void CSecurityKeysDlg::FillList()
{
    std::vector<std::string> names;
    std::vector<std::uint32_t> ids;
    // names and ids are parallel: the same index in both describes one domain.
    security::CDomainList(m_keys.MachineRegistry())
        .Read(m_keys.Identity().GetId(), security::kKnownDomains, names, ids);
    std::vector<DomainEntry> entries;
    for (std::size_t i = 0; i < ids.size(); ++i)
        entries.push_back({ QStringLiteral("Domain Keys for %1").arg(QString::fromStdString(names[i])), ids[i] });
    // The list sorts as a sorted drop-down list does: by text, without regard to case.
    std::stable_sort(entries.begin(), entries.end(),
        [](const DomainEntry& a, const DomainEntry& b) { return a.text.compare(b.text, Qt::CaseInsensitive) < 0; });

    // clear and addItem change the current index, which would otherwise run OnDomainSelected on a
    // half-filled list.
    const QSignalBlocker blocker(m_domains);
    m_domains->clear();
    for (const DomainEntry& entry : entries)
        m_domains->addItem(entry.text, QVariant::fromValue(entry.id));
    // Added after the sort so that it is the last entry; OnDomainSelected recognises it by that
    // position alone.
    m_domains->addItem(QStringLiteral("Standard Security Keys"));
    m_domains->setCurrentIndex(m_domains->count() - 1);
}

void CSecurityKeysDlg::OnDomainSelected()
{
    const int selection = m_domains->currentIndex();
    // With two domains the list has three entries: 0 and 1 are domains, 2 is the standard set. An
    // index of -1, no selection, also counts as the standard set.
    m_domainSelected = selection >= 0 && selection != m_domains->count() - 1;
    m_domainId = m_domainSelected ? m_domains->itemData(selection).toUInt() : 0;
    const bool readable = LoadSlots();
    SetClean();
    // Must follow SetClean, which enables this button regardless of whether the keys could be
    // read.
    m_useInstallationKey->setEnabled(readable);
}

std::string CSecurityKeysDlg::SubKey() const
{
    return m_domainSelected ? security::CDomainList::FormatSubKey(security::kConsoleDomainKeysPattern, m_domainId)
                            : std::string(security::kConsoleKeys);
}

// Asks for the protection text only to see whether it can be made, and discards it. Returns the
// reason when the digest is unavailable and nullopt when it works; other exceptions pass through
// to the caller.
std::optional<QString> CSecurityKeysDlg::DigestRefusal(const std::string& subKey) const
{
    try {
        static_cast<void>(m_keys.GetKeyProtectionText(subKey));
        return std::nullopt;
    } catch (const net::DigestUnavailable& unavailable) {
        return QString::fromStdString(unavailable.what());
    }
}

// Returns false when the keys cannot be read. In both cases m_dirty is left set, so the caller
// must call SetClean afterwards or later edits would go unnoticed.
bool CSecurityKeysDlg::LoadSlots()
{
    // Filling the edits is not an edit of the user's.
    m_dirty = true;
    const std::string subKey = SubKey();
    if (const std::optional<QString> refusal = DigestRefusal(subKey)) {
        // Disabled edits take no typing, so OnKeyChanged cannot enable Apply for keys that were
        // not read.
        for (QLineEdit* edit : m_edits) {
            edit->clear();
            edit->setEnabled(false);
        }
        m_hint->setText(QStringLiteral("The security keys cannot be read."));
        m_messageBoxes.showError(
            QStringLiteral("Security Keys"), QStringLiteral("The security keys cannot be read: %1").arg(*refusal));
        return false;
    }
    for (unsigned slot = 0; slot < security::kKeySlots; ++slot) {
        std::string key;
        bool valid = false;
        const bool read = m_keys.GetKey(subKey, slot, key, valid);
        // valid counts only when the read succeeded: a failed read is "not defined", a key read
        // but not valid is "invalid".
        const int bitmap = !read ? IDB_KEY_NOT_DEFINED : valid ? IDB_KEY_VALID : IDB_KEY_INVALID;
        QLabel* state = m_states[slot];
        state->setProperty("stateBitmap", bitmap);
        const QStyle::StandardPixmap look = bitmap == IDB_KEY_VALID ? QStyle::SP_DialogApplyButton
            : bitmap == IDB_KEY_INVALID                             ? QStyle::SP_MessageBoxWarning
                                                                    : QStyle::SP_DialogCancelButton;
        state->setPixmap(style()->standardIcon(look).pixmap(16, 16));
        const QString stateText = bitmap == IDB_KEY_VALID ? QStringLiteral("Valid")
            : bitmap == IDB_KEY_INVALID                   ? QStringLiteral("Invalid")
                                                          : QStringLiteral("Not Defined");
        state->setToolTip(stateText);
        // The picture and its tooltip reach only the mouse: the key's field,
        // which the keyboard reaches, tells a screen reader the state too.
        state->setAccessibleName(stateText);
        QLineEdit* edit = m_edits[slot];
        edit->setAccessibleDescription(stateText);
        const QString text = QString::fromStdString(key);
        if (!m_domainSelected) {
            edit->setText(text);
            edit->setEnabled(true);
        } else {
            edit->setText(text.isEmpty() ? QString() : kMaskedKey);
            // An empty domain slot is disabled because a domain's keys can be cleared here but not
            // added.
            edit->setEnabled(!text.isEmpty());
        }
    }
    m_hint->setText(m_domainSelected ? QStringLiteral("Existing domain keys can only be cleared.")
                                     : QStringLiteral("Standard security keys can be changed, added or cleared."));
    return true;
}

void CSecurityKeysDlg::SetClean()
{
    m_dirty = false;
    m_apply->setEnabled(false);
    m_domains->setEnabled(true);
    m_useInstallationKey->setEnabled(true);
}

// Only the first edit after a clean state does anything. Locking the list and the installation
// button keeps a reload from replacing edits that are not yet applied.
void CSecurityKeysDlg::OnKeyChanged()
{
    if (m_dirty)
        return;
    m_dirty = true;
    m_apply->setEnabled(true);
    m_domains->setEnabled(false);
    m_useInstallationKey->setEnabled(false);
}

void CSecurityKeysDlg::OnApply()
{
    if (!m_dirty)
        return;
    const std::string subKey = SubKey();
    // Refused before any slot is touched, so that no change is half made.
    if (const std::optional<QString> refusal = DigestRefusal(subKey)) {
        m_messageBoxes.showError(QStringLiteral("Security Keys"),
            QStringLiteral("The security keys were not stored: %1\n\nYour changes are still shown.").arg(*refusal));
        return;
    }
    bool anyKey = false;
    bool failed = false;
    // A failure does not end the loop, and SetKey stands left of the ||, so later slots are still
    // written once failed is set.
    for (unsigned slot = 0; slot < security::kKeySlots; ++slot) {
        const QString text = m_edits[slot]->text();
        if (text.isEmpty())
            m_keys.DeleteKey(subKey, slot);
        else if (!m_domainSelected)
            failed = !m_keys.SetKey(subKey, slot, text.toStdString()) || failed;
        // A key that could not be deleted is still one of the domain's.
        std::string stored;
        bool valid = false;
        const bool present = m_keys.GetKey(subKey, slot, stored, valid);
        // Deletion is judged by reading the slot again: one the user emptied that still holds a
        // key counts as a failure.
        failed = failed || (text.isEmpty() && present);
        // If a domain has keys in slots 0 and 3 and both are cleared, anyKey stays false and the
        // domain is dropped. If slot 3 cannot be deleted, present makes anyKey true and the domain
        // stays listed.
        anyKey = anyKey || !text.isEmpty() || present;
    }
    // The domain's keys are gone: it is no longer one the console knows.
    if (m_domainSelected && !anyKey)
        security::CDomainList(m_keys.MachineRegistry())
            .Remove(m_keys.Identity().GetId(), security::kKnownDomains, m_domainId);
    // Reloading now would show the stored keys over the user's edits.
    if (failed) {
        // Returning without SetClean keeps m_dirty set, so Apply stays enabled and the list stays
        // locked. Slots already written in this pass are not rolled back.
        m_messageBoxes.showError(QStringLiteral("Security Keys"),
            QStringLiteral("The security keys could not all be stored.\n\n"
                           "Your changes are still shown: press Apply to try again."));
        return;
    }
    // Reading back shows the new state of each slot and masks or disables domain edits again;
    // SetClean then clears the m_dirty that LoadSlots set.
    LoadSlots();
    SetClean();
}

void CSecurityKeysDlg::OnUseInstallationKey()
{
    CInstallationKeyDlg dialog(this, m_client, m_keys, m_messageBoxes);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A new key can bring a new domain, so the list is read again. FillList selects the standard
    // entry, and OnDomainSelected then loads its slots. No edits are lost, because the button is
    // disabled while there are any.
    FillList();
    OnDomainSelected();
}

} // namespace tw::connections
