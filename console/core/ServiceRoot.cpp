/*
 * Keeps an atomic pointer that is never null: it starts at an all-null root, and each registration
 * publishes its own copy, then puts the earlier pointer back.
 */
#include "console/core/ServiceRoot.h"

#include <atomic>

namespace tw {
namespace {

const ServiceRoot kNoServices;
// Read by the logging calls of every thread.
std::atomic<const ServiceRoot*> g_root { &kNoServices };

} // namespace

const ServiceRoot& serviceRoot()
{
    return *g_root.load(std::memory_order_acquire);
}

// m_root is declared before m_previous, so the copy is complete before its address is published.
ServiceRootRegistration::ServiceRootRegistration(const ServiceRoot& root)
    : m_root(root)
    , m_previous(g_root.exchange(&m_root, std::memory_order_acq_rel))
{
}

ServiceRootRegistration::~ServiceRootRegistration()
{
    g_root.store(m_previous, std::memory_order_release);
}

} // namespace tw
