/*
 * Runs a cupsd from configuration files written into a temporary folder and drives it over IPP.
 * The constructor does the whole start: it writes cups-files.conf once and cupsd.conf through
 * UseFreePort, which is also handed to startOnOwnPort so that a new port can be picked and
 * written. A failed start throws nothing here but leaves a reason and the started flag false.
 * AddPrinter and SubmitJob each open their own connection to m_port, so they need a start that
 * succeeded.
 */
#include "platform/printers/tests/PrivateCupsd.h"

#include <cups/cups.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "testing/Loopback.h"
#include "testing/OwnPortStart.h"

namespace tw::testsupport {
namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";

// Lets unique_ptr close the connection on every way out of a method, the early error returns
// included.
struct HttpDeleter {
    void operator()(http_t* http) const { httpClose(http); }
};

} // namespace

// Opening a listener on ::1 shows whether the machine has IPv6 loopback. The probe is a temporary
// that is gone before the body runs, and its answer must be known before UseFreePort writes the
// Listen lines.
PrivateCupsd::PrivateCupsd()
    : m_ipv6(listenLoopbackV6().socket.isValid())
{
    if (!std::filesystem::exists(kCupsd)) {
        m_reason = "cupsd is not installed";
        return;
    }
    const std::string root = m_folder.path().string();
    for (const char* folder : { "spool", "cache", "state", "tmp", "log" })
        m_folder.makeFolder(folder);
    // cupsd refuses folders that others may write and reads them as its user.
    ::chmod(root.c_str(), 0755);
    UseFreePort();
    m_folder.write("cups-files.conf",
        "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " + root + "/cache\nStateDir " + root
            + "/state\nTempDir " + root + "/tmp\nErrorLog " + root + "/log/error_log\nAccessLog " + root
            + "/log/access_log\nPageLog " + root + "/log/page_log\nFileDevice Yes\nUser nobody\nGroup nogroup\n"
            + "SystemGroup root\n");
    // With -f cupsd does not fork into the background, so the child held in m_cupsd is the
    // scheduler itself and stopping it ends the server.
    ChildSpec spec;
    spec.arguments = { kCupsd, "-f", "-c", m_folder.file("cupsd.conf"), "-s", m_folder.file("cups-files.conf") };
    spec.outputFile = m_folder.file("log/output");
    // The command is the same for every port, because the port stands in cupsd.conf and not among
    // the arguments.
    const auto cupsd = [&spec] { return spec; };
    // Zero means that no start succeeded. The reason then joins what cupsd printed with its error
    // log, as either may hold the cause.
    if (startOnOwnPort(m_cupsd, m_port, cupsd, [this] { return UseFreePort(); }) == 0) {
        m_reason = "cupsd did not start: " + m_folder.read("log/output") + m_folder.read("log/error_log");
        return;
    }
    m_started = true;
}

std::uint16_t PrivateCupsd::UseFreePort()
{
    m_port = freeLoopbackPort();
    const std::string port = std::to_string(m_port);
    m_folder.write("cupsd.conf",
        "Listen 127.0.0.1:" + port + (m_ipv6 ? "\nListen [::1]:" + port : std::string())
            + "\nLogLevel warn\nDefaultAuthType None\nWebInterface No\nBrowsing No\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    return m_port;
}

PrivateCupsd::~PrivateCupsd()
{
    // Stops cupsd while its folder still exists: members are destroyed only after this body.
    m_cupsd.stop();
}

std::string PrivateCupsd::Server() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

Status PrivateCupsd::AddPrinter(
    const std::string& name, const std::string& info, const std::string& location, bool shared)
{
    const std::unique_ptr<http_t, HttpDeleter> http(
        httpConnect2("127.0.0.1", m_port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr));
    if (!http)
        return Status::error("no connection to cupsd");
    char uri[HTTP_MAX_URI];
    // The URI names the queue within the server and does not choose the connection. Port 0 leaves
    // the port out, and the coding flag escapes special characters in the name.
    httpAssembleURIf(
        HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", name.c_str());
    // This operation also modifies: a second call with the same name changes the existing queue.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, "file:///dev/null");
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, info.c_str());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-location", nullptr, location.c_str());
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-shared", shared ? 1 : 0);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    // cupsDoRequest frees the request, so only the response is deleted here. The outcome is read
    // from cupsLastError.
    ippDelete(cupsDoRequest(http.get(), request, "/admin/"));
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return Status::error(std::string("add printer: ") + cupsLastErrorString());
    return Status::ok();
}

Result<int> PrivateCupsd::SubmitJob(const std::string& printer, const std::string& title, const std::string& text)
{
    const std::unique_ptr<http_t, HttpDeleter> http(
        httpConnect2("127.0.0.1", m_port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr));
    if (!http)
        return Status::error("no connection to cupsd");
    const std::string document = m_folder.file("document-" + title);
    // The title becomes part of the file name, so it must be usable there, and a second job with
    // the same title overwrites the first one's file.
    m_folder.write("document-" + title, text);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(
        HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", printer.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/octet-stream");
    const std::string resource = "/printers/" + printer;
    ipp_t* response = cupsDoFileRequest(http.get(), request, resource.c_str(), document.c_str());
    ipp_attribute_t* id = response != nullptr ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    // A null response and one without a job-id both end as 0, which is no valid job id. The number
    // is copied out before ippDelete because the attribute belongs to the response.
    const int jobId = id != nullptr ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    if (jobId == 0)
        return Status::error(std::string("print job: ") + cupsLastErrorString());
    return jobId;
}

} // namespace tw::testsupport
