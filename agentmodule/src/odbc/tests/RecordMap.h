#pragma once
// A RecordHash over a map, as tests and benchmarks read what a wrapper stored.

#include "agentmodule/src/odbc/RecordHash.h"

#include <map>
#include <string>

namespace tw::quenra::odbc::test {

using Record = std::map<std::string, std::string>;

class RecordMap final : public RecordHash {
public:
    void clear() override { records.clear(); }
    void storeRecord(std::string_view key, std::span<const Field> fields) override
    {
        Record record;
        for (const Field& field : fields)
            record[std::string(field.name)] = field.value;
        records[std::string(key)] = std::move(record);
    }

    std::map<std::string, Record> records;
};

} // namespace tw::quenra::odbc::test
