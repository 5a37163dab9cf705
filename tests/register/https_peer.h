/*
 * Makes a throwaway certificate authority and server certificate, then runs a TLS server on
 * loopback that replays scripted bodies. A test builds TestCertificates first and checks made,
 * hands the authority to TrustedAuthority and the whole set to HttpsPeer, and queues its answers
 * before the client posts. Replies are produced in the socket signal handlers, so the thread that
 * owns the peer has to run an event loop while the client waits.
 */
#pragma once
// An HTTPS gateway on loopback for the card-gateway tests: a certificate
// authority and a server certificate for "localhost" made by the test with
// the openssl program, and a QSslServer that records every request (method
// and path, header lines, body) and answers each with the next scripted
// body. The authority is trusted only while a TrustedAuthority object
// lives.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <deque>

#include <gtest/gtest.h>

// The authority and the server's certificate and key, made once in `folder`.
struct TestCertificates {
    QString folder;
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey key;
    // True only after all three openssl runs succeeded and both certificates and the key were read
    // back non-null; until then the other members may be null.
    bool made = false;

    explicit TestCertificates(const QString &where) : folder(where)
    {
        QDir().mkpath(folder);
        const auto run = [this](const QStringList &args) {
            QProcess p;
            p.setWorkingDirectory(folder);
            p.start(QStringLiteral("/usr/bin/openssl"), args);
            return p.waitForFinished(30000) && p.exitCode() == 0;
        };
        // Written before openssl runs, because the signing step reads it by name. Clients match
        // the host against subjectAltName, so they must connect to "localhost", not 127.0.0.1.
        QFile ext(folder + QStringLiteral("/ext.cnf"));
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n");
        ext.close();
        // The order matters: the last step signs server.csr from the second with ca.pem and ca.key
        // from the first, and && stops at the first failure. -nodes leaves the keys unencrypted,
        // so the server key loads below without a passphrase.
        made = run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
                    "ca.pem", "-days", "2", "-subj", "/CN=Tolvane Test CA", "-addext",
                    "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign"}) &&
               run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
                    "server.csr", "-subj", "/CN=localhost"}) &&
               run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                    "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"});
        if (!made)
            return;
        authority = QSslCertificate::fromPath(folder + QStringLiteral("/ca.pem")).value(0);
        server = QSslCertificate::fromPath(folder + QStringLiteral("/server.pem")).value(0);
        QFile k(folder + QStringLiteral("/server.key"));
        k.open(QIODevice::ReadOnly);
        key = QSslKey(k.readAll(), QSsl::Rsa);
        made = !authority.isNull() && !server.isNull() && !key.isNull();
    }
};

// The authority trusted by every TLS connection of the program meanwhile.
class TrustedAuthority
{
  public:
    // The default configuration is process-wide and is copied into a socket when it is created, so
    // this object must exist before the client's socket does. Nested objects must end in reverse
    // order, since each puts back what it found.
    explicit TrustedAuthority(const QSslCertificate &authority)
        : previous_(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = previous_;
        trusting.addCaCertificate(authority);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedAuthority() { QSslConfiguration::setDefaultConfiguration(previous_); }

  private:
    QSslConfiguration previous_;
};

class HttpsPeer : public QObject
{
  public:
    struct Request {
        QString requestLine;
        QStringList header;
        QByteArray body;
    };

    explicit HttpsPeer(const TestCertificates &certificates)
    {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(certificates.server);
        conf.setPrivateKey(certificates.key);
        server_.setSslConfiguration(conf);
        // Port 0 lets the system pick a free port, which port() then reports.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, this,
                         [this] { accept(); });
    }
    quint16 port() const { return server_.serverPort(); }
    void answer(const QString &body) { answers_.push_back(body); }
    const std::vector<Request> &requests() const { return requests_; }
    int connections() const { return connections_; }

  private:
    void accept()
    {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            ++connections_;
            // Shared with the handler because a request may arrive over several readyRead signals;
            // it is freed when the connection is.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                Request r;
                const QStringList lines =
                    QString::fromLatin1(buffer->left(end)).split(QStringLiteral("\r\n"));
                r.requestLine = lines.value(0);
                r.header = lines.mid(1);
                // Stays 0 without a Content-Length line, which makes the request complete at its
                // blank line.
                qsizetype length = 0;
                for (const QString &line : r.header)
                    if (line.startsWith(QLatin1String("content-length:"), Qt::CaseInsensitive))
                        length = line.section(u':', 1).trimmed().toLongLong();
                // With the blank line at offset 120 and a length of 30, nothing is recorded until
                // 154 bytes are in: 120, the 4 separator bytes and the body.
                if (buffer->size() < end + 4 + length)
                    return;
                r.body = buffer->mid(end + 4, length);
                buffer->clear();
                requests_.push_back(r);
                QByteArray body;
                // With no answer left the client still gets a 200, with an empty body and length
                // 0.
                if (!answers_.empty()) {
                    body = answers_.front().toLatin1();
                    answers_.pop_front();
                }
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              body);
                // Closes only after the pending reply bytes are written, so each connection
                // carries one exchange.
                socket->disconnectFromHost();
            });
        }
    }

    QSslServer server_;
    std::deque<QString> answers_;
    std::vector<Request> requests_;
    int connections_ = 0;
};
