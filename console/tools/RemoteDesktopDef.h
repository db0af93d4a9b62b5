#pragma once
// CRemoteDesktopDef: one remote desktop definition: the computer the outside
// VNC viewer reaches (connect mode 0: the address is the host; 1: it names
// an agent definition), the viewer password, the preferred encoding (5
// Hextile, 4 CoRRE, 2 RRE, 0 Raw; other values are kept as read) and the
// viewer's options. The spare flag and number are kept, never shown.
//
// A plain value; copies are deep. The password is a secret: the store keeps
// it encrypted in its file.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::tools {

class CRemoteDesktopDef {
public:
    void Copy(const CRemoteDesktopDef& other) { *this = other; }
    void Reset() { *this = CRemoteDesktopDef(); }
    // Title "<New Remote Desktop>" and one more comment line "Created <now>
    // by <userName>" (local time, "yyyy-MM-dd HH:mm:ss").
    void InitNew(const QString& userName, const QDateTime& now);

    bool GetAllowCopyRect() const { return m_allowCopyRect; }
    void SetAllowCopyRect(bool on) { m_allowCopyRect = on; }
    bool GetDeiconifyOnBell() const { return m_deiconifyOnBell; }
    void SetDeiconifyOnBell(bool on) { m_deiconifyOnBell = on; }
    bool GetDisableClipboard() const { return m_disableClipboard; }
    void SetDisableClipboard(bool on) { m_disableClipboard = on; }
    bool GetFullScreen() const { return m_fullScreen; }
    void SetFullScreen(bool on) { m_fullScreen = on; }
    bool GetEmulateThreeButtons() const { return m_emulateThreeButtons; }
    void SetEmulateThreeButtons(bool on) { m_emulateThreeButtons = on; }
    bool GetSwapMouseButtons() const { return m_swapMouseButtons; }
    void SetSwapMouseButtons(bool on) { m_swapMouseButtons = on; }
    bool GetEightBitPixels() const { return m_eightBitPixels; }
    void SetEightBitPixels(bool on) { m_eightBitPixels = on; }
    bool GetScale() const { return m_scale; }
    void SetScale(bool on) { m_scale = on; }
    bool GetShared() const { return m_shared; }
    void SetShared(bool on) { m_shared = on; }
    bool GetSpareFlag() const { return m_spareFlag; }
    void SetSpareFlag(bool on) { m_spareFlag = on; }
    bool GetViewOnly() const { return m_viewOnly; }
    void SetViewOnly(bool on) { m_viewOnly = on; }

    const QString& GetFolder() const { return m_folder; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    const QString& GetAddress() const { return m_address; }
    void SetAddress(const QString& address) { m_address = address; }
    const QString& GetPassword() const { return m_password; }
    void SetPassword(const QString& password) { m_password = password; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    const QStringList& GetAccessList() const { return m_accessList; }
    void SetAccessList(const QStringList& entries) { m_accessList = entries; }
    void AddAccessEntry(const QString& entry) { m_accessList.append(entry); }
    const QStringList& GetDescription() const { return m_description; }
    void SetDescription(const QStringList& lines) { m_description = lines; }
    void AddDescriptionLine(const QString& line) { m_description.append(line); }

    std::uint32_t GetConnectMode() const { return m_connectMode; }
    void SetConnectMode(std::uint32_t mode) { m_connectMode = mode; }
    std::uint32_t GetSpareNumber() const { return m_spareNumber; }
    void SetSpareNumber(std::uint32_t number) { m_spareNumber = number; }
    std::uint32_t GetPreferredEncoding() const { return m_preferredEncoding; }
    void SetPreferredEncoding(std::uint32_t encoding) { m_preferredEncoding = encoding; }
    std::uint32_t GetScaleDenominator() const { return m_scaleDenominator; }
    void SetScaleDenominator(std::uint32_t value) { m_scaleDenominator = value; }
    std::uint32_t GetScaleNumerator() const { return m_scaleNumerator; }
    void SetScaleNumerator(std::uint32_t value) { m_scaleNumerator = value; }

    bool operator==(const CRemoteDesktopDef&) const = default;

private:
    bool m_allowCopyRect = true;
    bool m_deiconifyOnBell = false;
    bool m_disableClipboard = false;
    bool m_fullScreen = false;
    bool m_emulateThreeButtons = true;
    bool m_swapMouseButtons = false;
    bool m_eightBitPixels = false;
    bool m_scale = false;
    bool m_shared = false;
    bool m_spareFlag = false;
    bool m_viewOnly = false;
    QString m_folder;
    QString m_address;
    QString m_password;
    QString m_title;
    QStringList m_accessList;
    QStringList m_description;
    std::uint32_t m_connectMode = 0;
    std::uint32_t m_spareNumber = 0;
    std::uint32_t m_preferredEncoding = 5;
    std::uint32_t m_scaleDenominator = 1;
    std::uint32_t m_scaleNumerator = 1;
};

} // namespace tw::tools
