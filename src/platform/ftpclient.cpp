/*
 * Runs an FTP session over one libcurl handle: each remote operation becomes a URL and a few
 * options given to perform(), which adds the shared options, runs the transfer and records the
 * error. connectRemote() must succeed first, as it sets the host, the login and the current folder
 * that names are resolved against; the other remote operations refuse to run without it. Listings
 * are gathered as text and read by parseListing(), while file data streams between curl and a
 * QIODevice through a Sink. A failure returns false or an empty optional, with its code and text
 * in error_ and errorMessage_.
 */
#include "platform/ftpclient.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

namespace platform
{

namespace
{

// libcurl's global state, set up once for the process.
void initCurl()
{
    // A local static is initialised once even when several threads arrive together, so
    // curl_global_init() runs a single time here however many clients are made.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

size_t appendTo(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// The state of one upload or download: the device, the bytes moved so far, and a progress function
// that may be null or empty.
struct Sink {
    QIODevice *device = nullptr;
    qint64 bytes = 0;
    const std::function<void(qint64)> *progress = nullptr;
};

size_t writeTo(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<Sink *>(target);
    const qint64 n = qint64(size * count);
    // Returning 0 for a short write, as on a full disk, differs from the count offered, so curl
    // ends the transfer with a write error.
    if (sink->device->write(data, n) != n)
        return 0;
    sink->bytes += n;
    if (sink->progress && *sink->progress)
        (*sink->progress)(sink->bytes);
    return size * count;
}

size_t readFrom(char *data, size_t size, size_t count, void *source)
{
    auto *sink = static_cast<Sink *>(source);
    const qint64 n = sink->device->read(data, qint64(size * count));
    // A device error must abort, because returning 0 would tell curl that the file had ended
    // normally.
    if (n < 0)
        return CURL_READFUNC_ABORT;
    sink->bytes += n;
    if (n > 0 && sink->progress && *sink->progress)
        (*sink->progress)(sink->bytes);
    return size_t(n);
}

int debugNotice(CURL *, curl_infotype type, char *, size_t, void *handler)
{
    // Only the kind of traffic is passed on, never its text: the login
    // command carries the password.
    const auto &status = *static_cast<std::function<void(int)> *>(handler);
    if (type == CURLINFO_HEADER_OUT)
        status(FtpClient::RequestSent);
    else if (type == CURLINFO_HEADER_IN)
        status(FtpClient::ResponseReceived);
    return 0;
}

const char *const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                               "jul", "aug", "sep", "oct", "nov", "dec"};

// Gives 1 to 12 for an English month abbreviation in any case, and 0 for other text, which makes
// the QDate built from it invalid.
int monthOf(const QString &text)
{
    for (int i = 0; i < 12; ++i)
        if (text.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

} // namespace

// curl writes its messages into errors during a transfer, so the buffer lives beside the handle
// and as long as it does.
struct FtpClient::Curl {
    CURL *handle = nullptr;
    char errors[CURL_ERROR_SIZE] = {};
};

// The global setup has to come before the first handle. If no handle can be made it stays null,
// and perform() reports CURLE_FAILED_INIT.
FtpClient::FtpClient() : curl_(std::make_unique<Curl>())
{
    initCurl();
    curl_->handle = curl_easy_init();
}

FtpClient::~FtpClient()
{
    if (curl_->handle)
        curl_easy_cleanup(curl_->handle);
}

void FtpClient::setProxy(const QString &proxy)
{
    proxy_ = proxy.trimmed();
}

void FtpClient::setTimeouts(int connectSeconds, int idleSeconds)
{
    connectSeconds_ = connectSeconds;
    idleSeconds_ = idleSeconds;
}

// Accepts a single path component. Separators would lead out of the current folder, and a CR or
// LF, among the control characters refused, would end the FTP command line early.
bool FtpClient::isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

// "*.*" lets every name through, even "README" without a dot. Other patterns must fit the whole
// name, in any case: "*.txt" takes "A.TXT" but not "a.txt.bak".
bool FtpClient::matchesPattern(const QString &name, const QString &pattern)
{
    if (pattern.isEmpty() || pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
        return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

// Gives one entry per line and skips blank lines and those that fit no form, such as the "total
// 12" that opens many Unix listings. Without mlsd the first character picks the form: a digit
// means DOS, anything else Unix. today is needed because the Unix form leaves out the year of
// recent files.
QList<FtpEntry> FtpClient::parseListing(const QByteArray &text, bool mlsd, const QDate &today)
{
    QList<FtpEntry> entries;
    for (QByteArray raw : text.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        if (line.trimmed().isEmpty())
            continue;
        FtpEntry entry;
        if (mlsd) {
            // The first space ends the facts and the rest is the name, further spaces included:
            // "type=file;size=12; a b.txt" gives "a b.txt".
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            if (space < 0)
                continue;
            entry.name = line.mid(space + 1);
            QString type;
            for (const QString &fact :
                 line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const qsizetype eq = fact.indexOf(QLatin1Char('='));
                const QString key = fact.left(eq).toLower();
                const QString value = fact.mid(eq + 1);
                if (key == QLatin1String("type"))
                    type = value.toLower();
                else if (key == QLatin1String("size"))
                    entry.size = value.toLongLong();
                else if (key == QLatin1String("modify") && value.size() >= 14) {
                    // MLSD times are in UTC. setTimeSpec() only marks the parsed digits as such;
                    // toLocalTime() then shifts them, which can change the date too. A fraction
                    // after the 14 digits is dropped.
                    QDateTime utc =
                        QDateTime::fromString(value.left(14), QStringLiteral("yyyyMMddHHmmss"));
                    utc.setTimeSpec(Qt::UTC);
                    const QDateTime local = utc.toLocalTime();
                    entry.date = local.date();
                    entry.time = local.time().toString(QStringLiteral("HH:mm:ss"));
                }
            }
            // The server may list the folder itself and its parent under other names, such as a
            // full path, so they become "." and "..", which directory() lets past its name check.
            if (type == QLatin1String("cdir"))
                entry.name = QStringLiteral(".");
            else if (type == QLatin1String("pdir"))
                entry.name = QStringLiteral("..");
            entry.folder = type == QLatin1String("dir") || type == QLatin1String("cdir") ||
                           type == QLatin1String("pdir");
        } else if (line.size() > 1 && line.at(0).isDigit()) {
            // DOS form: "12-27-26  03:39PM  <DIR>  name" or a size for a file.
            static const QRegularExpression dos(
                QStringLiteral(
                    R"(^(\d\d)-(\d\d)-(\d\d(?:\d\d)?)\s+(\d\d):(\d\d)([AP]M)?\s+(<DIR>|\d+)\s+(.+)$)"),
                QRegularExpression::CaseInsensitiveOption);
            const auto m = dos.match(line);
            if (!m.hasMatch())
                continue;
            int year = m.captured(3).toInt();
            // Two-digit years turn at 70: 26 becomes 2026 and 85 becomes 1985.
            if (year < 100)
                year += year < 70 ? 2000 : 1900;
            // With AM or PM, 12 must count as 0 before PM adds 12: 12:05AM gives hour 0, 12:05PM
            // 12 and 03:39PM 15. Without either, the 24-hour value stands.
            int hour = m.captured(4).toInt() % (m.captured(6).isEmpty() ? 24 : 12);
            if (m.captured(6).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0)
                hour += 12;
            entry.date = QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
            entry.time = QTime(hour, m.captured(5).toInt()).toString(QStringLiteral("HH:mm:ss"));
            entry.folder = m.captured(7).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
            entry.size = entry.folder ? 0 : m.captured(7).toLongLong();
            entry.name = m.captured(8);
        } else {
            // Unix form: "drwxr-xr-x 2 owner group 4096 Dec 27 15:39 name".
            static const QRegularExpression unix(QStringLiteral(
                R"(^([-dlbcps])\S*\s+\S+\s+\S+\s+\S+\s+(\d+)\s+(\w{3})\s+(\d{1,2})\s+(\d{1,2}:\d\d|\d{4})\s(.+)$)"));
            const auto m = unix.match(line);
            if (!m.hasMatch())
                continue;
            entry.folder = m.captured(1) == QLatin1String("d");
            entry.size = m.captured(2).toLongLong();
            const int month = monthOf(m.captured(3));
            const int day = m.captured(4).toInt();
            const QString when = m.captured(5);
            if (when.contains(QLatin1Char(':'))) {
                // No year: the date lies within the last year, so a month
                // after today's is last year's.
                QDate date(today.year(), month, day);
                // The day of slack allows for a server whose date is ahead. With today 5 January
                // 2027, "Jan 6" stays in 2027 while "Dec 27" becomes 2026.
                if (date.isValid() && date > today.addDays(1))
                    date = QDate(today.year() - 1, month, day);
                entry.date = date;
                // A one-digit hour is padded, so "9:05" becomes "09:05:00".
                entry.time = when.rightJustified(5, QLatin1Char('0')) + QStringLiteral(":00");
            } else {
                // Here the column holds a year instead of a time, so midnight stands in for the
                // unknown time.
                entry.date = QDate(when.toInt(), month, day);
                entry.time = QStringLiteral("00:00:00");
            }
            entry.name = m.captured(6);
            if (m.captured(1) == QLatin1String("l")) {
                // A link is listed as "name -> target" and keeps only its name. It is not marked
                // as a folder, even when it points to one.
                const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
                if (arrow >= 0)
                    entry.name.truncate(arrow);
            }
        }
        entries.append(entry);
    }
    return entries;
}

// Covers the kinds of code error_ can hold: 12016 for a call refused here, 400 to 599 for an FTP
// reply, and low numbers for a CURLcode. Zero and unknown numbers give an empty text.
QString FtpClient::errorText(int number)
{
    switch (number) {
    case 0:
        return {};
    case 12016:
        return QStringLiteral("The requested operation is invalid.");
    case 421:
        return QStringLiteral("The server closed the connection.");
    case 425:
    case 426:
        return QStringLiteral("The data connection failed.");
    case 450:
    case 550:
        return QStringLiteral("The file or folder is not available on the server.");
    case 451:
        return QStringLiteral("The server could not complete the request.");
    case 452:
    case 552:
        return QStringLiteral("The server has no room for the file.");
    case 530:
        return QStringLiteral("The server refused the login.");
    case 553:
        return QStringLiteral("The server does not allow that file name.");
    default:
        break;
    }
    if (number >= 400 && number < 600)
        return QStringLiteral("The server refused the request.");
    if (number > 0 && number < CURL_LAST)
        return QString::fromUtf8(curl_easy_strerror(CURLcode(number))) + QLatin1Char('.');
    return {};
}

QString FtpClient::urlFor(const QString &path) const
{
    // The whole path goes encoded, slashes included, so the server is asked
    // for exactly this path with one change of folder.
    return QStringLiteral("ftp://") + host_ + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(path));
}

// Gives an absolute path without empty, "." or ".." parts, working on the text alone. From
// "/pub/in", "../out" gives "/pub/out"; ".." at the root stays at the root.
QString FtpClient::resolve(const QString &folder) const
{
    QString path =
        folder.startsWith(QLatin1Char('/')) ? folder : current_ + QLatin1Char('/') + folder;
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// Runs one transfer on the shared handle. Every option is set anew because of the reset, and setup
// comes last, so it can add to or override the shared ones.
bool FtpClient::perform(const QString &url, const std::function<void(void *)> &setup)
{
    CURL *h = curl_->handle;
    if (!h) {
        error_ = CURLE_FAILED_INIT;
        errorMessage_ = errorText(error_);
        return false;
    }
    // A reset keeps the open connection for the next transfer.
    curl_easy_reset(h);
    const QByteArray address = url.toUtf8();
    const QByteArray user = user_.toUtf8();
    const QByteArray password = password_.toUtf8();
    const QByteArray proxy = proxy_.toUtf8();
    const QByteArray agent = agent_.toUtf8();
    curl_->errors[0] = 0;
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curl_->errors);
    // Keeps curl from using signals for its timeouts, which does not go well with threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(connectSeconds_));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(idleSeconds_));
    // A transfer that stays below 1 byte per second for idleSeconds_ is given up. No limit is set
    // on the total time, so a large file may take as long as it needs.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(idleSeconds_));
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    if (!agent.isEmpty())
        curl_easy_setopt(h, CURLOPT_USERAGENT, agent.constData());
    if (!proxy.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_PROXY, proxy.constData());
        curl_easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        // The tunnel carries the FTP session itself through the HTTP proxy; otherwise the proxy
        // would be asked to fetch the URL, and FTP commands could not be sent.
        curl_easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
    } else {
        // Unlike leaving the option unset, an empty string also stops curl from taking a proxy
        // from the environment.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    }
    // The debug hook is called only while VERBOSE is on. notifying_ limits the notices to the
    // login in connectRemote(), and debugNotice() casts the address of status_ back.
    if (status_ && notifying_) {
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, debugNotice);
        curl_easy_setopt(h, CURLOPT_DEBUGDATA, &status_);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    }
    setup(h);
    const CURLcode result = curl_easy_perform(h);
    if (result == CURLE_OK) {
        error_ = 0;
        errorMessage_.clear();
        return true;
    }
    long reply = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
    // An FTP refusal wins over curl's own code: a refused login gives 530 rather than
    // CURLE_LOGIN_DENIED.
    error_ = reply >= 400 && reply < 600 ? int(reply) : int(result);
    const QString detail = QString::fromUtf8(curl_->errors).trimmed();
    errorMessage_ = errorText(error_);
    // curl's own message is more exact than the general text, but it is used only when the server
    // sent no refusal.
    if (!detail.isEmpty() && reply < 400)
        errorMessage_ = detail;
    return false;
}

// Logs in without fetching anything, then asks curl for the folder the session starts in.
// connected_ turns true only after all of that, and a failed login clears the user and password
// again.
bool FtpClient::connectRemote(const QString &server, const QString &user, const QString &password)
{
    closeRemote();
    QString host = server.trimmed();
    if (host.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        host = host.mid(6);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    // A host name, an IPv4 address or a bracketed IPv6 one, with a port:
    // nothing that could change what the address means.
    static const QRegularExpression valid(
        QStringLiteral(R"(^(?:[A-Za-z0-9.-]+|\[[0-9A-Fa-f:.]+\])(?::\d{1,5})?$)"));
    if (!valid.match(host).hasMatch()) {
        error_ = CURLE_URL_MALFORMAT;
        errorMessage_ = QStringLiteral("The server address is not valid.");
        return false;
    }
    host_ = host;
    user_ = user;
    password_ = password;
    // Both notices go out ahead of the transfer, since curl resolves and connects inside one call.
    if (status_) {
        status_(Resolving);
        status_(Connecting);
    }
    notifying_ = true;
    // NOBODY stops curl after the login, with no listing; the connection stays open on the handle
    // for the next call.
    const bool ok = perform(QStringLiteral("ftp://") + host_ + QLatin1Char('/'),
                            [](void *h) { curl_easy_setopt(h, CURLOPT_NOBODY, 1L); });
    notifying_ = false;
    if (!ok) {
        user_.clear();
        password_.clear();
        return false;
    }
    // The string belongs to curl, so it is copied before the handle is used again. Without an
    // entry path the session starts at "/".
    char *entry = nullptr;
    curl_easy_getinfo(curl_->handle, CURLINFO_FTP_ENTRY_PATH, &entry);
    current_ = entry && *entry ? QString::fromUtf8(entry) : QStringLiteral("/");
    if (!current_.startsWith(QLatin1Char('/')))
        current_.prepend(QLatin1Char('/'));
    current_ = resolve(current_);
    connected_ = true;
    if (status_)
        status_(Connected);
    return true;
}

// Without a session this does nothing and sends no notice, so a second call has no effect.
void FtpClient::closeRemote()
{
    if (!connected_)
        return;
    if (status_)
        status_(Closing);
    // A fresh handle drops the open connection (QUIT is sent).
    curl_easy_cleanup(curl_->handle);
    curl_->handle = curl_easy_init();
    connected_ = false;
    user_.clear();
    password_.clear();
    if (status_)
        status_(Closed);
}

// current_ changes only once the server has accepted the folder, so a refused change leaves the
// old one in force. Apart from absolute paths and "..", folder must be one plain name: "a/b" gives
// 550 without asking the server.
bool FtpClient::setCurrentDir(const QString &folder)
{
    if (!connected_) {
        error_ = 12016;
        errorMessage_ = errorText(error_);
        return false;
    }
    if (!folder.startsWith(QLatin1Char('/')) && folder != QLatin1String("..") &&
        !isPlainName(folder)) {
        error_ = 550;
        errorMessage_ = errorText(error_);
        return false;
    }
    const QString target = resolve(folder);
    QString asked = target;
    // The closing slash makes curl take the whole path as a folder; without it the last part would
    // be treated as a file.
    if (!asked.endsWith(QLatin1Char('/')))
        asked += QLatin1Char('/');
    if (!perform(urlFor(asked), [](void *h) { curl_easy_setopt(h, CURLOPT_NOBODY, 1L); }))
        return false;
    current_ = target;
    return true;
}

// Lists the current folder with MLSD, whose form is fixed, or else with curl's default listing.
// nullopt means failure, while a folder without matches gives an empty list or just the dot
// entries.
std::optional<QList<FtpEntry>> FtpClient::directory(const QString &pattern)
{
    if (!connected_) {
        error_ = 12016;
        errorMessage_ = errorText(error_);
        return std::nullopt;
    }
    QString folder = current_;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QByteArray text;
    auto list = [&](bool mlsd) {
        // A failed first attempt may have left text behind, which must not mix with the second
        // listing.
        text.clear();
        return perform(urlFor(folder), [&](void *h) {
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendTo);
            curl_easy_setopt(h, CURLOPT_WRITEDATA, &text);
            if (mlsd)
                curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "MLSD");
        });
    };
    bool mlsd = !noMlsd_;
    bool ok = mlsd && list(true);
    // These replies mean that the server does not know or support the command, so the plain
    // listing follows at once and noMlsd_ spares later calls the attempt. Other failures, such as
    // a lost connection, are not retried.
    if (!ok && mlsd && (error_ == 500 || error_ == 501 || error_ == 502 || error_ == 504)) {
        noMlsd_ = true;
        mlsd = false;
    }
    if (!ok && !mlsd)
        ok = list(false);
    if (!ok)
        return std::nullopt;
    QList<FtpEntry> entries;
    for (const FtpEntry &entry : parseListing(text, mlsd, QDate::currentDate())) {
        const bool dots = entry.name == QLatin1String(".") || entry.name == QLatin1String("..");
        // Names that isPlainName() refuses are left out, since retrieve(), store() and command()
        // would reject them. "." and ".." stay whatever the pattern is.
        if (!dots && !isPlainName(entry.name))
            continue;
        if (dots || matchesPattern(entry.name, pattern))
            entries.append(entry);
    }
    return entries;
}

// Writes the bytes to out as they arrive, so after a failure out can hold part of the file, which
// is left to the caller. A negative expectedSize skips the size check.
bool FtpClient::retrieve(const QString &name, QIODevice &out, qint64 expectedSize,
                         const std::function<void(qint64)> &progress)
{
    if (!connected_ || !isPlainName(name)) {
        error_ = 12016;
        errorMessage_ = errorText(error_);
        return false;
    }
    Sink sink{&out, 0, &progress};
    const bool ok = perform(urlFor(resolve(name)), [&](void *h) {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeTo);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    });
    if (!ok)
        return false;
    // When the server states no size, curl cannot tell a shortened download from a whole one, so
    // the count is compared with the size the caller knows.
    if (expectedSize >= 0 && sink.bytes != expectedSize) {
        error_ = CURLE_PARTIAL_FILE;
        errorMessage_ = QStringLiteral("The file came with ") + QString::number(sink.bytes) +
                        QStringLiteral(" of its ") + QString::number(expectedSize) +
                        QStringLiteral(" bytes.");
        return false;
    }
    return true;
}

bool FtpClient::store(const QString &name, QIODevice &in,
                      const std::function<void(qint64)> &progress)
{
    if (!connected_ || !isPlainName(name)) {
        error_ = 12016;
        errorMessage_ = errorText(error_);
        return false;
    }
    // Sends only what lies between the device's position and its end: 100 bytes with 20 already
    // read give 80. The device must therefore know its size.
    const qint64 size = in.size() - in.pos();
    Sink sink{&in, 0, &progress};
    const bool ok = perform(urlFor(resolve(name)), [&](void *h) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, readFrom);
        curl_easy_setopt(h, CURLOPT_READDATA, &sink);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    });
    if (!ok)
        return false;
    curl_off_t sent = 0;
    curl_easy_getinfo(curl_->handle, CURLINFO_SIZE_UPLOAD_T, &sent);
    // sink.bytes counts what was read from the device and sent what curl passed on; true is
    // returned only when both equal the announced size.
    if (sink.bytes != size || qint64(sent) != size) {
        error_ = CURLE_SEND_ERROR;
        errorMessage_ = errorText(error_);
        return false;
    }
    return true;
}

