/*
 * Holds the Getting Started page as constant tables and turns a node's code into an Activation.
 * GettingStartedRows hands out the rows from which the page's nodes are made; when one is
 * activated, its code goes to GettingStartedActivation. That function handles the special codes in
 * a switch, then looks in the document table and the display table, and returns a default
 * Activation when nothing matches. Nothing is carried out here: the caller gets a description of
 * the step to take.
 */
#include "console/selection/GettingStarted.h"

#include "console/selection/SelectionNodes.h"

#include <algorithm>
#include <array>

namespace tw::selection {

namespace getting_started {

using shell::RegisteredMessage;

using Row = GettingStartedRow;
// The constants below are positions in kRows, counted from 0, and serve as parent values. A row
// added or removed before the last group shifts them, and children would then hang below the wrong
// row.
constexpr int kRoot = Row::kRoot;
// The group rows.
constexpr int kNuvo = 5;
constexpr int kLomi = 6;
constexpr int kSnmp = 7;
constexpr int kSystem = 8;

// Keep the size equal to the number of rows: with fewer rows than 34 the code still compiles, but
// the remaining entries have a null text. Groups must stand before their children, so that a
// parent exists when its children are inserted. The condition is only stored here; no function in
// this file tests it.
constexpr std::array<Row, 34> kRows { {
    { "Installation Guide", kRoot, 33, kHelpImage, Row::Always },
    { "Quick Start Guide", kRoot, 32, kHelpImage, Row::Always },
    { "Define agents", kRoot, 0, kAgentsImage, Row::DefineAgents },
    { "Test agents: Ping display", kRoot, 1, kPingImage, Row::PingDisplay },
    { "Test agents: Machines display", kRoot, 2, kMachinesImage, Row::MachinesDisplay },
    { "Nuvo Account Manager", kRoot, 0, kOpenFolderImage, Row::Always },
    { "Lomi Security Manager", kRoot, 0, kOpenFolderImage, Row::Always },
    { "Vexa SNMP Manager", kRoot, 0, kOpenFolderImage, Row::Always },
    { "Vexa System Manager", kRoot, 0, kOpenFolderImage, Row::Always },
    { "Handbook", kNuvo, 11, kHandbookImage, Row::Always },
    { "Enterprise Accounts", kNuvo, 3, kCustomDisplayImage, Row::Always },
    { "More Displays...", kNuvo, 21, kMoreDisplaysImage, Row::Always },
    { "Handbook", kLomi, 14, kHandbookImage, Row::Always },
    { "Configuration", kLomi, 25, kCustomDisplayImage, Row::Always },
    { "UNIX Audit Logins", kLomi, 28, kCustomDisplayImage, Row::Always },
    { "UNIX TCP/IP Configuration", kLomi, 29, kCustomDisplayImage, Row::Always },
    { "VMS Proxy Database", kLomi, 30, kCustomDisplayImage, Row::Always },
    { "VMS Volume Protection", kLomi, 31, kCustomDisplayImage, Row::Always },
    { "Windows Auditing: Audited Events", kLomi, 26, kCustomDisplayImage, Row::Always },
    { "Windows Configuration: Last Username Display", kLomi, 27, kCustomDisplayImage, Row::Always },
    { "More Displays...", kLomi, 22, kMoreDisplaysImage, Row::Always },
    { "Handbook", kSystem, 12, kHandbookImage, Row::Always },
    { "Disk Usage", kSystem, 5, kCustomDisplayImage, Row::Always },
    { "Network", kSystem, 6, kCustomDisplayImage, Row::Always },
    { "NT Performance", kSystem, 7, kCustomDisplayImage, Row::Always },
    { "NT Printers", kSystem, 8, kCustomDisplayImage, Row::Always },
    { "More Displays...", kSystem, 23, kMoreDisplaysImage, Row::Always },
    { "Handbook", kSnmp, 16, kHandbookImage, Row::Always },
    { "Remote Agents", kSnmp, 17, kCustomDisplayImage, Row::Always },
    { "Simple Chart", kSnmp, 18, kCustomDisplayImage, Row::Always },
    { "CPU Load", kSnmp, 19, kCustomDisplayImage, Row::Always },
    { "Network Interfaces (I/O Load)", kSnmp, 20, kCustomDisplayImage, Row::Always },
    { "More Displays...", kSnmp, 24, kMoreDisplaysImage, Row::Always },
    { "Hide this window", kRoot, 9, kHideImage, Row::Always },
} };

struct CodeText {
    std::uint16_t code;
    const char* text;
};

// The four "Handbook" rows share one text, so only their codes tell which document to open: 11
// below the Nuvo group, 14 below Lomi, 12 below System and 16 below SNMP.
constexpr CodeText kDocuments[] = {
    { 11, "Nuvo Account Manager.pdf" },
    { 14, "Lomi Security Manager.pdf" },
    { 12, "Vexa System Manager.pdf" },
    { 16, "Vexa SNMP Manager.pdf" },
};

// These are titles by which displays are looked up, not the texts of the rows, and the two can
// differ: the row "Network" has code 6 and opens "Netstat". Changing a row's text therefore needs
// no change here, and the other way round.
constexpr CodeText kDisplays[] = {
    { 3, "Enterprise Accounts" },
    { 25, "Lomi: Baseline Definitions" },
    { 28, "UNIX Audit Logins" },
    { 29, "UNIX TCP/IP Configuration" },
    { 30, "VMS Proxy Database" },
    { 31, "VMS Volume Protection" },
    { 26, "Windows Auditing: Audited Events" },
    { 27, "Windows Configuration: Last Username Display" },
    { 5, "Disk Usage" },
    { 6, "Netstat" },
    { 7, "NT Performance" },
    { 8, "NT Printers, Faxes etc." },
    { 17, "Remote Agents" },
    { 18, "Simple Chart" },
    { 19, "Computers: CPU Load" },
    { 20, "Network: Interfaces (I/O Load)" },
};

// The built-in display numbers the first codes open.
constexpr std::uint16_t kAgentDefinitions = 8;
// Display numbers are a separate range from the page's codes: code 1 opens display 5, and code 5
// opens "Disk Usage" by its title.
constexpr std::uint16_t kPing = 5;
constexpr std::uint16_t kMachines = 1;

// For steps described by a text alone; the message is set to Start and the numbers to 0 whatever
// the step is. The text is read as Latin-1, so other characters cannot be used in the tables.
Activation WithText(Activation::Step step, const char* text)
{
    return { step, RegisteredMessage::Start, 0, 0, {}, QString::fromLatin1(text) };
}

// Returns null for a code the table does not hold, which lets the caller go on to the next table.
const char* Find(std::span<const CodeText> table, std::uint16_t code)
{
    const auto found
        = std::find_if(table.begin(), table.end(), [code](const CodeText& entry) { return entry.code == code; });
    return found != table.end() ? found->text : nullptr;
}

} // namespace getting_started

using namespace getting_started;

// The span views a constant with static storage, so it stays valid for the whole run and its
// indexes match the rows' parent values.
std::span<const GettingStartedRow> GettingStartedRows()
{
    return kRows;
}

Activation GettingStartedActivation(std::uint16_t code)
{
    using Step = Activation::Step;
    const auto createDisplay = [](std::uint16_t display) {
        return Activation { Step::PostToFrame, RegisteredMessage::CreateDisplay, 0, display, {}, {} };
    };
    switch (code) {
    case 0:
        return createDisplay(kAgentDefinitions);
    case 1:
        return createDisplay(kPing);
    case 2:
        return createDisplay(kMachines);
    case 9:
        return WithText(Step::HideGettingStarted, "");
    // Codes 10 and 15 appear in no row of the page; they arrive from nodes of other trees.
    case 10:
        return WithText(Step::ShowGettingStarted, "");
    case 15:
        return WithText(Step::ShowCurrentAlarms, "");
    case 32:
        return WithText(Step::OpenGuide, "KOR User Guide");
    case 33:
        return WithText(Step::OpenGuide, "KOR Installation Guide");
    default:
        break;
    }
    // No code is in both tables or in the switch as well, so the order of the two lookups does not
    // affect the result. A new code must keep to this, or the earlier match hides the later one.
    if (const char* document = Find(kDocuments, code))
        return WithText(Step::OpenDocument, document);
    if (const char* display = Find(kDisplays, code))
        return WithText(Step::OpenDisplayByTitle, display);
    // Reached by the "More Displays..." codes 21 to 24, among others.
    return {};
}

} // namespace tw::selection
