// A fake QUENRA_Exchange (the Exchange 5.5 support library, of which no
// Linux form exists) for the module's tests: canned answers that echo what
// the module passed. Built whole, and without ExchangeReadAttribute
// (TW_FAKE_WITHOUT_READATTRIBUTE).
#include <cstdlib>
#include <cstring>
#include <string>

#define TW_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace fake_exchange {

// A list of NUL-ended entries and an empty one, as the library returns it.
char* list(const std::string& entries)
{
    char* const copy = static_cast<char*>(std::calloc(entries.size() + 2, 1));
    std::memcpy(copy, entries.data(), entries.size());
    return copy;
}

void write(char* buffer, std::size_t size, const std::string& text)
{
    const std::size_t length = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace fake_exchange

// Server "none": no fields, two records. Otherwise three columns and two
// records; the errors echo the names.
TW_FAKE_EXPORT int ExchangeBatchExport(
    const char* server, const char* names, unsigned* fields, unsigned* records, char** data, char** errors)
{
    using namespace std::string_literals;
    *fields = std::strcmp(server, "none") == 0 ? 0 : 3;
    *records = 2;
    *data = fake_exchange::list("Name\0Mail\0Title\0a\0a@x\0T1\0b\0b@x\0T2\0"s);
    *errors = fake_exchange::list("names=" + std::string(names) + '\0' + "second" + '\0');
    return 1;
}

TW_FAKE_EXPORT int ExchangeCreateMailbox(const char* server, const char* fields, const char* values,
    const char* basePoint, const char* container, int createAccount, int randomPassword, char* account, char* password,
    char** errors)
{
    fake_exchange::write(account, 1024,
        std::string(container != nullptr ? container : "(none)") + "|" + std::to_string(createAccount) + "|"
            + std::to_string(randomPassword) + "|" + basePoint);
    fake_exchange::write(password, 1024, "secret");
    *errors = fake_exchange::list(std::string(fields) + '\0' + values + '\0');
    return std::strcmp(server, "fail") != 0;
}

TW_FAKE_EXPORT int ExchangeModifyMailbox(const char* server, const char* basePoint, const char* container,
    const char* name, const char* fields, const char* values, char** errors)
{
    *errors = fake_exchange::list(
        std::string(basePoint) + "|" + container + "|" + name + '\0' + fields + '\0' + values + '\0');
    return std::strcmp(server, "fail") != 0;
}

TW_FAKE_EXPORT int ExchangeDeleteMailbox(const char* server, const char* basePoint, const char* container,
    const char* name, const char* account, int deleteAccount, char** errors)
{
    *errors = fake_exchange::list(std::string(basePoint) + "|" + container + "|" + name + "|" + account + "|"
        + std::to_string(deleteAccount) + '\0');
    return std::strcmp(server, "fail") != 0;
}

#ifndef TW_FAKE_WITHOUT_READATTRIBUTE
TW_FAKE_EXPORT int ExchangeReadAttribute(
    const char* server, const char* distname, const char* field, char* value, char* error)
{
    fake_exchange::write(value, 512, std::string(distname) + "/" + field);
    fake_exchange::write(error, 512, std::strcmp(server, "fail") == 0 ? "no such server" : "");
    return std::strcmp(server, "fail") != 0;
}
#endif

TW_FAKE_EXPORT void ExchangeFreeString(char* list)
{
    std::free(list);
}