// Sends the verb with an absolute path: in "/pub", MKD and "new" give "MKD /pub/new". The name is
// checked first because it goes into the command line unencoded.
bool FtpClient::command(const QString &verb, const QString &name)
{
    if (!connected_ || !isPlainName(name)) {
        error_ = 12016;
        errorMessage_ = errorText(error_);
        return false;
    }
    const QByteArray line = (verb + QLatin1Char(' ') + resolve(name)).toUtf8();
    curl_slist *quote = curl_slist_append(nullptr, line.constData());
    QString folder = current_;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const bool ok = perform(urlFor(folder), [&](void *h) {
        // With NOBODY nothing is transferred; the quoted command runs right after the login or on
        // the open connection, and a refusal makes perform() fail.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(h, CURLOPT_QUOTE, quote);
    });
    // curl does not copy the list, so it must last until perform() has returned; it is freed on
    // success and failure alike.
    curl_slist_free_all(quote);
    return ok;
}

bool FtpClient::createDir(const QString &name)
{
    return command(QStringLiteral("MKD"), name);
}

// Nothing here empties the folder first. Servers commonly refuse RMD for one that still holds
// files, which comes back as false.
bool FtpClient::removeDir(const QString &name)
{
    return command(QStringLiteral("RMD"), name);
}

bool FtpClient::deleteFile(const QString &name)
{
    return command(QStringLiteral("DELE"), name);
}

} // namespace platform
