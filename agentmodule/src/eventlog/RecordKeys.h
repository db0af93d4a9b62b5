#pragma once
// RecordKeys: the keys "<log> <record number>" under which a walk over a log
// hands out its records, the number as signed 32-bit decimal. A walk meets
// the numbers one apart, forwards or backwards, so a key is mostly the one
// before with its last digits stepped by one rather than written anew.
// One walk or search at a time; one thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::quenra::eventlog {

class RecordKeys {
public:
    // The keys that follow are of the records of `log`.
    void StartLog(std::string_view log);
    // The key of record `number` of the log started; valid until the next call.
    std::string_view Key(std::uint32_t number);

private:
    // The digits of the key before stepped to `number`, one from it; false
    // where a step does not give it (a sign, or a wrap past 32 bits).
    bool step(std::int32_t number);

    std::string m_key; // "<log> " and room for the longest number
    std::size_t m_prefix = 0; // where the digits begin
    std::size_t m_end = 0; // where they end
    bool m_written = false; // the digits hold m_number
    std::int32_t m_number = 0;
};

} // namespace tw::quenra::eventlog
