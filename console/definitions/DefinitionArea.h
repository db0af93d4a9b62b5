#pragma once
// The two file areas of the authorization server that definition files live
// in. The numbers are those the server's file requests carry.

namespace tw::definitions {

enum DefinitionArea : int {
    // The area of the user registered for the session: the logged-on user,
    // or another user or a library while a caller has registered that name.
    kUserArea = 0,
    // The server's system-wide area ("System").
    kSystemArea = 1,
};

} // namespace tw::definitions
