// The Help menu adjusted once after the start-up: the module documents of
// the modules folder in place of the module submenu's placeholder, the
// items runtime installation drops, and the product's name in the captions.

#include "console/shell/ui/CMainFrame.h"

#include "console/app/ConsoleServices.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>

namespace tw::shell {

namespace main_frame_help_menu {

// A caption without the shortcut text the menu shows after a tab.
QString captionOf(const QAction* action)
{
    const QString text = action->text();
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? text : text.left(tab);
}

// Removes the items of those captions from the menu and its submenus.
void removeByCaption(QMenu& menu, const QStringList& captions)
{
    for (QAction* action : menu.actions()) {
        if (captions.contains(captionOf(action)))
            menu.removeAction(action);
        else if (action->menu() != nullptr)
            removeByCaption(*action->menu(), captions);
    }
}

} // namespace main_frame_help_menu

QList<CMainFrame::ModuleDocument> CMainFrame::ModuleDocuments(const QStringList& fileNames)
{
    QList<ModuleDocument> documents;
    for (const QString& name : fileNames) {
        if (documents.size() == kModuleDocuments)
            break;
        const qsizetype dot = name.indexOf(u'.');
        if (dot < 0)
            continue;
        documents.append({ int(ID_FIRST_MODULE_DOCUMENT + documents.size()), name.left(dot), name });
    }
    return documents;
}

void CMainFrame::AdjustHelpMenu()
{
    if (m_helpMenuAdjusted)
        return;
    QMenu* help = FindMenuBarPopup(QStringLiteral("Help"));
    if (help == nullptr)
        return;
    m_helpMenuAdjusted = true;
    const QString modulesFolder = m_services.programFolders().GetModulesFolder();
    for (QAction* item : help->actions()) {
        QMenu* submenu = item->menu();
        if (submenu == nullptr || !item->text().contains(QStringLiteral("Module")))
            continue;
        const QStringList files
            = QDir(modulesFolder).entryList({ QStringLiteral("*.pdf") }, QDir::Files | QDir::Readable, QDir::Name);
        for (QAction* placeholder : submenu->actions())
            submenu->removeAction(placeholder);
        for (const ModuleDocument& document : ModuleDocuments(files)) {
            QAction* action = m_router.Bars().Action(document.command);
            action->setText(document.caption);
            submenu->addAction(action);
            if (!m_commands.HasHandler(document.command)) {
                const QString path = modulesFolder + document.file;
                m_commands.OnCommand(document.command, this, [this, path] { OpenDocumentationFile(path); });
            }
        }
    }
    const QStringList dropped = m_runtimeInstallation
        ? QStringList { QStringLiteral("&Release Notes"), QStringLiteral("KOR &Quick Start Guide"),
              QStringLiteral("KOR &Installation Guide"), QStringLiteral("KOR &User Guide"),
              QStringLiteral("Product &Home Page..."), QStringLiteral("&E-mail Support...") }
        : QStringList { QStringLiteral("&User Guide") };
    main_frame_help_menu::removeByCaption(*help, dropped);
    for (QAction* item : help->actions()) {
        if (item->text().contains(QStringLiteral("KOR")))
            item->setText(item->text().replace(QStringLiteral("KOR"), QStringLiteral("Tarnwell")));
    }
    menuBar()->update();
}

} // namespace tw::shell
