/*
 * Turns queries and commands about printers and jobs into IPP requests and the answers into plain
 * structs or a Status. A public call on PrintServer holds SIGPIPE, opens a connection, builds a
 * request and passes it to send, which maps a refusal to a Windows error code. groups then cuts a
 * listing's response into one set of attributes per printer or job. A printer's name is checked
 * before the connection is opened, and a job is checked to be the queue's before a command reaches
 * it.
 */
#include "platform/printers/PrintServer.h"

#include <cups/cups.h>
#include <memory>
#include <mutex>
#include <signal.h>

#include "common/text/HostPortText.h"
#include "platform/codec/CharClass.h"
#include "platform/codec/PercentEscapes.h"
#include "platform/posix/PipeSignalBlock.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::printers {
namespace {

// The limit for connecting, 30 seconds, handed to httpConnect2.
constexpr int kConnectMilliseconds = 30000;

// libcups, the first time it is used, sets SIGPIPE ignored for the whole
// process (so that a server hanging up cannot end the program) and leaves
// it so: every program the caller then starts would inherit it ignored, and
// a writer whose reader has gone would no longer end. Its start-up runs once
// here with the caller's disposition put back after it, and each call holds
// SIGPIPE blocked on its own thread instead.
class PipeSignalHeld {
public:
    // m_block is built before this body runs. Threads that make their first call at the same time
    // wait in call_once until the start-up is over, so none goes on with the disposition half
    // restored.
    PipeSignalHeld()
    {
        static std::once_flag started;
        std::call_once(started, [] {
            struct sigaction previous { };
            ::sigaction(SIGPIPE, nullptr, &previous);
            httpInitialize();
            ::sigaction(SIGPIPE, &previous, nullptr);
        });
    }

private:
    // Callers declare their PipeSignalHeld first, so it is destroyed last: the signal is still
    // held while the response is freed and the connection closed.
    PipeSignalBlock m_block;
};

struct HttpDeleter {
    void operator()(http_t* http) const { httpClose(http); }
};
// ippDelete frees the attributes along with the message, so pointers kept in a Group are good only
// as long as the Ipp they came from.
struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpDeleter>;
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

struct Endpoint {
    // Without brackets for an IPv6 address; for the local scheduler it may be the path of a
    // socket, as cupsServer gives it.
    std::string host;
    int port = 0;
};

// "name:port", "[address]:port" and "[address]" as written; a bare IPv6
// address, whose colons name no port, and a text without a port take the
// scheduler's. The host goes without brackets: the URIs add their own.
Endpoint endpointOf(const std::string& server)
{
    // Host and port both come from libcups's own configuration here.
    if (server.empty())
        return { cupsServer(), ippPort() };
    const std::optional<text::HostPort> parsed = text::ParseHostPort(server);
    if (!parsed)
        return { server, ippPort() };
    // "[::1]:8631" gives host "::1" and port 8631; "[::1]" gives the same host and ippPort().
    return { parsed->host, parsed->port ? int { *parsed->port } : ippPort() };
}

Result<Http> connect(const Endpoint& endpoint)
{
    // AF_UNSPEC accepts IPv4 and IPv6 alike. Whatever the reason for a null result, the caller
    // sees ERROR_BAD_NETPATH.
    http_t* http = httpConnect2(endpoint.host.c_str(), endpoint.port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED,
        1, kConnectMilliseconds, nullptr);
    if (http == nullptr)
        return Status::error("cannot reach the print server " + endpoint.host + ":" + std::to_string(endpoint.port),
            int(winerror::ERROR_BAD_NETPATH));
    return Http(http);
}

// The Windows code of a refused IPP request; what was not found is a
// printer unless the request names a job.
int codeOf(ipp_status_t status, bool aboutJob)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        // The same IPP status serves both: pausing an unknown queue gives
        // ERROR_INVALID_PRINTER_NAME, cancelling an unknown job ERROR_INVALID_PARAMETER.
        return int(aboutJob ? winerror::ERROR_INVALID_PARAMETER : winerror::ERROR_INVALID_PRINTER_NAME);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return int(winerror::ERROR_ACCESS_DENIED);
    // "Not possible" is the answer to an operation that the job's or printer's state does not
    // allow.
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
    case IPP_STATUS_ERROR_BAD_REQUEST:
        return int(winerror::ERROR_INVALID_PARAMETER);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return int(winerror::ERROR_BAD_NETPATH);
    // Also taken when there is no response although the status names no error.
    default:
        return int(winerror::ERROR_GEN_FAILURE);
    }
}

