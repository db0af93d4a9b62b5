#pragma once
// A definition locator: the 32-bit value that names one definition of the
// selection bar's lists in a registered message. Its high 16 bits give the
// source (0 the user's own definitions, kFavourites the favourites, n the
// n-th library mapping), its low 16 bits the index in that source's list of
// the kind. Pure.

#include <QtGlobal>

namespace tw::shell {

struct DefinitionLocator {
    static constexpr quint16 kOwn = 0;
    static constexpr quint16 kFavourites = 0xFFFF;
    // The source numbers the include and check routines take.
    static constexpr int kOwnSource = -1;
    static constexpr int kFavouritesSource = -2;

    quint16 source = kOwn;
    quint16 index = 0;

    // The locator in a message's parameter (its low 32 bits).
    static DefinitionLocator FromParam(qint64 param)
    {
        const auto value = quint32(param);
        return { quint16(value >> 16), quint16(value & 0xFFFF) };
    }
    qint64 Param() const { return qint64((quint32(source) << 16) | index); }

    bool IsOwn() const { return source == kOwn; }
    bool IsFavourite() const { return source == kFavourites; }
    // The mapping's index in CMappings; -1 for the other sources.
    int Mapping() const { return IsOwn() || IsFavourite() ? -1 : int(source) - 1; }
    // -1 own, -2 favourites, else the mapping's index.
    int SourceNumber() const { return IsOwn() ? kOwnSource : IsFavourite() ? kFavouritesSource : Mapping(); }
};

} // namespace tw::shell
