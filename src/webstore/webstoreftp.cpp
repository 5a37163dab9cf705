#include "webstore/webstoreftp.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/counters.h"
#include "tables/inventoryserver.h"
#include "webstore/ftpsetup.h"
#include "webstore/ftpwin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>

#include <cmath>

namespace
{

constexpr int kLongestSide = 800;
// Pictures larger than this are not decoded (a bomb of a file cannot take
// the memory of the station).
constexpr int kLargestPicture = 20000;

QString crlf()
{
    return QStringLiteral("\r\n");
}

// Characters XML 1.0 allows: tab, line feed, carriage return and everything
// from the blank up, but the surrogates and U+FFFE, U+FFFF. A field holding
// another would make the whole file unreadable to the web shop's parser.
QString xmlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == 9 || u == 10 || u == 13 || (u >= 32 && u < 0xFFFE && !c.isSurrogate()))
            out.append(c);
    }
    return out;
}

// The bytes of the picture file at `path`, links followed; empty when the
// path names no regular file or the image library does not read it as a
// picture. The bytes checked are the bytes copied.
QByteArray pictureBytes(const QString &path)
{
    const QFileInfo info(path);
    const QString target = info.canonicalFilePath();
    if (target.isEmpty() || !QFileInfo(target).isFile())
        return {};
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    {
        // Only a file that starts as a picture is read whole.
        QImageReader probe(&file);
        if (!probe.canRead() || !probe.size().isValid())
            return {};
    }
    if (!file.seek(0))
        return {};
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return {};
    // A picture small enough to decode must decode; a larger one is judged
    // by its header, as the shrinking leaves it as it is.
    if (size.width() <= kLargestPicture && size.height() <= kLargestPicture &&
        reader.read().isNull())
        return {};
    buffer.close();
    return bytes;
}

QString textValue(const QString &field)
{
    return SUBCHAR(xmlCharacters(field.trimmed()));
}

QString numberValue(double value)
{
    return QString::number(value, 'f', 2);
}

QString element(const char *tag, const QString &value)
{
    const QString name = QString::fromLatin1(tag);
    return QStringLiteral("  <") + name + QLatin1Char('>') + value + QStringLiteral("</") + name +
           QLatin1Char('>') + crlf();
}

} // namespace

