/*
 * Keeps the main menu as a fixed table and turns it into a live menu bar. The table lists the
 * popups, each with flat rows of a command number, a text and a submenu path, so nesting exists
 * only in those paths. The builder goes through the rows once, makes each submenu when its path
 * first turns up, and adds the command map's action for the row's number. The rows hold no
 * handlers: what a command does is connected to the map elsewhere. Rows appear on screen in table
 * order, so moving an entry means moving its row.
 */
#include "console/shell/ui/MainMenu.h"

#include "console/ui/CommandMap.h"

#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace tw::shell {

// The table is built on the first call and kept until the program ends, so the reference stays
// valid and later calls cost nothing. It is const: a text that must change at run time is changed
// on the command's action, not here.
const QList<MainMenuPopup>& MainMenuResource()
{
    // A row with command 0 is a separator, and its submenu path still counts: it says which menu
    // the line is drawn in. A single & marks the access key and && shows a real ampersand, so
    // "Alarms && Filters" reads as Alarms & Filters. Rows of one submenu must spell its path
    // alike, down to the &, because the builder compares the raw text. A number may stand in more
    // than one popup, as 34295 does under "Displa&y" and "&Window".
    static const QList<MainMenuPopup> menu = {
        { QStringLiteral("&File"),
            {
                { 32869, QStringLiteral("&Save Session"), QString() },
                { 0, QString(), QString() },
                { 57607, QStringLiteral("&Print..."), QString() },
                { 57609, QStringLiteral("Print Pre&view"), QString() },
                { 57606, QStringLiteral("Print Se&tup..."), QString() },
                { 0, QString(), QString() },
                { 33823, QStringLiteral("&Export Module"), QStringLiteral("&Import and Export") },
                { 0, QString(), QStringLiteral("&Import and Export") },
                { 33824, QStringLiteral("&Import Module"), QStringLiteral("&Import and Export") },
                { 0, QString(), QStringLiteral("&Import and Export") },
                { 34067, QStringLiteral("Installation Logfile"), QStringLiteral("&Import and Export") },
                { 0, QString(), QString() },
                { 32793, QStringLiteral("&New User"), QStringLiteral("Restart") },
                { 33961, QStringLiteral("&Same User"), QStringLiteral("Restart") },
                { 57665, QStringLiteral("E&xit"), QString() },
            } },
        { QStringLiteral("&View"),
            {
                { 59392, QStringLiteral("&Toolbar"), QString() },
                { 0, QString(), QString() },
                { 33662, QStringLiteral("&Alarm Bar"), QString() },
                { 32830, QStringLiteral("&Status Bar"), QString() },
                { 0, QString(), QString() },
                { 32785, QStringLiteral("Sele&ct All"), QString() },
                { 32786, QStringLiteral("&Deselect All"), QString() },
                { 0, QString(), QString() },
                { 34327, QStringLiteral("Default"), QStringLiteral("La&yout") },
                { 34328, QStringLiteral("Fa&vourites Window"), QString() },
                { 32918, QStringLiteral("Selection &Window"), QString() },
                { 32888, QStringLiteral("&Full Screen"), QString() },
            } },
        { QStringLiteral("Displa&y"),
            {
                { 32840, QStringLiteral("Save Display"), QString() },
                { 33792, QStringLiteral("&Display as HTML"), QString() },
                { 33629, QStringLiteral("Export List"), QString() },
                { 33871, QStringLiteral("Fi&nd"), QString() },
                { 0, QString(), QString() },
                { 32819, QStringLiteral("&Start"), QString() },
                { 32820, QStringLiteral("&Pause"), QString() },
                { 32818, QStringLiteral("S&top"), QString() },
                { 0, QString(), QString() },
                { 32826, QStringLiteral("&Alarm"), QStringLiteral("Alarms && Filters") },
                { 32827, QStringLiteral("Alarm off"), QStringLiteral("Alarms && Filters") },
                { 34308, QStringLiteral("Alarm &Wizard"), QStringLiteral("Alarms && Filters") },
                { 0, QString(), QStringLiteral("Alarms && Filters") },
                { 32831, QStringLiteral("&Filter"), QStringLiteral("Alarms && Filters") },
                { 33501, QStringLiteral("Filter off"), QStringLiteral("Alarms && Filters") },
                { 34309, QStringLiteral("Filter Wi&zard"), QStringLiteral("Alarms && Filters") },
                { 32915, QStringLiteral("Ad&just Column Widths"), QStringLiteral("Column Widths") },
                { 32833, QStringLiteral("R&esize Column Widths"), QStringLiteral("Column Widths") },
                { 34293, QStringLiteral("Add Snapshot"), QStringLiteral("Record && Playback") },
                { 0, QString(), QStringLiteral("Record && Playback") },
                { 34295, QStringLiteral("Playback"), QStringLiteral("Record && Playback") },
                { 34300, QStringLiteral("&Record"), QStringLiteral("Record && Playback") },
                { 34277, QStringLiteral("Fit to Contents"), QStringLiteral("Row Headers") },
                { 33987, QStringLiteral("Reset Heights"), QStringLiteral("Row Headers") },
                { 33986, QStringLiteral("Show Row Headers"), QStringLiteral("Row Headers") },
                { 32883, QStringLiteral("&In"), QStringLiteral("&Zoom") },
                { 32884, QStringLiteral("&Out"), QStringLiteral("&Zoom") },
                { 32885, QStringLiteral("Normal (100%)"), QStringLiteral("&Zoom") },
                { 0, QString(), QString() },
                { 32824, QStringLiteral("&Agents"), QString() },
                { 33828, QStringLiteral("&Connections"), QString() },
                { 32834, QStringLiteral("Column &Layout"), QString() },
                { 32835, QStringLiteral("&Refresh Now"), QString() },
                { 32825, QStringLiteral("Interval"), QString() },
                { 33971, QStringLiteral("Securit&y"), QString() },
                { 0, QString(), QString() },
                { 33990, QStringLiteral("C&hart"), QString() },
            } },
        { QStringLiteral("&Chart"),
            {
                { 34051, QStringLiteral("&Open"), QString() },
                { 34042, QStringLiteral("&Save"), QString() },
                { 34047, QStringLiteral("Sa&ve image..."), QString() },
                { 0, QString(), QString() },
                { 34039, QStringLiteral("&Print"), QString() },
                { 34040, QStringLiteral("Print Previe&w"), QString() },
                { 0, QString(), QString() },
                { 34045, QStringLiteral("&Copy to Clipboard"), QString() },
                { 0, QString(), QString() },
                { 34062, QStringLiteral("&Data Averaging"), QString() },
                { 34281, QStringLiteral("E&xport"), QString() },
                { 34267, QStringLiteral("&Fit Line to Data"), QString() },
                { 34057, QStringLiteral("&Zoom"), QString() },
                { 34058, QStringLiteral("&Info"), QString() },
                { 34049, QStringLiteral("&Erase"), QString() },
                { 0, QString(), QString() },
                { 34060, QStringLiteral("&Auto-Archive"), QString() },
                { 34265, QStringLiteral("Enable"), QStringLiteral("T&rending") },
                { 34264, QStringLiteral("Display"), QStringLiteral("T&rending") },
                { 0, QString(), QStringLiteral("T&rending") },
                { 34263, QStringLiteral("Add Sample Data"), QStringLiteral("T&rending") },
                { 34266, QStringLiteral("Current Definitions"), QStringLiteral("T&rending") },
                { 0, QString(), QStringLiteral("T&rending") },
                { 34315, QStringLiteral("Disable All"), QStringLiteral("T&rending") },
                { 0, QString(), QString() },
                { 34041, QStringLiteral("Proper&ties"), QString() },
                { 34043, QStringLiteral("&Help"), QString() },
            } },
        { QStringLiteral("&Layout"),
            {
                { 33000, QStringLiteral("Dummy"), QString() },
            } },
        { QStringLiteral("&Options"),
            {
                { 33000, QStringLiteral("Dummy"), QString() },
            } },
        { QStringLiteral("&Managers"),
            {
                { 32862, QStringLiteral("&Accounts"), QStringLiteral("KOR &Users") },
                { 33885, QStringLiteral("&Profiles"), QStringLiteral("KOR &Users") },
                { 34127, QStringLiteral("Master P&rofile"), QStringLiteral("KOR &Users") },
                { 33886, QStringLiteral("&Tokens"), QStringLiteral("KOR &Users") },
                { 0, QString(), QStringLiteral("KOR &Users") },
                { 33877, QStringLiteral("&Mappings"), QStringLiteral("KOR &Users") },
                { 33875, QStringLiteral("Agent&s"), QStringLiteral("KOR &Users") },
                { 33876, QStringLiteral("Settin&gs"), QStringLiteral("KOR &Users") },
                { 0, QString(), QStringLiteral("KOR &Users") },
                { 34318, QStringLiteral("&Normal Privileges"), QStringLiteral("KOR &Users > Become User") },
                { 33878, QStringLiteral("&Full Privileges"), QStringLiteral("KOR &Users > Become User") },
                { 32771, QStringLiteral("&Agents..."), QString() },
                { 34334, QStringLiteral("&Proxy Servers..."), QString() },
                { 34339, QStringLiteral("S&eals..."), QString() },
                { 0, QString(), QString() },
                { 32938, QStringLiteral("A&larms"), QString() },
                { 32890, QStringLiteral("&Custom"), QStringLiteral("&Displays") },
                { 32937, QStringLiteral("&Saved"), QStringLiteral("&Displays") },
                { 0, QString(), QStringLiteral("&Displays") },
                { 33972, QStringLiteral("Custom S&ecurity"), QStringLiteral("&Displays") },
                { 32864, QStringLiteral("&Filters"), QString() },
                { 33518, QStringLiteral("&Reports"), QString() },
                { 32936, QStringLiteral("&Sessions"), QString() },
                { 32954, QStringLiteral("&Tasks"), QString() },
                { 33988, QStringLiteral("&DOS Commands"), QStringLiteral("&Virtual Desktop") },
                { 33968, QStringLiteral("&Remote Desktops"), QStringLiteral("&Virtual Desktop") },
                { 33790, QStringLiteral("&Telnet Clients"), QStringLiteral("&Virtual Desktop") },
                { 0, QString(), QString() },
                { 33897, QStringLiteral("E&xplorer Menus"), QString() },
                { 33592, QStringLiteral("I&nclude Files"), QString() },
                { 33707, QStringLiteral("&Integration Classes"), QString() },
                { 34068, QStringLiteral("Te&mplates"), QString() },
            } },
        { QStringLiteral("&Tools"),
            {
                { 33613, QStringLiteral("Library &Mappings..."), QString() },
                { 33546, QStringLiteral("Reload Ma&pped Definitions"), QString() },
                { 0, QString(), QString() },
                { 32941, QStringLiteral("&Add Test NT Event"), QStringLiteral("Diagnostics") },
                { 33916, QStringLiteral("&Machines"), QStringLiteral("Diagnostics") },
                { 33914, QStringLiteral("&Ping"), QStringLiteral("Diagnostics") },
                { 33917, QStringLiteral("Agent &Connections"), QStringLiteral("Diagnostics") },
                { 0, QString(), QStringLiteral("Diagnostics") },
                { 34258, QStringLiteral("Stress Test Session"), QStringLiteral("Diagnostics") },
                { 33636, QStringLiteral("&Browser"), QStringLiteral("&ODBC") },
                { 32795, QStringLiteral("&Current Database Status"), QStringLiteral("&ODBC") },
                { 32942, QStringLiteral("&Data Source Administrator"), QStringLiteral("&ODBC") },
                { 33724, QStringLiteral("&Add Client Info to Logfile"), QStringLiteral("S&ystem") },
                { 34259, QStringLiteral("&FTP Upload"), QStringLiteral("S&ystem") },
                { 34010, QStringLiteral("&Install ActiveX Controls"), QStringLiteral("S&ystem") },
                { 34069, QStringLiteral("Internal &Memory Buffers"), QStringLiteral("S&ystem") },
                { 34072, QStringLiteral("&Performance"), QStringLiteral("S&ystem") },
                { 0, QString(), QStringLiteral("S&ystem") },
                { 32855, QStringLiteral("&Windows NT Diagnostics..."), QStringLiteral("S&ystem") },
                { 33784, QStringLiteral("&Display"), QStringLiteral("&Web Publishing") },
                { 33785, QStringLiteral("&Refresh"), QStringLiteral("&Web Publishing") },
                { 0, QString(), QString() },
                { 32788, QStringLiteral("Alarms Banner"), QString() },
                { 33775, QStringLiteral("&Change Password"), QString() },
                { 32940, QStringLiteral("Loc&k Program"), QString() },
                { 33556, QStringLiteral("&Security Key Manager"), QString() },
                { 34077, QStringLiteral("&Unattended Operation"), QString() },
                { 34340, QStringLiteral("Service Displays and Scheduled Reports"), QString() },
                { 34330, QStringLiteral("Monitor Unattended Sessions"), QString() },
                { 34331, QStringLiteral("&Disconnect Displays"), QString() },
                { 0, QString(), QString() },
                { 33981, QStringLiteral("Add Desktop Icon"), QString() },
                { 34326, QStringLiteral("Cus&tomize..."), QString() },
                { 32778, QStringLiteral("Setti&ngs..."), QString() },
            } },
        { QStringLiteral("Favorites"),
            {
                { 34328, QStringLiteral("&Display"), QString() },
                { 34320, QStringLiteral("&Manage"), QString() },
            } },
        { QStringLiteral("&Window"),
            {
                { 57650, QStringLiteral("&Cascade"), QString() },
                { 57651, QStringLiteral("&Tile"), QString() },
                { 33720, QStringLiteral("&Full Size"), QString() },
                { 33541, QStringLiteral("Clo&se All Windows"), QString() },
                { 57649, QStringLiteral("&Arrange Icons"), QString() },
                { 32794, QStringLiteral("&Optimize Layout"), QString() },
                { 121, QStringLiteral("&Window List"), QString() },
                { 0, QString(), QString() },
                { 33657, QStringLiteral("Alarms"), QString() },
                { 32876, QStringLiteral("&Display Cycler"), QString() },
                { 32787, QStringLiteral("Lo&gfile"), QString() },
                { 34295, QStringLiteral("Playback"), QString() },
                { 0, QString(), QString() },
                { 35000, QStringLiteral("Window list"), QString() },
            } },
        { QStringLiteral("&Help"),
            {
                { 34346, QStringLiteral("&User Guide"), QString() },
                { 33810, QStringLiteral("&Current Display"), QString() },
                { 34332, QStringLiteral("&Welcome to KOR"), QString() },
                { 32856, QStringLiteral("&Release Notes"), QString() },
                { 0, QString(), QString() },
                { 34311, QStringLiteral("&Contents"), QStringLiteral("KOR &Quick Start Guide") },
                { 34312, QStringLiteral("&Search..."), QStringLiteral("KOR &Quick Start Guide") },
                { 34313, QStringLiteral("&Index..."), QStringLiteral("KOR &Quick Start Guide") },
                { 0, QString(), QStringLiteral("KOR &Quick Start Guide") },
                { 34314, QStringLiteral("&Print (PDF)"), QStringLiteral("KOR &Quick Start Guide") },
                { 34054, QStringLiteral("&Contents"), QStringLiteral("KOR &Installation Guide") },
                { 34055, QStringLiteral("&Search..."), QStringLiteral("KOR &Installation Guide") },
                { 34056, QStringLiteral("&Index..."), QStringLiteral("KOR &Installation Guide") },
                { 0, QString(), QStringLiteral("KOR &Installation Guide") },
                { 33653, QStringLiteral("&Print (PDF)"), QStringLiteral("KOR &Installation Guide") },
                { 33733, QStringLiteral("&Contents"), QStringLiteral("KOR &User Guide") },
                { 33734, QStringLiteral("&Search..."), QStringLiteral("KOR &User Guide") },
                { 33732, QStringLiteral("&Index..."), QStringLiteral("KOR &User Guide") },
                { 0, QString(), QStringLiteral("KOR &User Guide") },
                { 32860, QStringLiteral("&Print (PDF)"), QStringLiteral("KOR &User Guide") },
                { 34075, QStringLiteral("XYZ"), QStringLiteral("KOR &Module Components") },
                { 0, QString(), QString() },
                { 32857, QStringLiteral("Product &Home Page..."), QString() },
                { 32859, QStringLiteral("&E-mail Support..."), QString() },
                { 0, QString(), QString() },
                { 57664, QStringLiteral("&About..."), QString() },
            } },
    };
    return menu;
}

