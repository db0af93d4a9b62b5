/*
 * Plays the server side of SMTP for the tests, from a thread the constructor starts. That thread
 * runs serve(), which accepts clients one after another and hands each to converse(); converse()
 * answers the commands through a Channel and fills one Mail. The certificate and key for STARTTLS
 * pass between the two threads as PEM files in the temporary folder, written before the thread
 * starts. `mails` has no lock: the thread appends to it, so a test reads it after Finish() has
 * joined the thread.
 */
#include "platform/mail/tests/SmtpListener.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <poll.h>
#include <sys/socket.h>

#include <cstdio>
#include <memory>

namespace tw::testsupport {

namespace smtp_listener {

// These deleters let unique_ptr release the OpenSSL objects and the files on every early return.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The certificate stands as issuer and as subject in the context because it signs itself.
// X509_add_ext stores a copy, so the extension is freed whether or not it was added; -1 appends it
// after those already there.
bool addExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
        return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A self-signed certificate for 127.0.0.1 and "localhost", valid for an hour.
bool makeCertificate(std::unique_ptr<EVP_PKEY, KeyFree>& key, std::unique_ptr<X509, CertificateFree>& certificate)
{
    key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    certificate.reset(X509_new());
    if (!key || !certificate)
        return false;
    X509* made = certificate.get();
    // Version numbers count from zero: 2 means X.509 version 3, the one that may carry extensions.
    X509_set_version(made, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
    // The validity starts a minute in the past, so a client that checks at once finds it already
    // begun.
    X509_gmtime_adj(X509_getm_notBefore(made), -60);
    X509_gmtime_adj(X509_getm_notAfter(made), 3600);
    X509_set_pubkey(made, key.get());
    X509_NAME* name = X509_get_subject_name(made);
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(made, name);
    return addExtension(made, NID_basic_constraints, "critical,CA:TRUE")
        && addExtension(made, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1")
        && X509_sign(made, key.get(), EVP_sha256()) > 0;
}

// One conversation's socket, plain or, after STARTTLS, private.
class Channel {
public:
    explicit Channel(int socket)
        : m_socket(socket)
    {
    }

    // From here on ReadLine() and Reply() go through TLS. SSL_set_fd does not take the socket
    // over: freeing the SSL leaves it open, and serve() closes it.
    bool StartTls(SSL_CTX* context)
    {
        m_ssl.reset(SSL_new(context));
        return m_ssl && SSL_set_fd(m_ssl.get(), m_socket) == 1 && SSL_accept(m_ssl.get()) == 1;
    }
    bool IsPrivate() const { return m_ssl != nullptr; }
    // Reads nothing and returns once the socket is shut down.
    void WaitForHangUp() const
    {
        // POLLIN is not asked for, so message bytes piling up in the socket do not end the wait.
        // An interrupted poll leaves revents at 0 and the loop goes on.
        pollfd hangUp { m_socket, POLLRDHUP, 0 };
        while (poll(&hangUp, 1, -1) == 0 || (hangUp.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0) { }
    }

    // One line without its CR LF; false when the peer closed.
    bool ReadLine(std::string& line)
    {
        line.clear();
        char c = 0;
        // Reading byte by byte takes nothing past the line end: what follows the STARTTLS line
        // belongs to the handshake and must still be in the socket for SSL_accept.
        while (read(c)) {
            if (c == '\n') {
                // Just the CR before the LF goes; a CR elsewhere stays in the line, where a test
                // can see it.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return true;
            }
            line += c;
        }
        return false;
    }

    bool Reply(const std::string& text)
    {
        const std::string line = text + "\r\n";
        if (m_ssl)
            return SSL_write(m_ssl.get(), line.data(), static_cast<int>(line.size())) == static_cast<int>(line.size());
        return sendAll(m_socket, line.data(), line.size());
    }

private:
    bool read(char& c)
    {
        if (m_ssl)
            return SSL_read(m_ssl.get(), &c, 1) == 1;
        return receiveAll(m_socket, &c, 1);
    }

    int m_socket;
    std::unique_ptr<SSL, SslFree> m_ssl;
};

std::string argumentOf(const std::string& line)
{
    const std::size_t colon = line.find(':');
    return colon == std::string::npos ? std::string() : line.substr(colon + 1);
}

// "authorisation NUL user NUL password" from base64.
void readPlain(const std::string& encoded, SmtpListener::Mail& mail)
{
    std::string decoded(encoded.size(), '\0');
    // EVP_DecodeBlock counts three bytes for each group of four, padding included, so every "=" at
    // the end takes one off. NUL "ops" NUL "secret" is 11 bytes, sent as 16 characters with one
    // "=": the call reports 12, corrected to 11.
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
        reinterpret_cast<const unsigned char*>(encoded.data()), static_cast<int>(encoded.size()));
    if (length < 0)
        return;
    for (auto at = encoded.rbegin(); at != encoded.rend() && *at == '='; ++at)
        --length;
    decoded.resize(static_cast<std::size_t>(length));
    const std::size_t first = decoded.find('\0');
    // A missing first NUL carries npos over, so one check covers both. With NULs at 0 and 4 the
    // user is the 3 bytes from 1 and the password all from 5.
    const std::size_t second = first == std::string::npos ? first : decoded.find('\0', first + 1);
    if (second == std::string::npos)
        return;
    mail.user = decoded.substr(first + 1, second - first - 1);
    mail.password = decoded.substr(second + 1);
}

// Whatever way the conversation ends, `mail` keeps what came before, and serve() records it.
void converse(Channel& channel, SSL_CTX* context, bool stallInData, SmtpListener::Mail& mail)
{
    if (!channel.Reply("220 localhost ESMTP test"))
        return;
    std::string line;
    while (channel.ReadLine(line)) {
        // Four characters tell the commands apart, so STARTTLS is compared as "STAR".
        const std::string verb = line.substr(0, 4);
        if (verb == "EHLO" || verb == "HELO") {
            channel.Reply("250-localhost");
            // Offered while the channel is in clear; the EHLO a client repeats after the handshake
            // gets a list without it. "250-" announces further lines, "250 " is the last.
            if (context != nullptr && !channel.IsPrivate())
                channel.Reply("250-STARTTLS");
            channel.Reply("250 AUTH PLAIN");
        } else if (verb == "STAR" && context != nullptr && !channel.IsPrivate()) {
            channel.Reply("220 go ahead");
            if (!channel.StartTls(context))
                return;
            mail.privateChannel = true;
        } else if (verb == "AUTH") {
            mail.authenticatedInClear = !channel.IsPrivate();
            // "AUTH PLAIN " is 11 characters long, so a response sent along starts at index 11.
            // Without one, an empty 334 challenge asks for it on the next line.
            std::string response = line.size() > 11 ? line.substr(11) : std::string();
            if (response.empty() && (!channel.Reply("334 ") || !channel.ReadLine(response)))
                return;
            readPlain(response, mail);
            channel.Reply("235 accepted");
        } else if (verb == "MAIL") {
            mail.from = argumentOf(line);
            channel.Reply("250 OK");
        } else if (verb == "RCPT") {
            mail.recipients.push_back(argumentOf(line));
            channel.Reply("250 OK");
        } else if (verb == "DATA") {
            channel.Reply("354 go on");
            if (stallInData) {
                channel.WaitForHangUp();
                return;
            }
            // Lines are stored as they came: a stuffed dot stays doubled, and undoing it is left
            // to the test.
            while (channel.ReadLine(line) && line != ".")
                mail.data += line + "\n";
            channel.Reply("250 queued");
        } else if (verb == "QUIT") {
            channel.Reply("221 bye");
            return;
        } else {
            channel.Reply("250 OK");
        }
    }
}

} // namespace smtp_listener

// The socket listens before the constructor returns, so port() can be used at once and early
// clients queue until serve() accepts them.
SmtpListener::SmtpListener(Options options)
    : m_options(options)
    , m_listener(options.ipv6 ? listenLoopbackV6() : listenLoopback())
{
    using namespace smtp_listener;
    if (m_options.startTls) {
        std::unique_ptr<EVP_PKEY, KeyFree> key;
        std::unique_ptr<X509, CertificateFree> certificate;
        if (makeCertificate(key, certificate)) {
            m_certificate = m_folder.file("certificate.pem");
            m_key = m_folder.file("key.pem");
            // Both files are closed, and so written out, at the end of this block. A failure
            // empties m_certificate, which certificateFile() shows to the test and serve() takes
            // as a reason to serve nobody.
            const std::unique_ptr<std::FILE, FileClose> certificateFile(std::fopen(m_certificate.c_str(), "w"));
            const std::unique_ptr<std::FILE, FileClose> keyFile(std::fopen(m_key.c_str(), "w"));
            if (!certificateFile || !keyFile || PEM_write_X509(certificateFile.get(), certificate.get()) != 1
                || PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
                m_certificate.clear();
        }
    }
    // Started last, since serve() reads the paths and the listening socket without a lock.
    m_thread = std::thread([this] { serve(); });
}

SmtpListener::~SmtpListener()
{
    // A stalled conversation waits for a hang-up with no time limit, so the shutdown must come
    // before the join in Finish().
    if (m_options.stallInData)
        shutdown(m_client.load(), SHUT_RDWR);
    Finish();
}

// May be called again: the destructor's call after a test's own finds nothing to join.
void SmtpListener::Finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

void SmtpListener::serve()
{
    using namespace smtp_listener;
    std::unique_ptr<SSL_CTX, ContextFree> context;
    if (m_options.startTls) {
        // Without a certificate no client is served.
        context.reset(SSL_CTX_new(TLS_server_method()));
        if (!context || m_certificate.empty()
            || SSL_CTX_use_certificate_file(context.get(), m_certificate.c_str(), SSL_FILETYPE_PEM) != 1
            || SSL_CTX_use_PrivateKey_file(context.get(), m_key.c_str(), SSL_FILETYPE_PEM) != 1)
            return;
    }
    for (int served = 0; served < m_options.conversations; ++served) {
        // A test that never connects must not hang: wait for a client for a while.
        pollfd waiting { m_listener.socket.get(), POLLIN, 0 };
        // The limit of 20 seconds holds for each awaited client; when it passes, the thread ends
        // and `mails` stays shorter than asked.
        if (poll(&waiting, 1, 20000) != 1)
            return;
        const UniqueFd client(accept(m_listener.socket.get(), nullptr, nullptr));
        if (!client.isValid())
            return;
        m_client = client.get();
        Channel channel(client.get());
        Mail mail;
        converse(channel, context.get(), m_options.stallInData, mail);
        // Withdrawn before `client` closes at the end of the scope, so the destructor does not
        // shut down a number that may by then belong to another descriptor.
        m_client = -1;
        // Added even when the client left early, so the size counts conversations, not delivered
        // messages.
        mails.push_back(std::move(mail));
    }
}

} // namespace tw::testsupport
