#pragma once
// One HTTPS request and its answer, waited for on the calling thread (the
// window's events go on meanwhile): the HTTP session of the card gateway's
// HTTPS window. The server's certificate is verified against the trusted
// certificates of this computer (Qt's default TLS configuration); a server
// that cannot be verified is not sent anything.
//
// Text travels as Windows-1252 bytes both ways.
#include <QString>

namespace platform
{

struct HttpsAnswer {
    bool made = false;   // the request could be made (a server and a valid address)
    bool sent = false;   // the request went out and a response came back
    int errorNumber = 0; // why it did not, as a number (0 when it did)
    QString body;        // the response body
};

// Sends `body` with `method` ("POST", anything else is GET) to
// https://server:port/path with the header lines `header` (CR LF separated
// "Name: value" lines; empty gives the default header of the method:
// "Content-Type: application/x-www-form-urlencoded" and "Accept: */*" for a
// POST, "Accept: */*" otherwise). The exchange gives up after
// `timeoutSeconds` without an answer.
HttpsAnswer httpsRequest(const QString &server, int port, const QString &path, const QString &body,
                         const QString &header, const QString &method, int timeoutSeconds);

} // namespace platform