// Sends the request; the response when the server accepted it.
Result<Ipp> send(http_t* http, ipp_t* request, const char* resource, bool aboutJob = false)
{
    // cupsDoRequest frees the request whether it succeeds or not, so callers hand over the pointer
    // and must not use it again.
    Ipp response(cupsDoRequest(http, request, resource));
    // libcups keeps the last error per thread, and its next request replaces it, so it is read
    // right away.
    const ipp_status_t status = cupsLastError();
    // The successful statuses are the ones up to IPP_STATUS_OK_EVENTS_COMPLETE, among them those
    // that report ignored attributes. A response may come with an error status, so the pointer
    // alone does not tell success.
    if (response == nullptr || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return Status::error(std::string("print server: ") + cupsLastErrorString(), codeOf(status, aboutJob));
    return response;
}

std::string uriFor(const Endpoint& endpoint, const char* kind, const std::string& name)
{
    char uri[HTTP_MAX_URI] = {};
    // The name is an argument of the format, not part of it, so a "%" in it is data. It is escaped
    // on the way: the queue "100%" ends the URI as "/printers/100%25".
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, endpoint.host.c_str(), endpoint.port,
        "/%s/%s", kind, name.c_str());
    return uri;
}

std::string text(ipp_attribute_t* attribute)
{
    // A missing attribute, or one that holds no string, reads as empty, so an answer that lacks
    // some fields still fills a record. Of several values the first is taken.
    const char* value = attribute != nullptr ? ippGetString(attribute, 0, nullptr) : nullptr;
    return value != nullptr ? value : "";
}

std::int32_t integer(ipp_attribute_t* attribute)
{
    // 0 stands for a missing attribute, as the empty text does in text().
    return attribute != nullptr ? ippGetInteger(attribute, 0) : 0;
}

// The attributes of one object group, from `first` up to the next separator.
class Group {
public:
    // Keeps the pointer only; the attribute still belongs to the response.
    void Take(ipp_attribute_t* attribute) { m_attributes.push_back(attribute); }
    ipp_attribute_t* Find(std::string_view name) const
    {
        for (ipp_attribute_t* attribute : m_attributes) {
            const char* own = ippGetName(attribute);
            // Compares the characters, not the pointers, as `name` is a string_view. The first
            // match wins, and text() and integer() accept the nullptr of no match.
            if (own != nullptr && name == own)
                return attribute;
        }
        return nullptr;
    }
    bool Empty() const { return m_attributes.empty(); }

private:
    std::vector<ipp_attribute_t*> m_attributes;
};

// One Group per object of kind `tag`. With operation attributes, printer A, a separator and
// printer B, the first part adds nothing, the separator closes A and the end of the list closes B.
// The position of the walk is kept in the response itself, so no other walk over it may run inside
// this loop.
std::vector<Group> groups(ipp_t* response, ipp_tag_t tag)
{
    std::vector<Group> result;
    Group current;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
         attribute = ippNextAttribute(response)) {
        if (ippGetGroupTag(attribute) != tag || ippGetName(attribute) == nullptr) {
            // Several separators or foreign attributes in a row must not make empty records.
            if (!current.Empty())
                result.push_back(std::move(current));
            // A moved-from group has no defined content, so a new one takes its place.
            current = Group();
            continue;
        }
        current.Take(attribute);
    }
    // No separator follows the last object.
    if (!current.Empty())
        result.push_back(std::move(current));
    return result;
}

// The queue's name a printer URI ends in. The URI spells a "%" or a byte
// beyond ASCII of the name as a percent escape ("100%25" for "100%"), which
// is read back; a segment with a stray "%" stays as it stands.
std::string lastSegment(const std::string& uri)
{
    const std::size_t slash = uri.rfind('/');
    const std::string segment = slash == std::string::npos ? uri : uri.substr(slash + 1);
    return codec::percentDecoded(segment).value_or(segment);
}

// The result is a bare pointer for send, which takes it over. ippNewRequest has already put in the
// charset and language, which IPP wants first, with the target URI after them; callers add their
// own attributes behind these.
ipp_t* request(ipp_op_t operation, const std::string& printerUri)
{
    ipp_t* ipp = ippNewRequest(operation);
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri.c_str());
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return ipp;
}

