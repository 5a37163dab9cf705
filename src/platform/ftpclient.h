#pragma once
// One FTP connection to a server, on libcurl, waited for on the calling
// thread. What callers can rely on:
//
// - Passive transfers only; the session turns to TLS when the server offers
//   it (AUTH TLS), checking the server against this computer's trusted
//   certificates, and goes on in the clear when it does not.
// - The user name and password go to the server in the login alone: never
//   into an address, an error text or a status notice.
// - Connecting gives up after 30 seconds, and any exchange after 60 seconds
//   without a byte moving.
// - Folder listings use MLSD, or LIST (Unix and DOS forms) when the server
//   has no MLSD; a pattern matches names without regard to case, and "*.*"
//   matches every name, as on Windows.
// - Names handed to the server are one name in the current folder: a name
//   holding "/", "\", ":" or a line break is refused, and such names in a
//   listing are left out, so nothing is ever read or written outside the
//   folder shown.
// - A failed operation leaves error(): the server's reply code when it gave
//   one (400 to 599), else libcurl's error number; errorMessage() its text.
// - With a proxy, the session goes through it as an HTTP proxy (CONNECT).
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace platform
{

// One entry of a server listing.
struct FtpEntry {
    QString name;
    qint64 size = 0;
    QDate date;
    QString time; // "HH:MM:SS"
    bool folder = false;
};

class FtpClient
{
  public:
    // Status notices, by the numbers the program's status line knows.
    enum Status {
        Resolving = 10,
        Resolved = 11,
        Connecting = 20,
        Connected = 21,
        RequestSent = 31,
        ResponseReceived = 41,
        Closing = 50,
        Closed = 51,
    };

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // The proxy for the next connect ("host" or "host:port"); empty for none.
    void setProxy(const QString &proxy);
    QString proxy() const { return proxy_; }
    void setAgent(const QString &agent) { agent_ = agent; }
    // Called with each status notice while connecting and closing (the
    // notices of listings and transfers would hide their results).
    void setStatusHandler(std::function<void(int)> handler) { status_ = std::move(handler); }
    // For tests: shorter limits than the 30 s / 60 s defaults.
    void setTimeouts(int connectSeconds, int idleSeconds);

    // Logs in to `server` ("host" or "host:port", an "ftp://" in front is
    // allowed); the current folder becomes the one the server starts in.
    bool connectRemote(const QString &server, const QString &user, const QString &password);
    void closeRemote();

    // Moves to `folder`: an absolute path, a name in the current folder, or
    // "..". False (and the folder kept) when the server refuses it.
    bool setCurrentDir(const QString &folder);
    // The whole current folder, "/" at the top; empty when not connected.
    QString currentDir() const { return connected_ ? current_ : QString(); }

    // The current folder's entries whose names match `pattern`; nothing on
    // failure.
    std::optional<QList<FtpEntry>> directory(const QString &pattern);

    // Receives the file `name` of the current folder into `out`; `progress`
    // is called with the bytes received so far. True when the server
    // confirmed the transfer and, when `expectedSize` is not negative, just
    // so many bytes came.
    bool retrieve(const QString &name, QIODevice &out, qint64 expectedSize = -1,
                  const std::function<void(qint64)> &progress = {});
    // Sends all of `in` as the file `name` of the current folder. True only
    // when the server confirmed the transfer with every byte sent.
    bool store(const QString &name, QIODevice &in,
               const std::function<void(qint64)> &progress = {});

    bool createDir(const QString &name);
    bool removeDir(const QString &name);
    bool deleteFile(const QString &name);

    int error() const { return error_; }
    void setError(int number) { error_ = number; }
    QString errorMessage() const { return errorMessage_; }

    // A name that can stand as one entry of a folder.
    static bool isPlainName(const QString &name);
    // Whether `name` matches the Windows-style `pattern`.
    static bool matchesPattern(const QString &name, const QString &pattern);
    // The entries of a listing in MLSD form, or in LIST form when `mlsd` is
    // false; "." and ".." come as folders of those names. `today` places
    // LIST dates given without a year.
    static QList<FtpEntry> parseListing(const QByteArray &text, bool mlsd, const QDate &today);
    // The text for an error number as error() gives them; empty for 0 and
    // for a number without a text.
    static QString errorText(int number);

  private:
    struct Curl;
    bool perform(const QString &url, const std::function<void(void *)> &setup);
    QString urlFor(const QString &path) const;
    QString resolve(const QString &folder) const;
    bool command(const QString &verb, const QString &name);

    std::unique_ptr<Curl> curl_;
    QString proxy_;
    QString agent_;
    std::function<void(int)> status_;
    int connectSeconds_ = 30;
    int idleSeconds_ = 60;
    QString host_;
    QString user_;
    QString password_;
    QString current_;
    bool connected_ = false;
    bool noMlsd_ = false;
    bool notifying_ = false;
    int error_ = 0;
    QString errorMessage_;
};

} // namespace platform
