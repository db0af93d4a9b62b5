#pragma once
// The entries the loaders of the selection trees collect, in the order the
// trees take them. Own definitions the session may not execute are left
// out; each of the others gives one entry per folder of its folder field,
// under "Own Library". The mapped sources' entries follow, with the marker
// rows the mappings add ("Edit", "Help", folders). UI thread only, like the
// mappings.

#include "console/definitions/EntryFacts.h"
#include "console/selection/SelectionEntry.h"

#include <QList>

#include <cstdint>

namespace tw::access {
class CSessionAccount;
}
namespace tw::definitions {
class CMappings;
}
namespace tw::settings {
class CPrefs;
}

namespace tw::selection {

class Favourites;

using definitions::EntryFacts;

// What the entries are read from; both must outlive the call.
struct EntrySources {
    const access::CSessionAccount& session;
    definitions::CMappings& mappings;
};

// A built-in display of the Displays tree's "KOR Library": listed while
// the session has the right and the preference row is on.
struct BuiltInDisplayRow {
    const char* title;
    std::uint16_t number;
    int image;
    int right; // a shell::Privilege
    int preference; // a settings::PrefId
};

// The Alarms, Filters, Reports, Sessions and Tasks trees: the own entries
// of `own` (kind and image are the tree's, set when it is filled), then
// those of the mappings that map `mappingKindBit`.
SelectionEntries DefinitionEntries(
    const EntrySources& sources, const QList<EntryFacts>& own, std::uint32_t mappingKindBit);
// The Displays tree: own custom displays, their "Edit" and "Help", the
// built-in displays, mapped custom displays, own saved displays (under
// "Saved"), their "Edit", mapped saved displays.
SelectionEntries DisplayEntries(const EntrySources& sources, const settings::CPrefs& prefs,
    const QList<EntryFacts>& customDisplays, const QList<EntryFacts>& savedDisplays);
// The Virtual Desktop tree: DOS commands, telnet clients and remote
// desktops, each under its folder with its "Edit", then the mapped ones.
SelectionEntries ToolEntries(const EntrySources& sources, const QList<EntryFacts>& dosCommands,
    const QList<EntryFacts>& telnetClients, const QList<EntryFacts>& remoteDesktops);
// The Favorites tree: the current collection's favourites of a shown type
// that are available and that the session may execute, under their folders.
SelectionEntries FavouriteEntries(const access::CSessionAccount& session, Favourites& favourites);

// The node kind of a favourite's type; -1 for a type that is not shown.
int FavouriteKind(int type);
// The image position of a favourite's image code.
int FavouriteImage(int code);

} // namespace tw::selection
