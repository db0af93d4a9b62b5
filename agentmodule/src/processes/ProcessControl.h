#pragma once
// Quenra::TerminateProcess and Quenra::SetPriorityClass: acting on one
// process given by its identifier (a decimal text).
//
// A process is opened when it exists and the caller may signal it;
// identifiers 0 and below name no process (they would name process groups).
// Terminating sends SIGKILL: the exit code the script asks for cannot be
// chosen. A priority class sets the nice value of every thread of the
// process; a list of its threads that fails part way is a failure. Failures give false and an error text "<context>:
// <message>
// (<code>)" with the context "OpenProcess()", "TerminateProcess()" or
// "SetPriorityClass()".

#include <string>
#include <string_view>

namespace tw::quenra::processes {

bool TerminateProcess(std::string_view process, std::string_view exitCode, std::string& error);
bool SetPriorityClass(std::string_view process, std::string_view priority, std::string& error);

} // namespace tw::quenra::processes
