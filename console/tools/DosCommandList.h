#pragma once
// CDosCommandList: the DOS command definitions, kept in the definition file
// of kind 28 ("DOS Commands.txt") in the user's area (DefinitionStore.h).
// Folders are listed sorted, without repeats.
//
// Field lines per entry ("%03d %s" texts, "%03d %u" for the 0/1 flag; a
// list gives one line per element under one code), in this order:
//   100 access control  101 application  102 command  103 comment
//   104 folder          106 wait         107 start folder  105 title

#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionStore.h"
#include "console/tools/DosCommandDef.h"

namespace tw::tools {

class CDosCommandList final : public definitions::CDefinitionStore<CDosCommandDef> {
public:
    static constexpr const char* kContents = "DOS Commands";
    static constexpr definitions::KindInfo kKind { definitions::kDosCommands, kContents, definitions::KindArea::User,
        "@C@", definitions::TitleMatch::Exact, definitions::FolderOrder::SortedUnique, false, true, 2500,
        "DOS command" };

    // Empty. `services` must outlive the list.
    explicit CDosCommandList(definitions::CDefinitionServices& services);
    CDosCommandList& operator=(const CDosCommandList& other)
    {
        Copy(other);
        return *this;
    }

protected:
    void PrepareNew(CDosCommandDef& definition) const override;
    QStringList AccessOf(const CDosCommandDef& definition) const override { return definition.GetAccessList(); }
};

} // namespace tw::tools
