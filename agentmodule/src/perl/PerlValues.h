#pragma once
// The one converter between Perl values and the module's C++ values, on the
// interpreter of the running call (under the module lock).
//
// Reading: an argument's text (undefined reads as the empty text; the bytes
// as Perl holds them), its integer, an array's elements as texts; get-magic
// runs once before the value is read, so $1, $& and tied values read as the
// script sees them.
// Writing: result hashes and arrays are emptied first or appended to, as
// each function's documentation says; output arguments are assigned in
// place, with set-magic only where the function's documentation asks for it
// and for the stand-ins whose set-magic alone stores the value (a hash or
// array element not made yet, a substr, a vec, a pos).
// New values are mortal until their container holds them.
//
// Every member that calls Perl runs it through RunTrapped (PerlTrap.h): a
// die there (a tied variable's FETCH or STORE) leaves as the exception
// PerlDeath, so the caller's C++ values are released on the way out.

#include "agentmodule/src/perl/PerlApi.h"

#include "agentmodule/src/core/RecordTable.h"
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
    // Binary data: the same, but a string Perl holds in UTF-8 whose
    // characters are all below 256 reads as one byte per character, as
    // Perl's own byte functions read it; one with wider characters reads as
    // its UTF-8 form, as Text does.
    std::string Bytes(SV* value) const;
    std::int64_t Integer(SV* value) const;
    std::vector<std::string> Texts(AV* array) const;

    void SetOutput(SV* target, const Value& value, Magic magic = Magic::None) const;
    // A floating-point number (Perl's NV), assigned without set-magic but
    // for a stand-in, as SetOutput.
    void SetNumber(SV* target, double number) const;
    // The variable's set-magic alone, for an output left as it was.
    void RunSetMagic(SV* target) const;
    // Flat: one value per key.
    void StoreFields(HV* hash, const Record& fields, Fill fill = Fill::Empty) const;
    // Per key a reference to a new hash of the record's fields.
    void StoreRecords(HV* hash, const Records& records, Fill fill = Fill::Empty) const;
    // The same for the records of a table: each record's hash is made at
    // its size, with the field keys hashed once for all records.
    void StoreTable(HV* hash, const RecordTable& table, Fill fill = Fill::Empty) const;
    void StoreList(AV* array, const std::vector<Value>& values, Fill fill = Fill::Empty) const;
    void StoreTexts(AV* array, const std::vector<std::string>& texts, Fill fill = Fill::Empty) const;
    // Floating-point numbers (Perl's NV).
    void StoreNumbers(AV* array, const std::vector<double>& numbers, Fill fill = Fill::Empty) const;

private:
    std::string text(SV* value, bool asBytes) const;
    // A new Perl value (a text copy or an integer), not yet mortal.
    SV* newValue(const Value& value) const;
    SV* newValue(const ValueView& value) const;
    // Take a new value; they run inside a trap.
    void store(HV* hash, std::string_view key, SV* value) const;
    void storeFields(HV* hash, const Record& fields) const;
    void append(AV* array, SV* value) const;

    PerlInterpreter* m_perl;
};

} // namespace tw::quenra
