#pragma once
// The one converter between Perl values and the module's C++ values, on the
// interpreter of the running call (under the module lock).
//
// Reading: an argument's text (undefined reads as the empty text; the bytes
// as Perl holds them), its integer, an array's elements as texts.
// Writing: result hashes and arrays are emptied first or appended to, as
// each function's documentation says; output arguments are assigned in
// place, with set-magic only where the function's documentation asks for it.

#include "agentmodule/src/perl/PerlApi.h"

#include "agentmodule/src/core/Values.h"

namespace tw::quenra {

enum class Fill { Empty, Append };
enum class Magic { None, Set };

class PerlValues {
public:
    explicit PerlValues(pTHX)
        : m_perl(aTHX)
    {
    }

    std::string Text(SV* value) const;
    std::int64_t Integer(SV* value) const;
    std::vector<std::string> Texts(AV* array) const;

    // A new Perl value (a text copy or an integer).
    SV* NewValue(const Value& value) const;

    void SetOutput(SV* target, const Value& value, Magic magic = Magic::None) const;
    // Flat: one value per key.
    void StoreFields(HV* hash, const Record& fields, Fill fill = Fill::Empty) const;
    // Per key a reference to a new hash of the record's fields.
    void StoreRecords(HV* hash, const Records& records, Fill fill = Fill::Empty) const;
    void StoreList(AV* array, const std::vector<Value>& values, Fill fill = Fill::Empty) const;
    void StoreTexts(AV* array, const std::vector<std::string>& texts, Fill fill = Fill::Empty) const;
    // Floating-point numbers (Perl's NV).
    void StoreNumbers(AV* array, const std::vector<double>& numbers, Fill fill = Fill::Empty) const;

private:
    void store(HV* hash, const std::string& key, SV* value) const;

    PerlInterpreter* m_perl;
};

} // namespace tw::quenra
