/*
 * Keeps extra values per account in one text file that is read whole and written whole. Reading
 * splits each line at its first two tabs into a nested map and sets aside the lines that do not
 * split; writing puts out the map, then those lines. Every change follows the same order: take the
 * lock, load, edit the map, save. Plain reads take no lock and rely on the file being replaced
 * atomically.
 */
#include "platform/accounts/SideStore.h"

#include "platform/accounts/AccountErrors.h"
#include "platform/codec/HexDigits.h"
#include "platform/codec/PercentEscapes.h"

#include <syslog.h>

namespace tw::accounts {
namespace {

std::string escaped(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        // Taken as unsigned so that the bytes of UTF-8 letters, 0x80 and above, are not negative
        // and so below 0x20 where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        // Tabs and newlines would otherwise split a record, and a bare "%" could be read back as
        // an escape: "a", tab, "b" becomes "a%09b", and "%" becomes "%25".
        if (byte < 0x20 || c == '%' || c == '\t') {
            codec::appendPercentEscape(result, byte);
        } else {
            result += c;
        }
    }
    return result;
}

std::string unescaped(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. A "%" cut short or followed by anything but two
        // hex digits stays as it is, so "5%" reads as "5%".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = codec::hexDigitValue(text[i + 1]);
            const int low = codec::hexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                result += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

} // namespace

SideStore::SideStore(const AccountsRoot& root)
    : m_file(root.file("var/lib/tarnwell/accounts"))
{
}

Result<SideStore::Contents> SideStore::load() const
{
    Contents contents;
    const Result<std::string> text = readTextFile(m_file);
    // Only a store that is not there is empty: a change written over one that
    // could not be read would lose every other account's values.
    if (!text && text.status().code() == kFileNotFound)
        return contents;
    if (!text)
        return text.status();
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < text->size()) {
        ++number;
        std::size_t end = text->find('\n', start);
        // The last line may lack its newline; `start` then passes the size and the loop ends.
        if (end == std::string::npos)
            end = text->size();
        const std::string_view line(text->data() + start, end - start);
        start = end + 1;
        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
        if (second != std::string_view::npos) {
            // Tabs after the second belong to the value. Of two records with the same account and
            // key, the later one wins.
            contents.table[unescaped(line.substr(0, first))][std::string(line.substr(first + 1, second - first - 1))]
                = unescaped(line.substr(second + 1));
        } else if (!line.empty()) {
            // One line that holds no record must not cost the records around
            // it, nor itself at the next change.
            ::syslog(LOG_WARNING, "tarnwell accounts: skipped damaged line %zu of %s", number, m_file.c_str());
            contents.unreadLines.emplace_back(line);
        }
    }
    return contents;
}

Status SideStore::save(const Contents& contents) const
{
    std::string text;
    for (const auto& [account, values] : contents.table)
        for (const auto& [key, value] : values)
            text += escaped(account) + '\t' + escaped(key) + '\t' + escaped(value) + '\n';
    // These lines hold fewer than two tabs, so the next load sets them aside again instead of
    // taking them for records.
    for (const std::string& line : contents.unreadLines)
        text += line + '\n';
    return writeTextFileAtomically(m_file, text, 0600);
}

SideValues SideStore::valuesOf(std::string_view account) const
{
    // An error in loading is dropped here, so a caller cannot tell an unreadable store from an
    // account without values.
    Table table = all();
    const auto found = table.find(std::string(account));
    return found == table.end() ? SideValues() : std::move(found->second);
}

std::map<std::string, SideValues> SideStore::all() const
{
    Result<Contents> contents = load();
    return contents ? std::move(contents->table) : Table();
}

Status SideStore::set(std::string_view account, const SideValues& values) const
{
    // Held until the method returns. The load must come after it: two processes that both loaded
    // first would each save its own change, and the later save would drop the earlier one.
    const Result<UniqueFd> lock = lockForChange(m_file);
    if (!lock)
        return lock.status();
    Result<Contents> loaded = load();
    if (!loaded)
        return loaded.status();
    Table& table = loaded->table;
    // This makes an entry for an account that had none; if no value is left in it at the end, it
    // is taken out again.
    SideValues& stored = table[std::string(account)];
    for (const auto& [key, value] : values) {
        if (value.empty())
            stored.erase(key);
        else
            stored[key] = value;
    }
    if (stored.empty())
        table.erase(std::string(account));
    return save(*loaded);
}

Status SideStore::rename(std::string_view account, std::string_view newName) const
{
    const Result<UniqueFd> lock = lockForChange(m_file);
    if (!lock)
        return lock.status();
    Result<Contents> loaded = load();
    if (!loaded)
        return loaded.status();
    Table& table = loaded->table;
    // Takes the whole entry out of the map, so nothing stays under the old name and the values can
    // be moved without a copy.
    auto found = table.extract(std::string(account));
    // Values left under the new name by an account deleted with the
    // system's own tools are no part of the renamed one.
    if (found.empty())
        return table.erase(std::string(newName)) == 0 ? Status::ok() : save(*loaded);
    found.key() = std::string(newName);
    // Inserting the extracted node itself would do nothing where the new name already has an
    // entry; this replaces that entry's values.
    table.insert_or_assign(found.key(), std::move(found.mapped()));
    return save(*loaded);
}

Status SideStore::remove(std::string_view account) const
{
    const Result<UniqueFd> lock = lockForChange(m_file);
    if (!lock)
        return lock.status();
    Result<Contents> loaded = load();
    if (!loaded)
        return loaded.status();
    Table& table = loaded->table;
    // An account without values is no error, and the file is then not written at all.
    if (table.erase(std::string(account)) == 0)
        return Status::ok();
    return save(*loaded);
}

} // namespace tw::accounts
