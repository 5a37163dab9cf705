#include "platform/gatewayhttps.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "xbase/codepage.h"

namespace platform
{

namespace
{
QByteArray bytesOf(const QString &text)
{
    return QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
}
} // namespace

HttpsAnswer httpsRequest(const QString &server, int port, const QString &path, const QString &body,
                         const QString &header, const QString &method, int timeoutSeconds)
{
    HttpsAnswer answer;
    const bool post = method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(server);
    url.setPort(port);
    url.setPath(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
    if (!url.isValid() || server.trimmed().isEmpty()) {
        answer.errorNumber = QNetworkReply::HostNotFoundError;
        return answer;
    }
    answer.made = true;

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("XML Request"));
    request.setTransferTimeout(timeoutSeconds * 1000);
    QString lines = header;
    if (lines.trimmed().isEmpty())
        lines = post ? QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n"
                                      "Accept: */*\r\n\r\n")
                     : QStringLiteral("Accept: */*\r\n\r\n");
    for (const QString &line : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            request.setRawHeader(line.left(colon).trimmed().toLatin1(),
                                 line.mid(colon + 1).trimmed().toLatin1());
    }

    QNetworkAccessManager manager;
    QNetworkReply *reply = post ? manager.post(request, bytesOf(body)) : manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray data = reply->readAll();
    if (reply->error() == QNetworkReply::NoError) {
        answer.sent = true;
        answer.body =
            QString::fromStdString(xbase::cp1252ToUtf8(std::string_view(data.data(), data.size())));
    } else {
        answer.errorNumber = int(reply->error());
    }
    reply->deleteLater();
    return answer;
}

} // namespace platform
