/*
 * Gives each kind of request the number that tells the server what a message asks for, so a value
 * must match the server's and stand for one request only.
 */
#pragma once
// The opcodes of the console's requests to the authorization server.

#include <cstdint>

namespace tw::connections::opcode {

// The numbers have gaps (2, 4, 6, 8, 10 and 16 to 18 are not defined here), so a value cannot be
// found by counting lines.
inline constexpr std::uint32_t kRegGetInt = 1;
inline constexpr std::uint32_t kRegGetString = 3;
inline constexpr std::uint32_t kRegSetInt = 5;
inline constexpr std::uint32_t kRegSetString = 7;
inline constexpr std::uint32_t kRegisterUser = 9;
inline constexpr std::uint32_t kReadFile = 11;
inline constexpr std::uint32_t kWriteFile = 12;
inline constexpr std::uint32_t kGetUsers = 13;
// Sent before kSvrResponse: its reply brings the server's challenge that the response answers.
inline constexpr std::uint32_t kSvrChallenge = 14;
inline constexpr std::uint32_t kSvrResponse = 15;
inline constexpr std::uint32_t kServerVersion = 19;
inline constexpr std::uint32_t kUseInstallationKey = 20;
inline constexpr std::uint32_t kDomainInfo = 21;
inline constexpr std::uint32_t kNewSession = 22;
inline constexpr std::uint32_t kSaveStatusReport = 23;
inline constexpr std::uint32_t kGetStatusSummary = 24;
inline constexpr std::uint32_t kGetStatusReport = 25;
inline constexpr std::uint32_t kConfigFlags = 26;
inline constexpr std::uint32_t kTakeLock = 27;
inline constexpr std::uint32_t kReleaseLock = 28;
inline constexpr std::uint32_t kForceLock = 29;
inline constexpr std::uint32_t kMarkLibraryChange = 30;
inline constexpr std::uint32_t kHasLibraryChanged = 31;

} // namespace tw::connections::opcode
