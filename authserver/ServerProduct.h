#pragma once
// The server's product texts, shown in banners, reports and the service unit.

namespace tw::authserver {

inline constexpr const char* kProductTitle = "KOR Authorization Server v2.3";
inline constexpr const char* kDisplayName = "KOR Authorization Server";
// The built-in service name (the "service" setting may name another).
inline constexpr const char* kBuiltInServiceName = "Tarnwell Authorization Server";
inline constexpr const char* kNoticeText = "Copyright (c) QUENRA. Part of the Tarnwell system-management suite.";

// The server's log files.
inline constexpr const char* kLogFileName = "KOR Authorization Logfile.txt";
inline constexpr const char* kLogBaseName = "KOR Authorization Logfile";
inline constexpr const char* kLogExtension = "txt";

} // namespace tw::authserver
