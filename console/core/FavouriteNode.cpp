#include "console/core/FavouriteNode.h"

namespace tw {

CFavouriteNode::CFavouriteNode()
{
    Reset();
}

CFavouriteNode& CFavouriteNode::Reset()
{
    number = 0;
    ownerName.clear();
    definitionName.clear();
    title.clear();
    type = kDisplay;
    ownerKind = kMappedLibrary;
    // Swapped out so that the storage goes too, not just the elements.
    std::vector<CFavouriteNode>().swap(children);
    return *this;
}

} // namespace tw
