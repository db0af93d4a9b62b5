#pragma once
// The category and message texts of an event-log record, looked up in the
// message files of the record's event source (MessageFile.h).
//
// The source's key is "SYSTEM\CurrentControlSet\Services\EventLog\<log
// name>\<source name>" under the machine root of the registry; its values
// name the message files, with %NAME% environment references
// (ExpandEnvironmentText):
//   "CategoryMessageFile"   one file, the category texts (at most 260 bytes)
//   "EventMessageFile"      files separated by ";", the event texts (at most
//                           4096 bytes; the category file when
//                           "CategoryMessageFile" cannot be read, then at
//                           most 260 bytes and one file)
//   "ParameterMessageFile"  files separated by ";", the texts of "%%<number>"
//                           parameters (at most 4096 bytes)
// A file name may hold at most 260 characters once expanded.
//
// Neither routine fails: what cannot be found gives the empty category text
// and, for the message, the insertion strings joined by CR LF.
// They read the registry and the files; safe from any thread. For many
// records at once, EventTextCache gives the same texts with fewer reads.

#include <cstddef>
#include <string>
#include <string_view>

#include "agentmodule/src/registry/EventRecord.h"

namespace tw::quenra::registry {

// The caller's buffer for a message text is 64 KB, its NUL included.
inline constexpr std::size_t kMaxEventMessageText = 65535;
// "%%<number>" replacements in one message text, parameter texts that hold
// "%%<number>" in turn included; the rest stay as they are.
inline constexpr std::size_t kMaxParameterReplacements = 1024;

// The category file's text for the record's category, cut at its first CR
// LF; the empty text when there is none.
std::string EventCategoryText(std::string_view logName, const EventRecord& record);

// The record's message: the first message file that has a text for the
// event identifier gives it, with the insertion strings put in and its own
// line breaks as blanks; without one, the insertion strings joined by CR LF.
// When the source's key exists, every "%%<number>" is then replaced by the
// parameter file's text for the number (without a final CR LF when the text
// is longer than two characters), left to right, the scan going on at the
// replaced text so that a "%%<number>" inside it is replaced in turn; a
// number the file does not know stays as it is. At most
// kMaxEventMessageText bytes, cut at a character boundary.
std::string EventMessageText(std::string_view logName, const EventRecord& record);

} // namespace tw::quenra::registry
