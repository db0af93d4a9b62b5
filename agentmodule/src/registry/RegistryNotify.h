#pragma once
// Change notification of registry keys: the synchronous form, which blocks
// the caller (and, under the module lock, every other call into the module)
// until the key changes. The key's folder is watched with inotify.
//
// Filter bits: 1 subkeys added or removed, 2 attributes, 4 values set or
// deleted, 8 security (the folder's owner or permissions). With `subtree`
// the subkeys that exist when the wait starts are watched too. Answers 0
// when a change came, ERROR_INVALID_HANDLE (6) for the event form
// (`asynchronous`), ERROR_INVALID_PARAMETER (87) for a filter naming
// nothing, or the code of a watch that cannot be set.
//
// A signal that interrupts the wait calls `onSignal`, where the caller runs
// the handlers the script set for it; the wait goes on when it returns, and
// an exception it throws ends the wait.

#include <cstdint>
#include <functional>

#include "agentmodule/src/registry/RegistryMirror.h"

namespace tw::quenra::registry {

std::uint32_t RegNotifyChangeKeyValue(RegistryHandles& handles, std::int64_t key, bool subtree, std::uint32_t filter,
    bool asynchronous, const std::function<void()>& onSignal);

// How scripts' flag integers are read: the low 8 bits as a signed byte, so
// 1 and -1 are true and 256 is false.
bool ScriptFlag(std::int64_t value);

} // namespace tw::quenra::registry
