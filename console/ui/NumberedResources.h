#pragma once
// The console's numbered resources: bitmaps, icons and cursors that the
// design refers to by number, kept as Qt resources under
// ":/tarnwell/<kind><number>" (console/ui/resources). Resource numbers and
// control ids are one set of named constants. The art is the project's
// own; button and list bitmaps are 8-bit palette bitmaps in the classic
// colours, so that their greys can be mapped to the button colours.
// The pictures that display cells and menu options name by word are known by
// number only, through the icon tables of console/display (IconTables.cpp);
// they are 16 x 16 with magenta (255, 0, 255) transparent.

#include "console/ui/UiResources.h"

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

namespace tw::ui {

enum NumberedResource : int {
    IDC_NO_DROP_COLUMN = 106, // cursor: a column dragged where it cannot be dropped
    IDR_MAINFRAME = 128, // icon: the console's, 32 x 32
    IDB_CROSS = 159, // 16 x 16, red cross on grey 192
    IDI_CONSOLE = 235, // 32 x 32
    IDR_CHOOSER_VIEW = 242, // toolbar: 16 x 16, "Large Icons" then "Small Icons"
    IDR_TRAY = 245, // menu: the notification-area icon's
    // The clock's seven-segment digits, 13 x 23 each: lit segments pure red,
    // unlit ones dark red (128, 0, 0), background black.
    IDB_CLOCK_COLON = 258,
    IDB_CLOCK_1 = 259, // 1 to 9 follow in order up to 267
    IDB_CLOCK_0 = 268,
    IDB_EDITOR = 364, // 16 x 16 pencil, transparent colour pure red
    IDB_BUSY = 370, // 10 frames of 16 x 16 side by side; the corner pixel's colour is the background
    IDB_TICK = 372, // 16 x 16, bright green tick on grey 192
    IDB_TICK_DARK = 380, // 16 x 16, green tick on grey 192
    IDB_BACKGROUND_TILE = 478, // 128 x 128, the empty window area's tile
    IDB_CONTINUE = 531, // 16 x 16, on grey 192
    IDB_ACCESS = 537, // the editors' access button; no picture in this build, so the button shows none
    IDB_ABORT = 532, // 16 x 16, on grey 192
    IDB_START = 470, // 16 x 16 green arrow, white is transparent
    // The locations of the "Starting Display..." list, 16 x 16, magenta transparent.
    IDB_OWN_DISPLAYS = 480,
    IDB_MAPPED_LIBRARY = 421,
    IDB_MAPPED_USER = 419,
    IDB_STATUS_DISPLAY = 572, // 16 x 16, transparent colour yellow
    // The agent lists' 32 pictures (134, 980, ... 1899, in the order of
    // console/agents/AgentPictures.h): 16 x 16 screens, magenta transparent.
    // The comms statistics' agent states, 16 x 16, magenta (255, 0, 255) transparent.
    IDB_COMMS_CONNECTED = 569, // green disc
    IDB_COMMS_FAILED = 568, // red disc with a white cross
    IDB_COMMS_OTHER = 570, // grey disc
    // What the display status bar blinks them with.
    IDB_COMMS_FAILED_BLINK = 797, // dark disc with a white cross
    IDB_COMMS_OTHER_BLINK = 798, // light grey disc
    // The display status bar: the interval bar's clock (16 x 16, transparent
    // colour yellow) and the strip's buttons (16 x 16, magenta transparent;
    // the alarm, filter, refresh, column and details pictures are those of
    // the display icon table).
    IDB_STATUS_INTERVAL = 883,
    IDB_STRIP_MENU = 491,
    IDB_STRIP_OPTIONS = 366,
    IDB_STRIP_EDIT = 662,
    IDB_STRIP_CONNECTIONS = 626,
    IDB_CUSTOMIZE = 965, // also the agent selection's "&Define"
    IDB_STRIP_TRACING = 628,
    IDB_STRIP_SET_TIME = 620,
    IDB_STRIP_ALARM = 767,
    IDB_STRIP_ALARM_SET = 687,
    IDB_STRIP_FILTER = 768,
    IDB_STRIP_FILTER_SET = 688,
    IDB_STRIP_REFRESH = 769,
    IDB_STRIP_COLUMNS = 766,
    IDB_STRIP_ADD_EVENT = 436,
    IDB_STRIP_ERASE = 435,
    IDB_STRIP_MORE = 437,
    IDB_STRIP_HELP = 979,
    // The agent selection's pictures beside the agent lists' 32: a disabled
    // agent and the empty first picture, 16 x 16, magenta transparent.
    IDB_AGENT_DISABLED = 490,
    IDB_AGENT_NONE = 136,
    IDB_WIZARD_STEPS = 593, // 160 x 200, 256 colours: the wizard step list's background
    IDI_APPLICATION = 602, // 32 x 32
    IDI_ALARM = 620, // 32 x 32: a display window's icon while an alarm is raised for it
    IDI_FILE_SECURITY = 770, // 32 x 32
    IDB_BACKGROUND_TILE_BRANDED = 1952, // 128 x 128, 4 bits a pixel, when the branding hides the built-in lines
    IDB_FILTER = 715, // 16 x 16 funnel, on grey 192
    IDB_TREE_OPTIONS = 804, // 19 images of 16 x 16 side by side, 16 colours, transparent colour magenta
    IDB_ADD = 332, // 16 x 16 arrow right, on grey 192
    IDB_REMOVE = 333, // 16 x 16 arrow left, on grey 192
    IDB_REMOVE_ALL = 334, // 16 x 16 double arrow left, on grey 192
    IDB_ADD_ALL = 335, // 16 x 16 double arrow right, on grey 192
    // The log window's 16 x 16 entry icons, magenta (255, 0, 255) transparent.
    IDB_LOG_INFORMATION = 148,
    IDB_LOG_TRACE_NOTE = 149,
    IDB_LOG_WARNING = 160,
    IDB_LOG_LINE = 167,
    IDB_LOG_SCRIPT_SENT = 378,
    IDB_LOG_SCRIPT_RECEIVED = 379,
    IDB_LOG_REGISTRATION = 516,
    IDB_LOG_ALARM = 683,
    IDB_LOG_SPARE = 831,
    IDB_LOGIN = 478, // the logon picture: 240 x 80, 24 bits (in console/access/ui's resources)
    // The marquee's logos (white is transparent) and the status window's
    // icon; kept in console/shell/resources.
    IDB_MARQUEE_LOGO_SMALL = 153, // 6 x 6
    IDB_MARQUEE_LOGO_MEDIUM = 150, // 20 x 19
    IDB_MARQUEE_LOGO_LARGE = 152, // 80 x 76, black outline
    IDB_STATUS_LOGO_SMALL = 489, // 7 x 7
    IDB_STATUS_LOGO_MEDIUM = 488, // 14 x 13
    IDB_STATUS_LOGO_LARGE = 487, // 29 x 29
    IDI_STATUS_WINDOW = 490, // 32 x 32
    // The main status bar's indicators, 16 x 16 (console/shell/resources).
    IDI_RX_ON = 989,
    IDI_RX_OFF = 990,
    IDI_TX_OFF = 991,
    IDI_TX_ON = 992,
    IDI_SECURE = 994,
    IDI_SCRIPT = 996,
    IDI_COMPRESS = 998,
    IDI_LOGFILE = 1000,
    IDI_ARCHIVE = 1002,
    IDI_ERROR = 1003,
    // The integration class sheet: the routine list's 16 x 15 image (magenta
    // transparent) and the 16 x 15 toolbars of the routines and common-code
    // pages, 8-bit palette bitmaps on grey 192.
    IDB_INTEGRATION_ROUTINE = 513,
    IDR_INTEGRATION_ROUTINES = 514, // new, edit, delete routine; outside editor, export, import, insert, save
    IDR_INTEGRATION_COMMON = 515, // outside editor, export, import, insert, save
    // The buttons of the wizard and the selection dialogs, 16 x 16 on grey 192.
    IDB_BUTTON_CANCEL = 969, // red cross
    IDB_BUTTON_PREV = 974, // blue arrow left
    IDB_BUTTON_NEXT = 975, // blue arrow right
    IDB_BUTTON_OK = 976, // green tick
    // The wizard side bar's page images, 32 x 32, in the order of its lists.
    IDI_WIZARD_PAGE = 1862,
    IDI_WIZARD_PAGE_2 = 1863,
    IDI_WIZARD_PAGE_3 = 962,
    IDI_WIZARD_PAGE_4 = 961,
    IDI_WIZARD_PAGE_5 = 958,
    IDI_WIZARD_PAGE_6 = 960,
    IDI_WIZARD_PAGE_7 = 959,
};

// The raw bytes of bitmap resource id (a BMP file); empty when there is none.
QByteArray LoadBitmapResource(int id);
// What a button that shows bitmap id and no text does ("Add All" for the
// double arrow right, "Access Control" for the editors' access button), the
// name a screen reader gives it; empty for a picture that no such button
// shows.
QString ButtonPictureName(int id);
QIcon LoadIconResource(int id);
// That bitmap as a picture whose magenta (255, 0, 255) pixels are
// transparent; a null picture when there is none.
QPixmap LoadMaskedBitmapResource(int id);
// The toolbar of that number: its layout (ToolbarResourceFormat.h) with the
// images of the bitmap of the same number; none when either is missing or
// the layout is damaged. Prompts are empty.
std::optional<ToolbarResource> LoadToolbarResource(int id);
// The menu of that number; none when there is no such menu.
std::optional<MenuResource> LoadMenuResource(int id);
// The cursor of that number, or the no-entry cursor of the platform when
// there is none.
QCursor LoadCursorResource(int id);

} // namespace tw::ui