// The print server finds a job by its id alone, whatever queue the request
// names, so a job is checked to be the queue's before it is changed. Queue
// names are compared as the server compares them, ASCII letters in any case.
Status checkJobOfPrinter(http_t* http, const std::string& printerUri, std::int32_t jobId)
{
    ipp_t* ipp = request(IPP_OP_GET_JOB_ATTRIBUTES, printerUri);
    ippAddInteger(ipp, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-printer-uri");
    // Sent as a request about a job, so an unknown id gives ERROR_INVALID_PARAMETER, the same code
    // as a job of another queue below.
    auto response = send(http, ipp, "/jobs", true);
    if (!response)
        return response.status();
    const std::vector<Group> jobs = groups(response->get(), IPP_TAG_JOB);
    // The empty check comes first, as front() needs an element. Only the decoded queue names are
    // compared: the server may write its host differently in the job's URI than this connection
    // does.
    if (jobs.empty()
        || !text::EqualsNoCaseAscii(lastSegment(text(jobs.front().Find("job-printer-uri"))), lastSegment(printerUri)))
        return Status::error("print server: the job is another queue's", int(winerror::ERROR_INVALID_PARAMETER));
    return Status::ok();
}

// A connection to the print server, with the endpoint its URIs name.
struct Connection {
    Endpoint endpoint;
    Http http;
};

Result<Connection> connectTo(const std::string& server)
{
    Endpoint endpoint = endpointOf(server);
    auto http = connect(endpoint);
    if (!http)
        return http.status();
    // The endpoint is moved out only now, after connect has used it.
    return Connection { std::move(endpoint), std::move(*http) };
}

// A connection for requests about `printer`, once its name is sound.
Result<Connection> connectFor(const std::string& server, const std::string& printer)
{
    // Checked first, so a bad name fails without any network traffic and never gets into a URI.
    if (Status status = CheckPrinterName(printer); !status)
        return status;
    return connectTo(server);
}

} // namespace

Status CheckPrinterName(const std::string& name)
{
    // The limit counts bytes, not letters: a "ü" in UTF-8 takes two of the 127.
    bool sound = !name.empty() && name.size() <= 127;
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there
    // and fail the comparison with 0x20. The blank and the control characters do fail it; 0x7F
    // lies above and is named by itself.
    for (const char c : name)
        sound = sound && static_cast<unsigned char>(c) > 0x20 && c != 0x7F && c != '/' && c != '#' && c != '\\';
    if (!sound)
        return Status::error("invalid printer name: " + name, int(winerror::ERROR_INVALID_PRINTER_NAME));
    return Status::ok();
}

PrintServer::PrintServer(std::string server)
    : m_server(std::move(server))
{
}