QString SUBCHAR(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

namespace
{

QString itemRecord(INVENTORYSERVER &inv)
{
    QString out = QStringLiteral("<itemrecord>") + crlf();
    out += element("stockcode", textValue(inv.PLU()));
    out += element("description", textValue(inv.PROD()));
    out += element("size", textValue(inv.BSIZE()));
    out += element("itemtype", textValue(inv.ITEMTYPE()));
    out += element("department", textValue(inv.DEPT()));
    out += element("category", textValue(inv.CATEGORY()));
    out += element("qtyinstock", numberValue(inv.ONHAND()));
    out += element("price1", numberValue(inv.UNITPRICE1()));
    out += element("price2", numberValue(inv.UNITPRICE2()));
    out += element("price3", numberValue(inv.UNITPRICE3()));
    out += element("price4", numberValue(inv.UNITPRICE4()));
    out += element("pricebreak1", numberValue(inv.PRICEBRK1()));
    out += element("pricebreak2", numberValue(inv.PRICEBRK2()));
    out += element("pricebreak3", numberValue(inv.PRICEBRK3()));
    out += element("taxabletax1", inv.TX1() ? QStringLiteral("Y") : QStringLiteral("N"));
    out += element("taxabletax2", inv.TX2() ? QStringLiteral("Y") : QStringLiteral("N"));
    out += element("salestartdate", dateToText(inv.SALESTART()));
    out += element("saleenddate", dateToText(inv.SALEEND()));
    out += element("saleprice", numberValue(inv.SALEPRICE()));
    out += element("location", textValue(inv.BINLOC()));
    const QString picture = inv.PICPATH().trimmed();
    out +=
        element("photofile", picture.isEmpty() ? QString() : xmlCharacters(GETFILENAME(picture)));
    out += element("shipweight", numberValue(inv.SHIPWEIGHT()));
    out += element("delete", inv.FieldGet(QStringLiteral("WEBDELETE")).toBool()
                                 ? QStringLiteral("TRUE")
                                 : QStringLiteral("FALSE"));
    out += QStringLiteral("</itemrecord>") + crlf();
    return out;
}

bool taken(INVENTORYSERVER &inv)
{
    return inv.PRTFLAG() || inv.FieldGet(QStringLiteral("WEBDELETE")).toBool();
}

// The progress bar's steps for a file of `bytes`: one after every second
// block of 2,500 bytes sent.
int barSteps(qint64 bytes)
{
    return int((bytes + 2499) / 2500 / 2);
}

} // namespace

QByteArray inventoryXml(INVENTORYSERVER &inventory, int *count,
                        const std::function<void(bool taken, int n)> &visit)
{
    QString text = QStringLiteral("<?xml version='1.0' encoding='utf-8'?>") + crlf() +
                   QStringLiteral("<inventory>") + crlf();
    int n = 0;
    inventory.GoTop();
    while (!inventory.EOF_()) {
        const bool isTaken = taken(inventory);
        if (isTaken)
            ++n;
        if (visit)
            visit(isTaken, n);
        if (isTaken)
            text += itemRecord(inventory);
        inventory.Skip();
    }
    text += QStringLiteral("</inventory>") + crlf();
    if (count)
        *count = n;
    return text.toUtf8();
}

bool REDUCEIMAGE(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestPicture || size.height() > kLargestPicture)
        return true;
    const int longest = std::max(size.width(), size.height());
    if (longest <= kLongestSide)
        return true;
    QImage picture = reader.read();
    if (picture.isNull())
        return true;
    const double r = double(kLongestSide) / longest;
    int width = 0;
    int height = 0;
    if (size.width() == longest) {
        width = int(std::lround(longest * r));
        height = int(std::lround(size.height() * r));
    } else {
        height = int(std::lround(longest * r));
        width = int(std::lround(size.width() * r));
    }
    const QImage smaller = picture.scaled(std::max(width, 1), std::max(height, 1),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return smaller.save(path, "JPG");
}

// ---------------------------------------------------------------------------

WEBSTOREFTP::WEBSTOREFTP(QWidget *owner) : QDialog(owner)
{
    controls::buildDialog(QStringLiteral("WEBSTOREFTP"), this);
    process_ = controls::namedControl<QLabel>(this, "FTPPROCESS");
    status_ = controls::namedControl<QLabel>(this, "FTPSTATUS");
    for (QLabel *label : {process_, status_}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    QWidget *room = controls::namedControl<QWidget>(this, "FTPBARAREA");
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("FTPBAR"));
    bar_->setGeometry(room->geometry());
    bar_->setRange(0, 100);
    bar_->setValue(0);
    room->hide();
    auto *help = controls::namedControl<QPushButton>(this, "HB_WEB_UPLOAD");
    help->disconnect();
    connect(help, &QPushButton::clicked, this, &WEBSTOREFTP::HB_WEB_UPLOAD);
    POSTINIT();
}

WEBSTOREFTP::~WEBSTOREFTP() = default;

// The local inventory file and photo folder ("E_COMMERCE\Inventory.xml" in
// capitals, "E_COMMERCE\PHOTOS\"), under the program folder with the local
// folder separator.
QString WEBSTOREFTP::localFile()
{
    return platform::resolvePath(ProgramFolder + QStringLiteral("E_COMMERCE/INVENTORY.XML"));
}

QString WEBSTOREFTP::photoFolder()
{
    return platform::resolvePath(ProgramFolder + QStringLiteral("E_COMMERCE/PHOTOS/"));
}

void WEBSTOREFTP::POSTINIT()
{
    ini_ = ftpSettingsFile();
    updatePhotos_ = false;
    openInventory();
    ensureFtpSettingsFile(ini_);
}

bool WEBSTOREFTP::openInventory()
{
    inventory_ = std::make_unique<INVENTORYSERVER>(ActiveInventoryFile, true, false);
    if (!inventory_->Used())
        return false;
    inventory_->SetOrder(INVENTORYSERVER::ByName);
    inventory_->GoTop();
    return true;
}

bool WEBSTOREFTP::writeFile()
{
    BusyPointer busy;
    if (!inventory_ || !inventory_->Used())
        openInventory();
    if (!inventory_ || !inventory_->Used())
        return false;
    inventory_->SuspendNotification();
    const QString photos = photoFolder();
    const QByteArray bytes = inventoryXml(*inventory_, nullptr, [&](bool isTaken, int n) {
        STATBAR(QStringLiteral("Searching..."));
        if (isTaken) {
            STATBAR(QStringLiteral("Writing Item ") + QString::number(n));
            process_->setText(QStringLiteral("Getting data for item ") +
                              inventory_->PROD().trimmed());
            const QString picture = platform::resolvePath(inventory_->PICPATH().trimmed());
            if (updatePhotos_ && !inventory_->PICPATH().trimmed().isEmpty()) {
                // A picture path may come from another location's update or
                // transfer file: only a picture is copied and sent, never
                // whatever other file the path names.
                const QByteArray photo = pictureBytes(picture);
                if (!photo.isEmpty()) {
                    STATBAR(QStringLiteral("Copying photo... "));
                    const QString copy = photos + QFileInfo(picture).fileName();
                    QFile::remove(copy);
                    QFile out(copy);
                    if (out.open(QIODevice::WriteOnly) && out.write(photo) == photo.size()) {
                        out.close();
                        STATBAR(QStringLiteral("Resizing photo... "));
                        REDUCEIMAGE(copy);
                    } else {
                        out.close();
                        QFile::remove(copy);
                    }
                }
            }
        }
    });
    inventory_->ResetNotification();
    inventory_->Close();
    inventory_.reset();
    // Written whole or not at all: the items and the closing line go in one
    // write, so a failure of either is this one message, and a file cut short
    // is never uploaded.
    QSaveFile out(localFile());
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        MSG(out.errorString(), QStringLiteral("FILE ERROR CODE 3"));
        return false;
    }
    return true;
}

