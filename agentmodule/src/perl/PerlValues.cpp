#include "agentmodule/src/perl/PerlValues.h"

#include "agentmodule/src/perl/PerlTrap.h"

namespace tw::quenra {
namespace perl_values {

// A hash or array element that is not there yet, a substr, a vec and a pos
// come as a stand-in whose set-magic alone stores the value where it goes
// (making the element). A tied element is a stand-in too, but a tied
// variable sees a store only where the function's documentation asks.
bool isStandIn(SV* target)
{
    return SvTYPE(target) == SVt_PVLV && LvTYPE(target) != 't' && LvTYPE(target) != 'T';
}

} // namespace perl_values

std::string PerlValues::Text(SV* value) const
{
    return text(value, false);
}

std::string PerlValues::Bytes(SV* value) const
{
    return text(value, true);
}

std::string PerlValues::text(SV* value, bool asBytes) const
{
    dTHXa(m_perl);
    const char* bytes = nullptr;
    STRLEN length = 0;
    // Get-magic first ($1, a tied scalar, an element of a tied array), then
    // the value it left, without running the magic again.
    RunTrapped(aTHX_[&] {
        SvGETMAGIC(value);
        if (!SvOK(value))
            return;
        bytes = SvPV_nomg(value, length);
        // The string's flag is set by now, also for a value stringified
        // through overloading. The narrowed copy is mortal.
        if (asBytes && SvUTF8(value)) {
            SV* narrowed = sv_2mortal(newSVpvn_flags(bytes, length, SVf_UTF8));
            if (sv_utf8_downgrade(narrowed, TRUE))
                bytes = SvPV_nomg(narrowed, length);
        }
    });
    return bytes != nullptr ? std::string(bytes, length) : std::string();
}

std::int64_t PerlValues::Integer(SV* value) const
{
    dTHXa(m_perl);
    IV number = 0;
    RunTrapped(aTHX_[&] {
        SvGETMAGIC(value);
        if (SvOK(value))
            number = SvIV_nomg(value);
    });
    return static_cast<std::int64_t>(number);
}

std::vector<std::string> PerlValues::Texts(AV* array) const
{
    dTHXa(m_perl);
    SSize_t last = -1;
    RunTrapped(aTHX_[&] { last = av_len(array); });
    std::vector<std::string> texts;
    for (SSize_t index = 0; index <= last; ++index) {
        SV** element = nullptr;
        RunTrapped(aTHX_[&] { element = av_fetch(array, index, 0); });
        texts.push_back(element != nullptr ? Text(*element) : std::string());
    }
    return texts;
}

SV* PerlValues::newValue(const Value& value) const
{
    dTHXa(m_perl);
    if (const auto* text = std::get_if<std::string>(&value))
        return newSVpvn(text->data(), text->size());
    return newSViv(static_cast<IV>(std::get<std::int64_t>(value)));
}

SV* PerlValues::newValue(const ValueView& value) const
{
    dTHXa(m_perl);
    if (const auto* text = std::get_if<std::string_view>(&value))
        return newSVpvn(text->data(), text->size());
    return newSViv(static_cast<IV>(std::get<std::int64_t>(value)));
}

void PerlValues::SetOutput(SV* target, const Value& value, Magic magic) const
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] {
        if (const auto* text = std::get_if<std::string>(&value)) {
            // The module's texts are bytes; sv_setpvn would keep the flag
            // of characters the variable held before.
            sv_setpvn(target, text->data(), text->size());
            SvUTF8_off(target);
        } else
            sv_setiv(target, static_cast<IV>(std::get<std::int64_t>(value)));
        if (magic == Magic::Set || perl_values::isStandIn(target))
            SvSETMAGIC(target);
    });
}

void PerlValues::SetNumber(SV* target, double number) const
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] {
        sv_setnv(target, number);
        if (perl_values::isStandIn(target))
            SvSETMAGIC(target);
    });
}

void PerlValues::RunSetMagic(SV* target) const
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] { SvSETMAGIC(target); });
}

