// What a double-click on a node of a selection pane does: a favourite
// opens, any other node is carried out as ActivateItem chooses, mostly by
// a message to the main frame; and the managers the "Edit" nodes open.

#include "console/selection/ui/CSelectionDlg.h"

#include "console/access/SessionAccount.h"
#include "console/core/HelpService.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/ProgramFolders.h"
#include "console/customdisplay/CusDspList.h"
#include "console/mappings/Mapping.h"
#include "console/mappings/Mappings.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/selection/Favourites.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/SelectionPaneHost.h"
#include "console/settings/CPrefs.h"
#include "console/settings/PrefsStorage.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTOutBarCtrl.h"

#include <QCoreApplication>

namespace tw::selection {

using shell::MessageRegistry;
using shell::RegisteredMessage;

// Turns a start message for a tree node into an action. OnStart checks the node and splits its
// data word, then passes a favourite to startFavourite and any other node to ActivateItem. The
// decision for the latter is made by the free function selection::ActivateItem, whose result run
// carries out step by step. Requests for the main frame go through postToFrame, refusals through
// CheckAllowed. setGettingStarted changes the state word and rebuilds the buttons from it.
void CSelectionDlg::OnStart(std::unique_ptr<TreeNodeRecord> record, qint64 category, qint64)
{
    CSelectOptionBarTreeCtrl* tree = Tree(int(category));
    // A record is dropped when its category has no tree here, its node is no longer valid or the
    // node belongs to another model, since an index may only be used with the model that made it.
    if (tree == nullptr || !record->node.isValid() || record->node.model() != &tree->Model())
        return;
    const QModelIndex node = record->node;
    // The data word holds the kind in its upper 16 bits and the index in its lower 16: 0x00030007
    // is kind 3, index 7. In the favourites pane the lower half is the favourite's number.
    const auto data = std::uint32_t(tree->Model().ItemData(node));
    if (m_favouritesMode)
        startFavourite(LowWord(data));
    else
        ActivateItem(tree->SourceOf(node), HighWord(data), LowWord(data));
}

void CSelectionDlg::startFavourite(int number)
{
    FavouriteNode* favourite = m_services.favourites.FindFavourite(number);
    // The tree may still show a favourite that is no longer in the collection; starting it then
    // does nothing.
    if (favourite == nullptr)
        return;
    // The favourite's definition needs the right its kind needs in the main pane.
    if (const std::optional<shell::Privilege> right = FavouriteRight(favourite->GetType());
        right && !CheckAllowed(m_services.session.HasPrivilege(*right)))
        return;
    // Reached when the right is held, and also when the favourite's type names no right at all.
    favourite->Open();
}

void CSelectionDlg::ActivateItem(std::uint16_t source, std::uint16_t kind, std::uint16_t index)
{
    // The qualifier is needed: inside the class the plain name would find this member instead of
    // the free function.
    run(selection::ActivateItem(m_services.session, m_services.prefs.GetPreviewSession(), source, kind, index));
}

bool CSelectionDlg::CheckAllowed(bool allowed)
{
    if (!allowed)
        m_services.boxes.showError(QStringLiteral("Not Allowed"), NotAllowedText());
    // The flag is handed back so that callers can test and report in one expression; run passes
    // false just to show the message.
    return allowed;
}

void CSelectionDlg::postToFrame(RegisteredMessage message, qint64 wParam, qint64 lParam)
{
    m_services.receivers.post(m_services.host.FrameReceiver(), MessageRegistry::type(message), wParam, lParam);
}

void CSelectionDlg::run(const Activation& activation)
{
    using Step = Activation::Step;
    SelectionPaneHost& host = m_services.host;
    switch (activation.step) {
    case Step::Nothing:
        return;
    case Step::Refuse:
        CheckAllowed(false);
        return;
    case Step::PostToFrame:
        postToFrame(activation.message, activation.wParam, activation.lParam);
        return;
    case Step::PostToPane:
        // The event must come from the heap because postEvent takes ownership of it. It is handled
        // later from the event loop, after run has returned.
        QCoreApplication::postEvent(this,
            new shell::RegisteredMessageEvent(
                MessageRegistry::type(activation.message), activation.wParam, activation.lParam));
        return;
    case Step::PreviewThenPost:
        // The upper part of lParam is the source and the lower 16 bits the index: 0x00020005 gives
        // 2 and 5. When PreviewSession answers false, nothing is posted.
        if (host.PreviewSession(int(activation.lParam >> 16), int(activation.lParam & 0xFFFF)))
            postToFrame(activation.message, activation.wParam, activation.lParam);
        return;
    case Step::OpenFileExplorer:
        host.OpenFileExplorer();
        return;
    case Step::OpenFileSecurityExplorer:
        host.OpenFileSecurityExplorer();
        return;
    case Step::OpenRegistryExplorer:
        host.OpenRegistryExplorer();
        return;
    case Step::OpenGuide:
        // Folder and text are joined as they stand, so one of the two has to supply the separator.
        // The same holds for the document below.
        m_services.help.Open({ m_services.folders.GetProgramFolder() + activation.text, HelpCommand::Contents, 0 });
        return;
    case Step::OpenDocument:
        host.OpenDocumentationFile(m_services.folders.GetModulesFolder() + activation.text);
        return;
    case Step::OpenDisplayByTitle:
        OpenDisplayByTitle(activation.text);
        return;
    case Step::HideGettingStarted:
        setGettingStarted(false);
        return;
    case Step::ShowGettingStarted:
        setGettingStarted(true);
        return;
    case Step::ShowCurrentAlarms:
        host.ShowCurrentAlarms();
        return;
    }
}

void CSelectionDlg::setGettingStarted(bool shown)
{
    settings::CPrefs& prefs = m_services.prefs;
    const std::uint32_t state = prefs.GetSelectionState();
    if (!shown) {
        // Clears bit 16 (0x10000) alone; the other bits of the state word keep their values.
        prefs.SetSelectionState(state & ~std::uint32_t(kGettingStartedBit));
        m_services.prefsStorage.Save();
        // The buttons are chosen from the state word, so the rebuild has to come after the change.
        BuildCategories();
        return;
    }
    // When the bit is already set the buttons are right as they are, and only the selection below
    // is needed.
    if ((state & kGettingStartedBit) == 0) {
        prefs.SetSelectionState(state | kGettingStartedBit);
        BuildCategories();
    }
    // Comes after the rebuild, because BuildCategories ends by selecting the kept folder, and this
    // has to win over it.
    m_outBar->SetSelFolder(0);
}

void CSelectionDlg::OpenDisplayByTitle(const QString& title)
{
    definitions::CMappings& mappings = m_services.mappings;
    // The first mapping holding the title wins, so a display of the same title in a later mapping
    // is not reached this way.
    for (int mapping = 0; mapping < mappings.GetCount(); ++mapping) {
        const customdisplay::CCusDspList& displays = mappings.GetAt(mapping).GetCustomDisplays();
        const int index = displays.IndexOf(title);
        if (index >= 0) {
            // Mappings are numbered from 1 in the message, as in OnHelpCustom, where source 0
            // means the pane's own stores. Display 5 of mapping 1 is sent as (2 << 16) | 5, which
            // is 0x00020005.
            postToFrame(RegisteredMessage::CreateCustom, 0, (qint64(mapping + 1) << 16) | index);
            return;
        }
    }
    m_services.boxes.showError(QStringLiteral("Display Not Found"),
        QStringLiteral("The display '%1' is not currently loaded.\n").arg(title) + QStringLiteral("\n")
            + QStringLiteral("Select the menu entry 'Tools' > 'Library Mappings' to load this display.\n"));
}

qint64 CSelectionDlg::OnManager(qint64 source, qint64 kind)
{
    // Only the kinds listed have a manager; a message with any other kind is answered with 0 and
    // has no effect.
    switch (kind) {
    case kSessionNode:
    case kSavedDisplayNode:
    case kCustomDisplayNode:
    case kFilterNode:
    case kReportNode:
    case kTaskNode:
    case kAlarmNode:
    case kTelnetClientNode:
    case kRemoteDesktopNode:
    case kDosCommandNode: {
        // The braces of the case bound the cursor's life: it stays busy for the whole RunManager
        // call and is restored at the break.
        const ui::CBusyCursor busy;
        m_services.host.RunManager(int(kind), int(source));
        break;
    }
    default:
        break;
    }
    return 0;
}

} // namespace tw::selection
