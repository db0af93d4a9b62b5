#pragma once
// CMachineIdentity: the identity under which a machine files its security
// keys, and which is mixed into the text that protects them.
//
// Candidates, in the order found:
// - each network adapter among the first 10 listed whose description does not
//   contain "VMware", "Juniper" or "Bluetooth" (case-sensitive) and whose
//   hardware address is not all zero: the address bytes as "%02X" joined by
//   "-" ("00-1A-2B-3C-4D-5E"), with the adapter's description and its
//   position among the accepted adapters (0, 1, ...);
// - when no adapter qualifies: the digest text (CMd5Digest::DigestText) of
//   "<computer name> %08X %08X %08X %08X %08X" with the processor
//   architecture, number of processors, processor type, level and revision,
//   described by the computer name, ordinal 0.
// The identity is the first candidate whose key subtree exists
// (HasKeySubtree), else the first candidate; so a machine whose adapters
// change order keeps the identity its keys were stored under.
//
// Computed on the first call of any accessor and kept once its sources have
// answered: an identity made while the adapters could not be listed or the
// registry could not be read (no descriptor free, say) serves that call and
// is made again at the next, so that a passing failure does not file the
// machine's keys under the fallback for the life of the process.
// Thread-safe; the accessors return copies.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/hostinfo/NetworkAdapters.h"
#include "platform/hostinfo/SystemFacts.h"
#include "platform/registry/Registry.h"

namespace tw::security {

// Where the identity's facts come from; the defaults ask this computer.
struct MachineIdentitySources {
    // nullopt: the adapters could not be listed (the fallback identity is used).
    std::function<std::optional<std::vector<hostinfo::NetworkAdapter>>()> adapters
        = [] { return hostinfo::listNetworkAdapters(); };
    std::function<hostinfo::SystemFacts()> systemFacts = hostinfo::SystemFacts::local;
    // The machine registry, where HasKeySubtree looks.
    registry::Registry registry = registry::Registry::localMachine();
};

class CMachineIdentity {
public:
    static constexpr std::size_t kMaxAdapters = 10;
    static constexpr std::size_t kMaxIdentityBytes = 255;

    explicit CMachineIdentity(MachineIdentitySources sources = {});

    // Gathers the candidates and chooses; does nothing once that was settled.
    void Compute();
    // The identity every security key path is built from.
    std::string GetId();
    bool IsValid();

    // Whether "SOFTWARE\QUENRA\Security Keys\<candidate>\KOR" exists.
    bool HasKeySubtree(const std::string& candidate) const;

    std::string GetComputerName();
    std::vector<std::string> GetCandidates();
    std::vector<std::string> GetDescriptions();
    std::vector<std::uint32_t> GetOrdinals();

private:
    // Computes again unless settled, under m_lock; settled once every source
    // answered.
    void computeLocked();
    // Whether the subtree exists; nullopt when the registry could not say.
    std::optional<bool> keySubtree(const std::string& candidate) const;

    MachineIdentitySources m_sources;
    std::mutex m_lock;
    bool m_settled = false;
    bool m_valid = false;
    std::string m_identity;
    std::string m_computerName;
    std::vector<std::string> m_candidates;
    std::vector<std::string> m_descriptions;
    std::vector<std::uint32_t> m_ordinals;
};

// The process-wide instance, on this computer and its machine registry.
CMachineIdentity& GetMachineIdentity();

} // namespace tw::security
