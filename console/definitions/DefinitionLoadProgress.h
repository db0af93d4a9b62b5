#pragma once
// What a store's parser reports while it reads a definition file: the share
// of lines done, called once for every line before the line is looked at.
// The "Loading Definitions" dialog implements it; a parser given none
// reports nothing. Implementations keep the call cheap (it is made per line).

#include <QtGlobal>

namespace tw::definitions {

class DefinitionLoadProgress {
public:
    virtual ~DefinitionLoadProgress() = default;
    virtual void SetItemPercent(qsizetype done, qsizetype total) = 0;
};

} // namespace tw::definitions
