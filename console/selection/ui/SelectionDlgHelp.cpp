// The "Help" nodes of a selection pane: one HTML page of every definition
// of the kind in its source, shown in the main frame's help window.

#include "console/selection/ui/CSelectionDlg.h"

#include "console/alarms/AlarmDefinitionList.h"
#include "console/core/LogFunctions.h"
#include "console/core/ProgramFolders.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionStores.h"
#include "console/html/CHtmlWriter.h"
#include "console/html/HtmlCoverPage.h"
#include "console/mappings/Mapping.h"
#include "console/mappings/Mappings.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/ui/SelectionPaneHost.h"
#include "console/ui/BusyState.h"

#include <algorithm>

namespace tw::selection {

// Gathers the descriptions of one kind of definition in an HTML writer and hands the finished page
// to the pane's host. The source number decides whether they come from the pane's own stores or
// from a mapping's. Each kind adds its own body, and the head and the display of the page are
// common to them. A kind without a page returns early, so no empty page is shown.
qint64 CSelectionDlg::OnHelpCustom(qint64 source, qint64 kind)
{
    const ui::CBusyCursor busy;
    definitions::CMappings& mappings = m_services.mappings;
    // Source 0 becomes -1 and stands for the pane's own stores; source 2 becomes mapping 1.
    const int mapping = int(source) - 1;
    // A source past the last mapping, such as one removed since the tree was filled, yields no
    // page.
    if (mapping >= mappings.GetCount())
        return 0;
    definitions::CMapping* mapped = mapping >= 0 ? &mappings.GetAt(mapping) : nullptr;
    const definitions::DefinitionStores& stores = mapped != nullptr ? mapped->Stores() : m_services.stores;
    html::CHtmlWriter writer(m_services.host.PageContext());
    writer.LoadStyleSheet(
        m_services.folders.GetStyleSheetsFolder() + QLatin1StringView(html::CHtmlWriter::kHelpStyleSheet));
    QString title;
    switch (kind) {
    case kAlarmNode: {
        title = QStringLiteral("Alarms");
        const auto& alarms = stores.Get<alarms::CAlarmDefinitionList>(definitions::kAlarmDefinitions);
        QStringList titles;
        alarms.GetTitles(titles);
        // QString's own ordering compares character codes, so "Zone" sorts before "alarm".
        std::sort(titles.begin(), titles.end());
        QStringList markup;
        // as_const keeps the loop from detaching, and so copying, the shared list.
        for (const QString& alarmTitle : std::as_const(titles)) {
            QStringList lines;
            // A title that Find does not know is left out, and the page goes on with the next one.
            if (const alarms::CAlarmDefinition* alarm = alarms.Find(alarmTitle)) {
                alarm->BuildHtmlDescription(lines);
                markup.append(lines);
            }
        }
        writer.AddMarkup(markup, QString());
        break;
    }
    case kCustomDisplayNode: {
        const auto& displays = stores.Get<customdisplay::CCusDspList>(definitions::kCustomDisplayDefinitions);
        QStringList titles;
        displays.GetTitlesByFolder(titles);
        title = QStringLiteral("Custom Displays");
        // The page of a library takes the library's name as its title and is put together in
        // reading order: cover, user guide, displays, release notes. The order of the calls is the
        // order on the page.
        if (mapped != nullptr && mapped->IsLibraryMapping()) {
            title = mapped->GetLibraryName();
            const definitions::CDefinitionFiles files;
            const QStringList cover = mapped->ReadOwnerFile(files.GetFileName(definitions::kCoverPage));
            writer.AddHtmlBody(html::LibraryCoverLines(cover, m_services.folders.GetVariousFolder()));
            writer.AddHtmlBody(mapped->ReadOwnerFile(files.GetFileName(definitions::kUserGuide)));
            displays.WriteHtmlList(titles, writer);
            writer.AddHtmlBody(mapped->ReadOwnerFile(files.GetFileName(definitions::kReleaseNotesHtml)));
        } else {
            // Without a library there are no owner files to add, so the page is the list alone,
            // under the general title.
            displays.WriteHtmlList(titles, writer);
        }
        break;
    }
    case kReportNode:
        // The report definitions are not built: there is nothing to describe.
        LogNotPartOfBuild(QStringLiteral("Report descriptions"), PartNumber::Plural);
        return 0;
    default:
        return 0;
    }
    QStringList page;
    // Placed after the switch, so the head is written only for kinds that have added a body.
    writer.WriteHead(page, false, false, QString(), QString());
    m_services.host.ShowHtmlPage(title, page);
    return 0;
}

} // namespace tw::selection