Result<std::vector<PrinterInfo>> PrintServer::Printers() const
{
    const PipeSignalHeld held;
    auto connection = connectTo(m_server);
    if (!connection)
        return connection.status();
    // Built without request(), as this operation is about no single printer and has no printer URI
    // to give.
    ipp_t* ipp = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    auto response = send(connection->http.get(), ipp, "/");
    if (!response) {
        // A server without any queue answers "not found", which is an empty list here and not a
        // failure.
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            return std::vector<PrinterInfo> {};
        return response.status();
    }
    std::string defaultName;
    // Failing to learn the default does not fail the listing: the name stays empty and no printer
    // is marked.
    if (auto answer = send(connection->http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"))
        defaultName = text(ippFindAttribute(answer->get(), "printer-name", IPP_TAG_NAME));
    std::vector<PrinterInfo> printers;
    for (const Group& group : groups(response->get(), IPP_TAG_PRINTER)) {
        PrinterInfo printer;
        printer.name = text(group.Find("printer-name"));
        printer.info = text(group.Find("printer-info"));
        printer.location = text(group.Find("printer-location"));
        printer.deviceUri = text(group.Find("device-uri"));
        printer.makeAndModel = text(group.Find("printer-make-and-model"));
        printer.documentFormat = text(group.Find("document-format-default"));
        // PrinterState has IPP's own numbers, so a 5 becomes Stopped without a table.
        printer.state = static_cast<PrinterState>(integer(group.Find("printer-state")));
        // The one attribute here read with all its values; "none" is IPP's word for no reason and
        // is left out.
        if (ipp_attribute_t* reasons = group.Find("printer-state-reasons")) {
            for (int i = 0; i < ippGetCount(reasons); ++i) {
                const char* reason = ippGetString(reasons, i, nullptr);
                if (reason != nullptr && std::string_view(reason) != "none")
                    printer.stateReasons.emplace_back(reason);
            }
        }
        printer.type = static_cast<std::uint32_t>(integer(group.Find("printer-type")));
        ipp_attribute_t* shared = group.Find("printer-is-shared");
        printer.shared = shared != nullptr && ippGetBoolean(shared, 0) != 0;
        // A printer without a name must not match an empty default.
        printer.isDefault = !printer.name.empty() && printer.name == defaultName;
        printer.queuedJobs = integer(group.Find("queued-job-count"));
        printer.pagesPerMinute = integer(group.Find("pages-per-minute"));
        printer.defaultJobPriority = integer(group.Find("job-priority-default"));
        printers.push_back(std::move(printer));
    }
    return printers;
}

Result<std::vector<JobInfo>> PrintServer::Jobs(const std::string& printer) const
{
    const PipeSignalHeld held;
    auto connection = connectFor(m_server, printer);
    if (!connection)
        return connection.status();
    ipp_t* ipp = request(IPP_OP_GET_JOBS, uriFor(connection->endpoint, "printers", printer));
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    // Without this the server would answer with little more than each job's id and URI, and the
    // fields below would stay empty.
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    auto response = send(connection->http.get(), ipp, "/");
    if (!response)
        return response.status();
    std::vector<JobInfo> jobs;
    for (const Group& group : groups(response->get(), IPP_TAG_JOB)) {
        JobInfo job;
        job.id = integer(group.Find("job-id"));
        // Decoded from the URI, so it equals the name by which the queue is listed.
        job.printer = lastSegment(text(group.Find("job-printer-uri")));
        job.name = text(group.Find("job-name"));
        job.user = text(group.Find("job-originating-user-name"));
        job.host = text(group.Find("job-originating-host-name"));
        job.stateMessage = text(group.Find("job-printer-state-message"));
        job.state = static_cast<JobState>(integer(group.Find("job-state")));
        job.priority = integer(group.Find("job-priority"));
        job.kilobytes = integer(group.Find("job-k-octets"));
        job.impressions = integer(group.Find("job-impressions"));
        job.impressionsCompleted = integer(group.Find("job-impressions-completed"));
        // A time the job has not reached carries no integer and reads as 0.
        job.created = integer(group.Find("time-at-creation"));
        job.processingStarted = integer(group.Find("time-at-processing"));
        job.completed = integer(group.Find("time-at-completed"));
        jobs.push_back(std::move(job));
    }
    return jobs;
}

Status PrintServer::Job(const std::string& printer, std::int32_t jobId, JobCommand command) const
{
    const PipeSignalHeld held;
    auto connection = connectFor(m_server, printer);
    if (!connection)
        return connection.status();
    // Indexed by JobCommand, so the order must stay Hold, Release, Cancel, Restart: Cancel is 2
    // and picks IPP_OP_CANCEL_JOB.
    static constexpr ipp_op_t kOperations[]
        = { IPP_OP_HOLD_JOB, IPP_OP_RELEASE_JOB, IPP_OP_CANCEL_JOB, IPP_OP_RESTART_JOB };
    const std::string uri = uriFor(connection->endpoint, "printers", printer);
    // Must come before the command, which the server would carry out by the id alone.
    if (Status own = checkJobOfPrinter(connection->http.get(), uri, jobId); !own)
        return own;
    ipp_t* ipp = request(kOperations[static_cast<int>(command)], uri);
    ippAddInteger(ipp, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    auto response = send(connection->http.get(), ipp, "/jobs", true);
    return response ? Status::ok() : response.status();
}

Status PrintServer::Printer(const std::string& printer, PrinterCommand command) const
{
    const PipeSignalHeld held;
    auto connection = connectFor(m_server, printer);
    if (!connection)
        return connection.status();
    const std::string uri = uriFor(connection->endpoint, "printers", printer);
    // IPP is asked for the job first: the queue's jobs are listed, and the first one in state
    // Processing is cancelled through Job. Both calls open connections of their own. With no such
    // job the result is ERROR_INVALID_PARAMETER.
    if (command == PrinterCommand::CancelCurrentJob) {
        auto jobs = Jobs(printer);
        if (!jobs)
            return jobs.status();
        for (const JobInfo& job : *jobs) {
            if (job.state == JobState::Processing)
                return Job(printer, job.id, JobCommand::Cancel);
        }
        return Status::error("the printer prints no job", int(winerror::ERROR_INVALID_PARAMETER));
    }
    // Indexed by PrinterCommand. The first entry keeps the place of CancelCurrentJob, handled
    // above, so that Delete, 1, picks IPP_OP_CUPS_DELETE_PRINTER; a new command needs its entry at
    // the same position.
    static constexpr ipp_op_t kOperations[] = { IPP_OP_CANCEL_JOB, IPP_OP_CUPS_DELETE_PRINTER, IPP_OP_PAUSE_PRINTER,
        IPP_OP_RESUME_PRINTER, IPP_OP_PURGE_JOBS };
    auto response = send(connection->http.get(), request(kOperations[static_cast<int>(command)], uri), "/admin/");
    return response ? Status::ok() : response.status();
}

} // namespace tw::printers