void PerlValues::store(HV* hash, std::string_view key, SV* value) const
{
    dTHXa(m_perl);
    // The value is mortal until the hash holds it, so a die in the store
    // frees it. A negative length would mark the key as UTF-8; keys longer
    // than I32 cannot occur in a hash.
    sv_2mortal(value);
    if (hv_store(hash, key.data(), static_cast<I32>(key.size()), value, 0) != nullptr)
        SvREFCNT_inc_simple_void_NN(value);
    else
        SvSETMAGIC(value); // a tied hash stores through the value's magic
}

void PerlValues::storeFields(HV* hash, const Record& fields) const
{
    for (const Field& field : fields)
        store(hash, field.key, newValue(field.value));
}

void PerlValues::StoreFields(HV* hash, const Record& fields, Fill fill) const
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] {
        if (fill == Fill::Empty)
            hv_clear(hash);
        storeFields(hash, fields);
    });
}

void PerlValues::StoreRecords(HV* hash, const Records& records, Fill fill) const
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] {
        if (fill == Fill::Empty)
            hv_clear(hash);
        for (const KeyedRecord& record : records) {
            // The record's hash is complete, and a mortal reference holds
            // it, before the store that may die.
            HV* fields = newHV();
            SV* reference = newRV_noinc(reinterpret_cast<SV*>(fields));
            sv_2mortal(reference);
            storeFields(fields, record.fields);
            store(hash, record.key, SvREFCNT_inc_simple_NN(reference));
        }
    });
}

void PerlValues::StoreTable(HV* hash, const RecordTable& table, Fill fill) const
{
    dTHXa(m_perl);
    // The field keys as shared keys, hashed once: every record's hash takes
    // each key as it is rather than looking it up. The list lives outside
    // the trap, so a die in a store (a tied hash) still frees it.
    const std::vector<std::string>& keys = table.Keys();
    std::vector<SV*> sharedKeys;
    sharedKeys.reserve(keys.size());
    RunTrapped(aTHX_[&] {
        if (fill == Fill::Empty)
            hv_clear(hash);
        for (const std::string& key : keys)
            sharedKeys.push_back(sv_2mortal(newSVpvn_share(key.data(), static_cast<I32>(key.size()), 0)));
        // Room for every record at once, rather than growing step by step.
        if (!SvRMAGICAL(hash))
            hv_ksplit(hash, static_cast<IV>(HvUSEDKEYS(hash) + table.Size()));
        for (std::size_t record = 0; record < table.Size(); ++record) {
            HV* fields = newHV();
            SV* reference = newRV_noinc(reinterpret_cast<SV*>(fields));
            sv_2mortal(reference);
            hv_ksplit(fields, static_cast<IV>(keys.size()));
            // The new hash has no magic: each store takes its value and
            // cannot die, so the values need not be mortal.
            for (std::size_t field = 0; field < keys.size(); ++field) {
                SV* value = newValue(table.Value(record, field));
                if (hv_store_ent(fields, sharedKeys[field], value, 0) == nullptr)
                    SvREFCNT_dec(value);
            }
            store(hash, table.Key(record), SvREFCNT_inc_simple_NN(reference));
        }
    });
}

void PerlValues::append(AV* array, SV* value) const
{
    dTHXa(m_perl);
    // The value is mortal until the array holds it. Only a plain array takes
    // a reference over: a tied array's PUSH copies the value, and a read-only
    // array refuses it before it would take anything.
    sv_2mortal(value);
    if (SvREADONLY(array))
        Perl_croak_no_modify();
    if (SvTIED_mg(MUTABLE_SV(array), PERL_MAGIC_tied) == nullptr)
        SvREFCNT_inc_simple_void_NN(value);
    av_push(array, value);
}

void PerlValues::StoreList(AV* array, const std::vector<Value>& values, Fill fill) const
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] {
        if (fill == Fill::Empty)
            av_clear(array);
        for (const Value& value : values)
            append(array, newValue(value));
    });
}

void PerlValues::StoreTexts(AV* array, const std::vector<std::string>& texts, Fill fill) const
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] {
        if (fill == Fill::Empty)
            av_clear(array);
        for (const std::string& text : texts)
            append(array, newSVpvn(text.data(), text.size()));
    });
}

void PerlValues::StoreNumbers(AV* array, const std::vector<double>& numbers, Fill fill) const
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] {
        if (fill == Fill::Empty)
            av_clear(array);
        for (const double number : numbers)
            append(array, newSVnv(number));
    });
}

} // namespace tw::quenra
