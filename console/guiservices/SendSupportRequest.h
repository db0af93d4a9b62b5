#pragma once
// The main window's "&E-mail Support...": a description of this computer
// and of every module loaded in the console's process, mailed as the
// attached file "My Configuration.txt" with the subject "Support Request"
// to the branding's support address, through the user's mail program.

namespace tw {
class MessageBoxPresenter;
}
namespace tw::mail {
class MailClient;
}
namespace tw::settings {
class CResellerConfig;
}

namespace tw {

// The file's lines: "", "Host Computer", "=============", "", the host
// lines, "", "Executable / DLL's.", "===================", "", then per
// module "  <path>", its version lines each after "    ", and "". Under the
// busy cursor; the result of MailTextFile (false after its box or entry).
bool SendSupportRequest(mail::MailClient& mail, MessageBoxPresenter& boxes, const settings::CResellerConfig& branding);

} // namespace tw
