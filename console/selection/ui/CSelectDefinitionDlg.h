#pragma once
// CSelectDefinitionDlg (template 468, "Select Definition"): whose
// definitions of one kind a definitions manager opens: the own row
// ("    Own", owner index 0) and, for every mapping that carries the kind's
// bit, a "    Mapped User" or "    Mapped Library" row whose owner index is
// the mapping's place + 1 (so the owner index is not the row number). The
// kind bit 0 (schedules) lists the own row only. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <cstdint>

class QPushButton;
class QTableWidget;

namespace tw::definitions {
class CMappings;
}

namespace tw::selection {

// One library mapping as the dialog lists it.
struct MappedOwner {
    QString userName;
    QString libraryName;
    std::uint32_t kinds = 0;
};

class CSelectDefinitionDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 468;
    enum ControlId : int { IDC_LIST = 1072 };

    // An empty kind name gives the caption "Select definitions...".
    CSelectDefinitionDlg(QWidget* parent, std::uint32_t kindBit, const QString& kindName, const QString& userName,
        const QList<MappedOwner>& mappings, SettingsStore* geometryStore = nullptr);

    // The mappings in their order.
    static QList<MappedOwner> OwnersOf(const definitions::CMappings& mappings);

    // 0 for the own definitions, i + 1 for mapping i; meaningful after OK.
    int GetOwnerIndex() const { return m_ownerIndex; }
    QTableWidget* List() const { return m_list; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void AddRow(const QString& type, const QString& entry, int ownerIndex);
    void UpdateOk();

    std::uint32_t m_kindBit;
    QString m_userName;
    QList<MappedOwner> m_mappings;
    int m_ownerIndex = 0;
    QTableWidget* m_list;
    QPushButton* m_ok;
};

} // namespace tw::selection
