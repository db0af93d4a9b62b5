#include "console/guiservices/SendSupportRequest.h"

#include "console/core/MailTextFile.h"
#include "console/core/VersionInfo.h"
#include "console/settings/CResellerConfig.h"
#include "console/ui/BusyState.h"
#include "console/ui/core/CModuleList.h"

namespace tw {

bool SendSupportRequest(mail::MailClient& mail, MessageBoxPresenter& boxes, const settings::CResellerConfig& branding)
{
    const ui::CBusyCursor busy;
    const ui::CModuleList modules;
    QStringList lines { QString(), QStringLiteral("Host Computer"), QStringLiteral("============="), QString() };
    lines << modules.Host();
    lines << QString() << QStringLiteral("Executable / DLL's.") << QStringLiteral("===================") << QString();
    for (const QString& module : modules.Modules()) {
        lines << QStringLiteral("  ") + module;
        // Named: the fields are the version object's, which a temporary in
        // the loop's head would take with it before the first turn.
        CVersionInfo version(module);
        for (const QString& field : version.GetAllFields())
            lines << QStringLiteral("    ") + field;
        lines << QString();
    }
    return MailTextFile(mail, boxes, branding.GetEmail(), QStringLiteral("Support Request"),
        QStringLiteral("My Configuration.txt"), lines);
}

} // namespace tw