// Builds the whole bar in one pass over the table. For each row it first finds or makes the menu
// that the path leads to, then adds a separator or the command's action there. The submenus of a
// popup are remembered by path, so rows that share one end up in the same menu. The command map
// has to outlive the bar's use, since the actions come from it.
QMenuBar* BuildMainMenuBar(ui::CommandMap& commands, QWidget* parent)
{
    // A parent takes ownership of the bar; with a null parent it belongs to the caller. The menus
    // made below are owned by the bar or by the menu above them, so deleting the bar deletes them
    // too.
    auto* bar = new QMenuBar(parent);
    // The object name is for finding the widget in code and is not shown. The window title is the
    // text for the user.
    bar->setObjectName(QStringLiteral("Menu Bar"));
    bar->setWindowTitle(QStringLiteral("Menu Bar"));
    for (const MainMenuPopup& popup : MainMenuResource()) {
        // The popup is added before its rows are looked at, so it would appear even with none. The
        // & in the title gives the Alt key, Alt+F for "&File"; "Favorites" has no such mark and so
        // no key of its own.
        QMenu* menu = bar->addMenu(popup.title);
        // Each submenu by its path from the popup.
        QHash<QString, QMenu*> submenus;
        // The text that parts the levels of a path, as in "KOR &Users > Become User". It is needed
        // as a QString both for splitting the path and for putting it together again as a key.
        const QString levels = QString::fromLatin1(kSubmenuLevels);
        for (const MainMenuItem& item : popup.items) {
            // Every row starts again from the popup. That is how "E&xit", which has no path, lands
            // in "&File" itself although the rows just before it went into "Restart".
            QMenu* target = menu;
            QString path;
            // An empty path must give no levels at all, so that the row stays in the popup.
            // Without SkipEmptyParts the split would return one empty part, and each such row
            // would go to a submenu with no title.
            for (const QString& level : item.submenu.split(levels, Qt::SkipEmptyParts)) {
                // The key is the path so far, not just the level's own name, so two submenus of
                // the same name under different parents stay apart. For "KOR &Users > Become User"
                // the first turn makes the key for "KOR &Users", and the second the key for both
                // levels. Each key begins with the separator, which does no harm as all are made
                // the same way.
                path += levels + level;
                // value returns null for an unknown path and adds nothing to the hash.
                QMenu* submenu = submenus.value(path);
                if (submenu == nullptr) {
                    // A submenu takes its place where its first row stands. "Restart" therefore
                    // comes after the separator that follows "&Import and Export", and "Become
                    // User" comes last in "KOR &Users", whose other rows all precede it.
                    submenu = target->addMenu(level);
                    // Stored at once, so that the next row with this path finds it. The seven rows
                    // of "Alarms && Filters" make one submenu this way, not seven.
                    submenus.insert(path, submenu);
                }
                // The next level is looked up and made inside this one. After the last level,
                // target is the menu that the row itself belongs in.
                target = submenu;
            }
            // Tested only after the path has been followed, because separators can lie in
            // submenus: the one between "Alarm &Wizard" and "&Filter" belongs to "Alarms &&
            // Filters", not to "Displa&y". Testing earlier would draw it in the popup.
            if (item.command == 0) {
                target->addSeparator();
                // Number 0 must not reach the command map, as it stands for no command.
                continue;
            }
            // The menu shows the map's action itself and not a copy. Whatever is set on that
            // action later, such as its enabled state, check mark or text, shows in the menu
            // without building it again.
            QAction* action = commands.Action(item.command);
            // The text comes from the table and replaces what the action had before, so a text
            // meant to differ from the table has to be set after the bar is built.
            action->setText(item.text);
            // addAction does not take ownership, and one action may be in several menus and
            // toolbars at once. For that reason CMainFrame::shownCommands checks for commands that
            // it has already listed.
            target->addAction(action);
        }
    }
    // The bar is complete but not yet installed in a window; that is left to the caller.
    return bar;
}

} // namespace tw::shell
