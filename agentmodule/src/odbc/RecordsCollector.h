#pragma once
// A RecordHash that collects the records as the module's values, for the
// binding to store into the script's hash in one go. The hash is replaced
// only when the wrapper emptied it (cleared()): a failed listing leaves the
// script's hash as it was.

#include "agentmodule/src/core/Values.h"
#include "agentmodule/src/odbc/RecordHash.h"

namespace tw::quenra::odbc {

class RecordsCollector final : public RecordHash {
public:
    void clear() override;
    void storeRecord(std::string_view key, std::span<const Field> fields) override;

    bool cleared() const { return m_cleared; }
    // In the order stored; a later record with an earlier key replaces it
    // when stored into a hash.
    const Records& records() const { return m_records; }

private:
    Records m_records;
    bool m_cleared = false;
};

} // namespace tw::quenra::odbc
