#pragma once
// CRemoteDesktopList: the remote desktop definitions, kept in the definition
// file of kind 24 ("Remote Desktops.txt") in the user's area
// (DefinitionStore.h). Folders are listed sorted, without repeats.
//
// Field lines per entry ("%03d %s" texts, "%03d %u" numbers and 0/1 flags;
// a list gives one line per element under one code), in this order:
//   100 access control  119 connect mode   101 allow CopyRect  102 comment
//   103 deiconify       104 no clipboard   105 spare number    106 encoding
//   107 folder          108 full screen    109 address         110 emulate 3
//   111 swap mouse
//   121 password, in the marked, encrypted form of StoredSecret.h
//   112 8-bit  120 scale  113 scale denominator  114 scale numerator
//   115 shared  116 title  117 spare flag  118 view only
// A field missing from an entry keeps its default. A password stored plain
// reads as it is and is saved encrypted.

#include "console/core/SealedSecret.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionStore.h"
#include "console/tools/RemoteDesktopDef.h"

namespace tw::tools {

class CRemoteDesktopList final : public definitions::CDefinitionStore<CRemoteDesktopDef> {
public:
    static constexpr const char* kContents = "Remote Desktops";
    static constexpr definitions::KindInfo kKind { definitions::kRemoteDesktops, kContents, definitions::KindArea::User,
        "@C@", definitions::TitleMatch::Exact, definitions::FolderOrder::SortedUnique, false, true, 25000,
        "remote desktop" };

    // Empty. `services` must outlive the list; `secret` seals the password.
    explicit CRemoteDesktopList(
        definitions::CDefinitionServices& services, SealedSecret secret = SealedSecret::Installed());
    CRemoteDesktopList& operator=(const CRemoteDesktopList& other)
    {
        Copy(other);
        return *this;
    }

    // Empties every entry's password, for copies that leave the user's
    // library (before SerializeAll).
    void MaskPasswords();

protected:
    void PrepareNew(CRemoteDesktopDef& definition) const override;
    QStringList AccessOf(const CRemoteDesktopDef& definition) const override { return definition.GetAccessList(); }
};

} // namespace tw::tools
