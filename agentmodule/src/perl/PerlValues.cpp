#include "agentmodule/src/perl/PerlValues.h"

namespace tw::quenra {

std::string PerlValues::Text(SV* value) const
{
    dTHXa(m_perl);
    if (!SvOK(value))
        return {};
    STRLEN length = 0;
    const char* bytes = SvPV(value, length);
    return std::string(bytes, length);
}

std::int64_t PerlValues::Integer(SV* value) const
{
    dTHXa(m_perl);
    return SvOK(value) ? static_cast<std::int64_t>(SvIV(value)) : 0;
}

std::vector<std::string> PerlValues::Texts(AV* array) const
{
    dTHXa(m_perl);
    std::vector<std::string> texts;
    const SSize_t last = av_len(array);
    for (SSize_t index = 0; index <= last; ++index) {
        SV** element = av_fetch(array, index, 0);
        texts.push_back(element != nullptr ? Text(*element) : std::string());
    }
    return texts;
}

SV* PerlValues::NewValue(const Value& value) const
{
    dTHXa(m_perl);
    if (const auto* text = std::get_if<std::string>(&value))
        return newSVpvn(text->data(), text->size());
    return newSViv(static_cast<IV>(std::get<std::int64_t>(value)));
}

void PerlValues::SetOutput(SV* target, const Value& value, Magic magic) const
{
    dTHXa(m_perl);
    if (const auto* text = std::get_if<std::string>(&value))
        sv_setpvn(target, text->data(), text->size());
    else
        sv_setiv(target, static_cast<IV>(std::get<std::int64_t>(value)));
    if (magic == Magic::Set)
        SvSETMAGIC(target);
}

void PerlValues::store(HV* hash, const std::string& key, SV* value) const
{
    dTHXa(m_perl);
    // A negative length would mark the key as UTF-8; keys longer than I32
    // cannot occur in a hash.
    if (hv_store(hash, key.data(), static_cast<I32>(key.size()), value, 0) == nullptr)
        SvREFCNT_dec(value);
}

void PerlValues::StoreFields(HV* hash, const Record& fields, Fill fill) const
{
    dTHXa(m_perl);
    if (fill == Fill::Empty)
        hv_clear(hash);
    for (const Field& field : fields)
        store(hash, field.key, NewValue(field.value));
}

void PerlValues::StoreRecords(HV* hash, const Records& records, Fill fill) const
{
    dTHXa(m_perl);
    if (fill == Fill::Empty)
        hv_clear(hash);
    for (const KeyedRecord& record : records) {
        HV* fields = newHV();
        StoreFields(fields, record.fields, Fill::Append);
        store(hash, record.key, newRV_noinc(reinterpret_cast<SV*>(fields)));
    }
}

void PerlValues::StoreList(AV* array, const std::vector<Value>& values, Fill fill) const
{
    dTHXa(m_perl);
    if (fill == Fill::Empty)
        av_clear(array);
    for (const Value& value : values)
        av_push(array, NewValue(value));
}

void PerlValues::StoreTexts(AV* array, const std::vector<std::string>& texts, Fill fill) const
{
    dTHXa(m_perl);
    if (fill == Fill::Empty)
        av_clear(array);
    for (const std::string& text : texts)
        av_push(array, newSVpvn(text.data(), text.size()));
}

void PerlValues::StoreNumbers(AV* array, const std::vector<double>& numbers, Fill fill) const
{
    dTHXa(m_perl);
    if (fill == Fill::Empty)
        av_clear(array);
    for (const double number : numbers)
        av_push(array, newSVnv(number));
}

} // namespace tw::quenra
