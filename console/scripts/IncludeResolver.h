#pragma once
// CIncludeResolver: replaces the include lines of a script ("#include <name>",
// exactly at the start of the line) by the lines of the named include file.
// A name matches an include file's title without regard to case. The search
// goes to the source first (kOwnFiles: the user's own include files,
// kFavourites: the favourites' cached ones, 0 or more: the library mapping
// of that index), then the user's own include files, then every mapping in
// order. Included lines are not examined again (no nesting). A file that is
// found but empty leaves its include line; one that is not found leaves it,
// writes "Unable to find include file" to the Errors tab and makes the
// expansion fail. Keeps nothing between calls but its source; UI thread only.

#include <QStringList>

namespace tw::definitions {
class CIncludeFiles;
}

namespace tw::scripts {

class FavouriteIncludes;
class IncludeLibraries;

class CIncludeResolver {
public:
    static constexpr int kOwnFiles = -1;
    static constexpr int kFavourites = -2;

    // `ownFiles`, and `libraries` and `favourites` where given, must outlive
    // the resolver; without them there are no mappings and no favourites.
    explicit CIncludeResolver(const definitions::CIncludeFiles& ownFiles, const IncludeLibraries* libraries = nullptr,
        const FavouriteIncludes* favourites = nullptr);

    CIncludeResolver& SetSource(int source);
    // ExpandPrefix with "#include ".
    bool Expand(const QString& category, const QString& title, QStringList& lines) const;
    // True when every line beginning with `prefix` was resolved. `category`
    // and `title` name the script's definition in the error entry.
    bool ExpandPrefix(const QString& prefix, const QString& category, const QString& title, QStringList& lines) const;
    // The include file's lines; false (lines emptied, error entry written)
    // when no store holds the name.
    bool Find(const QString& name, const QString& category, const QString& title, QStringList& lines) const;
    // Find without the error entry: false (lines emptied) when no store holds the name.
    bool Lookup(const QString& name, QStringList& lines) const;

private:
    const definitions::CIncludeFiles* SourceFiles() const;
    QString SourceText() const;

    const definitions::CIncludeFiles& m_ownFiles;
    const IncludeLibraries* m_libraries;
    const FavouriteIncludes* m_favourites;
    int m_source = kOwnFiles;
};

} // namespace tw::scripts
