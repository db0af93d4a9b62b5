/*
 * Splits the column text of a table creation into definitions and checks the form of a size.
 * Parsing does not validate: types are only lowered in case and sizes are kept as written, so
 * isValidColumnSize has to be asked separately.
 */
#include "libs/odbc/src/ColumnList.h"

#include "platform/odbc/OdbcText.h"

namespace tw::odbc {

namespace {

bool isDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::vector<ColumnDefinition> parseColumnList(std::string_view text)
{
    std::vector<ColumnDefinition> columns;
    constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
    for (;;) {
        const size_t start = text.find_first_not_of(kWhiteSpace);
        if (start == std::string_view::npos) {
            return columns;
        }
        text.remove_prefix(start);
        // Only a blank ends a token; a tab inside one stays part of it. The text starts with a
        // non-blank here, so every turn consumes something and the loop ends.
        const size_t blank = text.find(' ');
        std::string_view token = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank);
        // Trailing white space other than blanks belongs to the last token only.
        token = token.substr(0, token.find_last_not_of(kWhiteSpace) + 1);
        const size_t first = token.find('=');
        if (first == std::string_view::npos) {
            continue;
        }
        const size_t second = token.find('=', first + 1);
        ColumnDefinition column;
        column.name = std::string(token.substr(0, first));
        // For "name=varchar=20", first is 4 and second is 12, so the type is the 7 characters from
        // 5 and the size is "20".
        column.type = toLowerAscii(
            token.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
        if (second != std::string_view::npos) {
            column.size = std::string(token.substr(second + 1));
        }
        columns.push_back(std::move(column));
    }
}

bool isValidColumnSize(std::string_view size)
{
    const size_t comma = size.find(',');
    if (comma == std::string_view::npos) {
        return isDigits(size);
    }
    // "10,2" passes; "10," fails on its empty part and "1,2,3" on "2,3".
    return isDigits(size.substr(0, comma)) && isDigits(size.substr(comma + 1));
}

} // namespace tw::odbc
