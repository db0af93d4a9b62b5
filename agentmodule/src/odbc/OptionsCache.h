#pragma once
// The agent module's options-cache functions (Quenra::KORAuthSvr...), each
// one call of the authorization-server client library KORAuthSvr001.
//
// The client library keeps the server address and its one connection for
// the process; every cache call connects by itself when no connection is
// open. `error` receives the text the library returned (the server's reply
// text, possibly empty also on success, or the library's own failure text),
// cut at kErrorTextLimit bytes; it is emptied first. Results and outputs are
// emptied at the start, so a failed call leaves them empty.

#include "agentmodule/src/core/Values.h"
#include "agentmodule/src/odbc/LibraryArguments.h"
#include "agentmodule/src/odbc/RecordHash.h"

#include <string>

namespace tw::quenra::odbc {

// Stores the host and `port`, a decimal text from 1 to 65535 (blanks around
// it allowed); any other text stores no port, so the connects fail with
// "the port is not a number from 1 to 65535". Connects nothing. Always true.
bool KORAuthSvrAddrPort(const std::string& host, const std::string& port);
// Closes the connection if one is open. Always true.
bool KORAuthSvrDisconnect();

// Writes `data` as the file, the lines joined with one LF between neighbours.
bool KORAuthSvrOptionsCacheWrite(const std::string& file, const Texts& data, std::string& error);
// The file's text cut at every LF; a text ending with LF gives a last empty
// element; CR characters stay.
bool KORAuthSvrOptionsCacheRead(const std::string& file, Texts& data, std::string& error);
bool KORAuthSvrOptionsCreateFolder(const std::string& file, std::string& error);
bool KORAuthSvrOptionsDeleteFile(const std::string& file, std::string& error);
// One record per list line under its line number ("0", "1", ...), with the
// TAB-separated fields "filename", "size", "date" and "owner"; a line with
// fewer fields gives fewer, and an empty last field is not stored.
bool KORAuthSvrOptionsListFiles(RecordHash& values, std::string& error);
// The same fields of the one file, directly, as texts.
bool KORAuthSvrOptionsStatFile(const std::string& filename, Record& values, std::string& error);
// `localfile` receives the path of the new local copy (mode 0600, removed by
// the caller), empty when the fetch fails.
bool KORAuthSvrOptionsCacheFetch(const std::string& file, std::string& localfile, std::string& error);

} // namespace tw::quenra::odbc