void WEBSTOREFTP::SENDINV()
{
    DialogNumber = 0;
    DialogText = localFile();
    if (!MSG_YN(QStringLiteral("Only the flagged items will be used for the inventory update. "
                               "Do you want to proceed?"),
                QStringLiteral("FLAGGED ITEMS ONLY")))
        return;
    updatePhotos_ = MSG_YN(QStringLiteral("Do you wish to update product photos as well?"),
                           QStringLiteral("OPTION"));
    if (updatePhotos_) {
        const QDir photos(photoFolder());
        if (photos.exists())
            for (const QString &name : photos.entryList(QDir::Files | QDir::Hidden))
                QFile::remove(photos.filePath(name));
    }
    bool written = true;
    if (QFile::exists(localFile()) && !QFile::remove(localFile())) {
        MSG(QStringLiteral("Failed to delete old data file ") + localFile(),
            QStringLiteral("FILE ERROR"));
    } else {
        written = writeFile();
    }
    if (!written) {
        DialogText.clear();
        return;
    }
    process_->setText(QStringLiteral("Item list preparation done... "));
    FTPCONNECT();
    if (DialogNumber == 1)
        PUTLOWLEVEL();
    else
        MSG(QStringLiteral("No data was uploaded due to a connection failure. Please check your "
                           "internet connection and your password and try again."),
            QStringLiteral("FTP CONNECTION FAILED"));
    if (connected_)
        ftp_->closeRemote();
    connected_ = false;
    status_->setText(QStringLiteral("Disconnected"));
    DialogNumber = 1;
    DialogText.clear();
}

bool WEBSTOREFTP::FTPCONNECT()
{
    if (connected_)
        return true;
    // The web-store windows show no connection notices.
    ftp_ = std::make_unique<MYFTP>();
    const QString section = QStringLiteral("EC_FTP");
    const QString user = GETINISTRING(section, QStringLiteral("USER"), ini_).trimmed();
    const QString password = readFtpPassword(section, ini_).trimmed();
    const QString server = GETINISTRING(section, QStringLiteral("SERVER"), ini_).trimmed();
    if (user.isEmpty() || server.isEmpty())
        return false;
    BusyPointer busy;
    status_->setText(QStringLiteral("Connecting to Server ..."));
    // Drawn at once: the connection waits without returning to the event loop.
    status_->repaint();
    ftp_->setProxy(GETINISTRING(section, QStringLiteral("PROXY"), ini_));
    connected_ = ftp_->connectRemote(server, user, password);
    busy.done();
    if (connected_) {
        status_->setText(QStringLiteral("Connected"));
        DialogNumber = 1;
    } else {
        MSG(QStringLiteral("Make sur your communications settings are correct and try again."),
            QStringLiteral("FTP CONNECTION FAILED"));
    }
    return connected_;
}

