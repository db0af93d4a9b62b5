/*
 * Splits a mount table into lines and each line into fields, then keeps the device number, mount
 * point, file system type and source. Fields are split before their escapes are decoded, since a
 * decoded blank would part a path in two.
 */
#include "platform/posix/MountInfoLine.h"

#include "platform/posix/MountInfoField.h"

#include <algorithm>

namespace tw {
namespace {

// The fields of one line, parted by blanks alone; a run of blanks parts
// them like one.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        const std::string_view field = line.substr(0, blank);
        if (!field.empty())
            fields.push_back(field);
        if (blank == std::string_view::npos)
            break;
        line.remove_prefix(blank + 1);
    }
    return fields;
}

} // namespace

std::vector<MountInfoLine> mountInfoLines(std::string_view text)
{
    std::vector<MountInfoLine> mounts;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::vector<std::string_view> fields = fieldsOf(text.substr(0, end));
        // Advancing before the checks lets a skipped line go by without looping; the fields still
        // view the caller's text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const auto separator = std::find(fields.begin(), fields.end(), "-");
        // Optional fields make the position of "-" vary, so it is searched for. Six fields must
        // precede it, and type and source must follow: 3 with the dash itself.
        if (separator == fields.end() || separator - fields.begin() < 6 || fields.end() - separator < 3)
            continue;
        mounts.push_back({ std::string(fields[2]), mountInfoField(fields[4]), mountInfoField(*(separator + 1)),
            mountInfoField(*(separator + 2)) });
    }
    return mounts;
}

} // namespace tw
