/*
 * Builds the dialog's controls with placeholder texts in the constructor and puts the real texts
 * in when the dialog is initialised, before the base class sizes it. The version texts are copied
 * from the context once, at construction, while the branding is read through its reference at
 * initialisation. Two buttons post a registered message to the frame, the licence button calls the
 * context's opener directly, and only OK closes the dialog from the button row.
 */
#include "console/shell/ui/CAboutDlg.h"

#include "console/core/VersionInfo.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/CResellerConfig.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/EscapeMnemonics.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::shell {

// Members are initialised in the order of their declaration, and m_context stands before the texts
// that are read through it. Moving those texts above m_context in the class would make them read a
// context that does not exist yet.
CAboutDlg::CAboutDlg(QWidget* frame, Context context)
    : CBaseDialog(IDD, frame, nullptr)
    , m_context(std::move(context))
    , m_frame(frame)
    , m_buildDate(QStringLiteral("Build date: %1").arg(m_context.version.GetBuildDateText()))
    , m_legalNotice(m_context.version.GetLegalCopyright())
    , m_warning(WarningText())
{
    setWindowTitle(QStringLiteral("About..."));
    DisableGeometrySave();
    DisableGeometryRestore();
    SetResizable(false);

    auto* picture = new QLabel(this);
    SetControlId(picture, IDC_PICTURE);
    picture->setAlignment(Qt::AlignCenter);
    // A label does not fill its own background by default; without this the white set in the
    // palette would not show. If the bitmap fails to load, the white area stays empty.
    picture->setAutoFillBackground(true);
    QPalette white = picture->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture->setPalette(white);
    const QPixmap image = ui::LoadMaskedBitmapResource(kPictureBitmap);
    if (!image.isNull())
        picture->setPixmap(image);
    m_flag = new QPushButton(QStringLiteral("Flag"), this);
    SetControlId(m_flag, IDC_FLAG);
    m_flag->setFlat(true);
    // The flag is a button only in form: it takes no focus and nothing is connected to its click.
    m_flag->setFocusPolicy(Qt::NoFocus);

    // Makes one text label. Plain text keeps characters such as "<" in a version text from being
    // read as markup. An id of 0 means that the label gets no control id, as for the spacer, so it
    // cannot be looked up later.
    auto text = [this](const QString& initial, int id) {
        auto* label = new QLabel(initial, this);
        label->setTextFormat(Qt::PlainText);
        if (id != 0)
            SetControlId(label, id);
        return label;
    };
    QLabel* product = text(QStringLiteral("Product..."), IDC_PRODUCT);
    product->setAlignment(Qt::AlignCenter);
    QLabel* buildDate = text(QStringLiteral("Compiled..."), IDC_BUILD_DATE);
    QLabel* legal = text(QString(), IDC_LEGAL);
    // The legal notice comes from the version information in unknown length, so it may wrap; the
    // warning has its line breaks written into it.
    legal->setWordWrap(true);
    QLabel* spacer = text(QString(), 0);
    QLabel* warning = text(QStringLiteral("Warning...\nWarning...\nWarning...\nWarning...\nWarning..."), IDC_WARNING);

    auto* licence = new QPushButton(QStringLiteral("&View licence agreement"), this);
    SetControlId(licence, IDC_VIEW_LICENCE);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    ok->setDefault(true);
    m_reseller = new QPushButton(QStringLiteral("&Quenra"), this);
    SetControlId(m_reseller, IDC_RESELLER);
    m_systemInfo = new QPushButton(QStringLiteral("System &Info..."), this);
    SetControlId(m_systemInfo, IDC_SYSTEM_INFO);

    auto* pictures = new QVBoxLayout;
    pictures->addWidget(picture, 1);
    pictures->addWidget(m_flag, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    for (QLabel* each : { product, buildDate, legal, spacer, warning })
        texts->addWidget(each);
    texts->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(licence);
    buttons->addStretch();
    buttons->addWidget(m_reseller);
    buttons->addWidget(m_systemInfo);
    buttons->addWidget(ok);
    auto* layout = new QGridLayout(this);
    layout->addLayout(pictures, 0, 0);
    layout->addLayout(texts, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    // The text column takes the spare width, while the pictures keep to the width they need.
    layout->setColumnStretch(1, 1);
    // Tab runs along the button row as it reads, OK last.
    setTabOrder(m_systemInfo, ok);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_systemInfo, &QPushButton::clicked, this, [this] { post(RegisteredMessage::SystemInfo); });
    connect(m_reseller, &QPushButton::clicked, this, [this] { post(RegisteredMessage::BrowseHomepage); });
    connect(licence, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without an opener the button does nothing. The
        // folder already ends in a slash, so the file name is simply appended.
        if (m_context.openDocumentation)
            m_context.openDocumentation(m_context.programFolder + QLatin1StringView(kLicenceFile));
    });
}

QString CAboutDlg::WarningText()
{
    return QStringLiteral("Warning: this program is protected by copyright law and\n"
                          "international treaties. Unauthorized reproduction or\n"
                          "distribution of this program, or any portion of it, may\n"
                          "result in severe civil and criminal penalties, and will be\n"
                          "prosecuted to the maximum extent possible under the law.");
}

void CAboutDlg::OnInitDialog()
{
    // With a bitmap the placeholder word goes and the icon takes the bitmap's own size, as a
    // button would otherwise scale it down to its default icon size. Without a bitmap the button
    // keeps its word.
    const QPixmap flag = ui::LoadMaskedBitmapResource(kFlagBitmap);
    if (!flag.isNull()) {
        m_flag->setText(QString());
        m_flag->setIcon(QIcon(flag));
        m_flag->setIconSize(flag.size());
    }
    // The texts, as the data exchange binds them.
    GetDlgItem(IDC_BUILD_DATE)->setProperty("text", m_buildDate);
    // The text is set as a property by name, so the control's class need not be known here; it
    // must only have a property called "text".
    GetDlgItem(IDC_LEGAL)->setProperty("text", m_legalNotice);
    GetDlgItem(IDC_PRODUCT)->setProperty("text", m_productLine);
    GetDlgItem(IDC_WARNING)->setProperty("text", m_warning);
    // A name with "&" shows as written and takes no mnemonic.
    m_reseller->setText(ui::EscapeMnemonics(m_context.branding.GetReseller()));
    // The base sizes the dialog for these texts.
    CBaseDialog::OnInitDialog();
    setWindowIcon(ui::LoadIconResource(ui::IDI_CONSOLE));
    m_flag->setVisible(m_context.branding.ShowBadge());
    m_systemInfo->setEnabled(m_context.systemInfoAvailable);
    SetDefaultPosition(0, true);
}

// The message is queued, not sent: the click handler returns first, and the modal dialog's own
// event loop can deliver it while the dialog is still open. The event queue takes ownership of the
// event, so it must be on the heap and is not deleted here. Without a frame nothing is posted.
void CAboutDlg::post(RegisteredMessage message)
{
    if (m_frame != nullptr)
        QCoreApplication::postEvent(m_frame, new RegisteredMessageEvent(MessageRegistry::type(message), 0, 0));
}

} // namespace tw::shell
