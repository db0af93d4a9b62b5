/*
 * Carries out what a mappings reload asks of the user interface: it places and shows the progress
 * window, switches the busy state and passes favourites and tree refreshes on to callbacks. The
 * reload opens the window first and hands it back for the favourites; the caller owns it.
 */
#include "console/mappings/ui/LoadWindowMappingsHost.h"

#include "console/definitions/ui/LoadingDefinitionsDlg.h"
#include "console/ui/BusyState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <malloc.h>

namespace tw::definitions {
namespace {

// Where the design first constructs the window, before it is placed.
constexpr int kStartX = 150;
constexpr int kStartY = 150;

} // namespace

LoadWindowMappingsHost::LoadWindowMappingsHost(
    QWidget* mainWindow, std::function<void()> refreshSelectionTree, Favourites favourites)
    : m_mainWindow(mainWindow)
    , m_refreshSelectionTree(std::move(refreshSelectionTree))
    , m_favourites(std::move(favourites))
{
}

std::unique_ptr<DefinitionLoadWindow> LoadWindowMappingsHost::OpenLoadWindow()
{
    auto window = std::make_unique<CLoadingDefinitionsDlg>(m_mainWindow.data(), kStartX, kStartY);
    window->show();
    // The main window is held by a QPointer, which turns null if that window is destroyed; the
    // primary screen then takes its place.
    const QRect over = m_mainWindow
        ? m_mainWindow->frameGeometry()
        : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
    // Measured after show(), since the frame's size is not known before.
    const QRect frame = window->frameGeometry();
    const int left = over.center().x() - frame.width() / 2;
    const int centredTop = over.center().y() - frame.height() / 2;
    window->move(left, centredTop / 3);
    window->showNormal();
    window->raise();
    window->activateWindow();
    return window;
}

void LoadWindowMappingsHost::SetBusy(bool busy)
{
    // Calls must come in pairs, because each one moves a counter.
    if (busy)
        ui::CBusyState::Increment();
    else
        ui::CBusyState::Decrement();
}

bool LoadWindowMappingsHost::FavouritesNeedLoading() const
{
    // Calling an empty std::function throws, hence the test first.
    return m_favourites.needsLoading && m_favourites.needsLoading();
}

void LoadWindowMappingsHost::LoadFavourites(DefinitionLoadWindow* window)
{
    if (m_favourites.load)
        m_favourites.load(window);
}

void LoadWindowMappingsHost::TrimWorkingSet()
{
    malloc_trim(0);
}

void LoadWindowMappingsHost::RefreshSelectionTree()
{
    if (m_refreshSelectionTree)
        m_refreshSelectionTree();
}

} // namespace tw::definitions
