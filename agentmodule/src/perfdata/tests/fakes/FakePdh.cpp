// A stand-in for the QUENRA_pdh library: the nine entry points by name,
// served by the built-in implementation; PdhRemoveCounter is left out when
// built with TW_FAKE_WITHOUT_REMOVE.
#include "platform/pdh/PdhApi.h"

// C linkage keeps each exported name unmangled, so a lookup by the plain string finds it; default
// visibility keeps it in the dynamic symbol table even when the library is built with hidden
// visibility.
#define TW_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace tw::pdh;

TW_FAKE_EXPORT PdhStatus PdhOpenQueryA(const char* source, std::uintptr_t data, PdhQueryHandle* query)
{
    // The full qualification is needed: through the using directive the bare name would also match
    // this wrapper.
    return tw::pdh::PdhOpenQueryA(source, data, query);
}
TW_FAKE_EXPORT PdhStatus PdhMakeCounterPathA(
    const CounterPathElements* elements, char* buffer, std::uint32_t* size, std::uint32_t flags)
{
    return tw::pdh::PdhMakeCounterPathA(elements, buffer, size, flags);
}
TW_FAKE_EXPORT PdhStatus PdhAddCounterA(
    PdhQueryHandle query, const char* path, std::uintptr_t data, PdhCounterHandle* counter)
{
    // Handles pass through unwrapped and nothing is stored here, so one obtained from any wrapper
    // is valid in the others.
    return tw::pdh::PdhAddCounterA(query, path, data, counter);
}
TW_FAKE_EXPORT PdhStatus PdhGetCounterInfoA(
    PdhCounterHandle counter, int explain, std::uint32_t* size, CounterInfo* info)
{
    // The size pointer and the status go through untouched, so buffer size rules are the built-in
    // implementation's.
    return tw::pdh::PdhGetCounterInfoA(counter, explain, size, info);
}
TW_FAKE_EXPORT PdhStatus PdhCollectQueryData(PdhQueryHandle query)
{
    return tw::pdh::PdhCollectQueryData(query);
}
TW_FAKE_EXPORT PdhStatus PdhGetRawCounterValue(PdhCounterHandle counter, std::uint32_t* type, RawCounter* value)
{
    return tw::pdh::PdhGetRawCounterValue(counter, type, value);
}
TW_FAKE_EXPORT PdhStatus PdhCalculateCounterFromRawValue(PdhCounterHandle counter, std::uint32_t format,
    const RawCounter* newValue, const RawCounter* oldValue, FormattedValue* value)
{
    return tw::pdh::PdhCalculateCounterFromRawValue(counter, format, newValue, oldValue, value);
}
#ifndef TW_FAKE_WITHOUT_REMOVE
// With the macro defined, a lookup of this name fails while the other eight still resolve.
TW_FAKE_EXPORT PdhStatus PdhRemoveCounter(PdhCounterHandle counter)
{
    return tw::pdh::PdhRemoveCounter(counter);
}
#endif
TW_FAKE_EXPORT PdhStatus PdhCloseQuery(PdhQueryHandle query)
{
    return tw::pdh::PdhCloseQuery(query);
}
