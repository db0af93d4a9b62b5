#pragma once
// CAboutDlg: the "About..." dialog (template 100) of command 57664, modal
// over the main frame. It shows the build date and the legal notice of the
// console's version information, a fixed warning, the product picture on
// white and the flag picture (hidden when the branding turns the flag off),
// and three buttons:
//   1117 (the reseller's name)  posts "RegisteredMessage::BrowseHomepage" to
//                               the frame, which opens the branding's address
//   1118 "System &Info..."      posts "RegisteredMessage::SystemInfo" to the
//                               frame; enabled only when the frame has found
//                               a system-information tool
//   1716 "&View licence agreement"  hands "Tarnwell EULA.pdf" of the program
//                               folder to the documentation opener, which
//                               reports a missing file itself
// Everything in the context must outlive the dialog. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QImage>

#include <functional>

class QLabel;
class QPushButton;

namespace tw {
class CVersionInfo;
}
namespace tw::settings {
class CResellerConfig;
}

namespace tw::shell {

class CAboutDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 100;
    enum ControlId : int {
        IDC_FLAG = 1029,
        IDC_PRODUCT = 1113,
        IDC_BUILD_DATE = 1114,
        IDC_WARNING = 1115,
        IDC_LEGAL = 1116,
        IDC_RESELLER = 1117,
        IDC_SYSTEM_INFO = 1118,
        IDC_VIEW_LICENCE = 1716,
        IDC_PICTURE = 1910,
    };
    static constexpr int kFlagBitmap = 274;
    static constexpr int kPictureBitmap = 638;
    static constexpr const char* kLicenceFile = "Tarnwell EULA.pdf";

    struct Context {
        const CVersionInfo& version;
        const settings::CResellerConfig& branding;
        // The program folder, ending in '/'.
        QString programFolder;
        // The frame has found a system-information tool.
        bool systemInfoAvailable = false;
        // Opens a documentation file, or says that it is missing.
        std::function<void(const QString& path)> openDocumentation;
    };

    // `frame` owns the dialog and receives its messages.
    CAboutDlg(QWidget* frame, Context context);

    int DoModal() { return exec(); }

    // The fixed warning, five lines.
    static QString WarningText();

protected:
    void OnInitDialog() override;

private:
    void post(RegisteredMessage message);

    Context m_context;
    QWidget* m_frame;
    QString m_buildDate;
    QString m_legalNotice;
    QString m_productLine;
    QString m_warning;
    QPushButton* m_flag = nullptr;
    QPushButton* m_systemInfo = nullptr;
    QPushButton* m_reseller = nullptr;
};

} // namespace tw::shell