WEBSTOREFTP::Sent WEBSTOREFTP::sendOne(const QString &local, const QString &remote)
{
    QFile in(local);
    if (!in.open(QIODevice::ReadOnly)) {
        RAISEFTPERROR();
        return Sent::Unopened;
    }
    // The remote name is a folder of the settings and a file name: the
    // folder is entered first, so the name stays one entry of it.
    const QString folder = remote.left(remote.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = remote.mid(folder.size());
    const QString start = ftp_->currentDir();
    if (!folder.isEmpty() && !ftp_->setCurrentDir(folder.startsWith(QLatin1Char('/'))
                                                      ? folder
                                                      : start + QLatin1Char('/') + folder)) {
        status_->setText(QStringLiteral("FTP transmission error - File not sent"));
        return Sent::Not;
    }
    // The bar counts on over the whole run.
    qint64 sent = 0;
    const bool whole = ftp_->store(name, in, [this, &sent](qint64 bytes) {
        sent = bytes;
        bar_->setValue(std::min(100, barSteps_ + barSteps(bytes)));
    });
    barSteps_ += barSteps(sent);
    if (!folder.isEmpty())
        ftp_->setCurrentDir(start);
    if (!whole) {
        status_->setText(QStringLiteral("FTP transmission error - File not sent"));
        if (ftp_->error() > 0 && (ftp_->error() < 400 || ftp_->error() >= 600))
            RAISEFTPERROR();
        return Sent::Not;
    }
    status_->setText(QStringLiteral("Data sent..."));
    return Sent::Whole;
}

bool WEBSTOREFTP::PUTLOWLEVEL()
{
    const QString section = QStringLiteral("EC_FTP");
    const QString invFolder = GETINISTRING(section, QStringLiteral("INVFOLDER"), ini_).trimmed();
    const QString photoRemote =
        GETINISTRING(section, QStringLiteral("PHOTOFOLDER"), ini_).trimmed();
    QFileInfoList photos;
    if (updatePhotos_) {
        process_->setText(QStringLiteral("Getting list of photos to send ..."));
        status_->setText(QStringLiteral("Preparing files ..."));
        // In name order: this platform's folders list in no order of their own.
        photos = QDir(photoFolder()).entryInfoList(QDir::AllEntries | QDir::Hidden, QDir::Name);
    }
    qint64 total = QFileInfo(localFile()).size();
    // A folder entry carries no bytes (this platform gives folders the size
    // of a disk block).
    for (const QFileInfo &info : std::as_const(photos))
        total += info.isFile() ? info.size() : 0;
    const int n = int(photos.size()) + 1;
    const QString ready =
        n == 1
            ? QStringLiteral("Ready to upload ") + QString::number(total) + QStringLiteral("bytes.")
            : QStringLiteral("Ready to upload an inventory data file and photos with a "
                             "combined size of ") +
                  QString::number(total) + QStringLiteral("bytes.");
    if (!MSG_YN(ready + QChar(13) + QChar(13) + QStringLiteral("Do you want to proceed?"),
                QStringLiteral("CONFIRM")))
        return false;
    QStringList unsent;
    barSteps_ = 0;
    bar_->setValue(0);
    const QString remoteInventory = invFolder + QStringLiteral("Inventory.xml");
    process_->setText(QStringLiteral("Sending ") + remoteInventory + QStringLiteral("  (1 of ") +
                      QString::number(n) + QLatin1Char(')'));
    // A local file that cannot be opened ends the sending: it and every
    // file after it stay unsent.
    bool ended = false;
    switch (sendOne(localFile(), remoteInventory)) {
    case Sent::Whole:
        break;
    case Sent::Unopened:
        ended = true;
        [[fallthrough]];
    case Sent::Not:
        unsent << remoteInventory;
        break;
    }
    for (int i = 0; i < photos.size(); ++i) {
        const QFileInfo &info = photos[i];
        // Only the folder's files go: not its own entries, nor sub-folders,
        // which, opened as files, would end the sending of the photos after
        // them; a photo with a short name is sent as well.
        if (!info.isFile())
            continue;
        const QString remote = photoRemote + info.fileName();
        if (ended) {
            unsent << remote;
            continue;
        }
        process_->setText(QStringLiteral("Sending ") + remote + QStringLiteral("  (") +
                          QString::number(i + 2) + QStringLiteral(" of ") + QString::number(n) +
                          QLatin1Char(')'));
        const Sent sent = sendOne(info.filePath(), remote);
        if (sent != Sent::Whole)
            unsent << remote;
        ended = sent == Sent::Unopened;
    }
    bar_->setValue(100);
    // Files that did not go are named: "Completed" alone would report a
    // failed upload as done.
    process_->setText(unsent.isEmpty()
                          ? QStringLiteral("Completed")
                          : QStringLiteral("Not sent: ") + unsent.join(QStringLiteral(", ")));
    return true;
}

int WEBSTOREFTP::RAISEFTPERROR()
{
    const int n = ftp_ ? ftp_->error() : 0;
    if (n > 0)
        showMessageBox(this, MessageIcon::None, MessageButtons::Ok,
                       QStringLiteral("FTP Error ") + QString::number(n),
                       ftp_->errorMessage() + QChar(13) +
                           QStringLiteral("Are you connected to the internet?") + QChar(13) +
                           QStringLiteral("Are the server address and password correct?"));
    return n;
}

void WEBSTOREFTP::EXITBUTTON()
{
    inventory_.reset();
    SETDRIVE();
    QDialog::done(QDialog::Accepted);
}

void WEBSTOREFTP::FTPWEBSETUP()
{
    controls::openWindow(QStringLiteral("FTPSETTINGS"), this);
}

void WEBSTOREFTP::HB_WEB_UPLOAD()
{
    TVHELP(this, QStringLiteral("Web Store Inventory Update"));
}

void registerUploadWindow()
{
    controls::registerWindow(QStringLiteral("WEBSTOREFTP"),
                             [](QWidget *owner) -> QWidget * { return new WEBSTOREFTP(owner); });
}
