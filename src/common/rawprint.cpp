#include "common/rawprint.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

#include "common/files.h"
#include "common/messages.h"
#include "common/portmap.h"
#include "common/registervalues.h"
#include "platform/rawjob.h"
#include "xbase/codepage.h"

namespace
{

// A name that is written as a port (and so must be in the port table), not
// as the name of a print queue.
bool looksLikePort(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.endsWith(QLatin1Char(':')) || trimmed.startsWith(QLatin1String("\\\\")) ||
        trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1Char('#')))
        return true;
    const QString key = portKey(trimmed);
    static const QStringList kPorts = {QStringLiteral("LPT"), QStringLiteral("COM")};
    for (const QString &stem : kPorts)
        if (key.startsWith(stem) && key.size() > 3 && key.mid(3).toInt() > 0)
            return true;
    return key == QLatin1String("USBPOS");
}

// Writes every byte to the device, which must exist; errno is left set on a
// failure.
bool writeDevice(const QString &device, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NOCTTY);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return done == bytes.size();
}

class SpoolerPrinter : public RawPrinter
{
  public:
    bool print(const QString &printer, const QString &text) override
    {
        return sendRawJob(printer, rawBytes(text));
    }
};

} // namespace

template <> RawPrinter &defaultService<RawPrinter>()
{
    static SpoolerPrinter spooler;
    return spooler;
}

QByteArray rawBytes(const QString &text)
{
    return QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
}

bool sendRawJob(const QString &printer, const QByteArray &bytes)
{
    const PortTarget target = portTarget(printer);
    switch (target.kind) {
    case PortTarget::Device:
        return writeDevice(target.target, bytes);
    case PortTarget::Queue:
        return platform::printRawJob(target.target, QString::fromLatin1(kRawJobName), bytes);
    case PortTarget::None:
        break;
    }
    // A printer the settings name by its queue name.
    if (printer.trimmed().isEmpty() || looksLikePort(printer))
        return false;
    return platform::printRawJob(printer.trimmed(), QString::fromLatin1(kRawJobName), bytes);
}

bool TEXTPRINT(const QString &printer, const QString &text)
{
    return service<RawPrinter>().print(printer, text);
}

bool PRINTNOW(const QString &text, const QString &printer, bool eject)
{
    return TEXTPRINT(printer, eject ? text + QChar(12) + QChar(13) : text);
}

bool CUTTAPE()
{
    if (CutterCodes.isEmpty() || CutterFaulted)
        return false;
    try {
        return TEXTPRINT(ReceiptPrinterPort, QStringLiteral("\r\n").repeated(7) + CutterCodes);
    } catch (const std::exception &) {
        // A cutter that faults once is left alone for the rest of the run;
        // receipts print on without the cut.
        CutterFaulted = true;
        return false;
    }
}

bool PRINTIT2(const QString &portName, const QString &text, bool quiet)
{
    if (portName.toUpper().contains(QLatin1String("USBPOS"))) {
        ReceiptPrinterPort = QStringLiteral("\\\\") + GETPCNAME() + QStringLiteral("\\USBPOS");
        // The shared printer takes the bytes as they are; what became of
        // them is not reported on this path.
        sendRawJob(ReceiptPrinterPort, rawBytes(text));
        return true;
    }
    MDDOSPRINTER printer(portName, quiet);
    const bool written = printer.WRITESTR(text);
    printer.CLOSE();
    return written;
}

QString MDGETLASTERRORMSG(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

MDDOSPRINTER::MDDOSPRINTER(const std::optional<QString> &name, bool quiet) : quiet_(quiet)
{
    static const struct {
        const char *alias;
        const char *name;
    } kAliases[] = {
        {"#L2", "//./LPT2"},  {"#L3", "//./LPT3"},  {"#L4", "//./LPT4"},  {"#C1", "//./COM1"},
        {"#C2", "//./COM2"},  {"#C3", "//./COM3"},  {"#C4", "//./COM4"},  {"#LD1", "LPT1.DOS"},
        {"#LD2", "LPT2.DOS"}, {"#LD3", "LPT3.DOS"}, {"#LD4", "LPT4.DOS"}, {"#CD1", "COM1.DOS"},
        {"#CD2", "COM2.DOS"}, {"#CD3", "COM3.DOS"}, {"#CD4", "COM4.DOS"},
    };
    if (!name) {
        resolved_ = QStringLiteral("//./LPT1");
    } else if (name->startsWith(QLatin1Char('#'))) {
        resolved_ = QStringLiteral("//./LPT1");
        const QString wanted = name->trimmed().toUpper();
        for (const auto &row : kAliases)
            if (wanted == QLatin1String(row.alias))
                resolved_ = QLatin1String(row.name);
    } else if (name->endsWith(QLatin1Char(':'))) {
        resolved_ = name->left(name->size() - 1) + QStringLiteral(".DOS");
    } else {
        resolved_ = QStringLiteral("//./") + *name;
    }

    // The port table says which device of this machine the name is: the
    // ".DOS" stem, or the path after "//./". A name it does not map is
    // refused, never made a file in the current folder: a mistyped port
    // would take every receipt or display text into that file unseen.
    QString port = resolved_;
    if (port.endsWith(QLatin1String(".DOS")))
        port.chop(4);
    else if (port.startsWith(QLatin1String("//./")))
        port.remove(0, 4);
    const PortTarget target = portTarget(port);
    int error = ENODEV;
    if (target.kind == PortTarget::Device) {
        fd_ = ::open(QFile::encodeName(target.target).constData(), O_WRONLY | O_NOCTTY);
        error = errno;
    } else if (target.kind == PortTarget::Queue) {
        queue_ = target.target;
    }
    LOK = fd_ >= 0 || !queue_.isEmpty();
    if (!LOK && !quiet_) {
        QString why = MDGETLASTERRORMSG(error);
        if (target.kind == PortTarget::None)
            why += QStringLiteral(" (") + resolved_ +
                   QStringLiteral(" is not in this station's port table)");
        MSG_STOP(QStringLiteral("Error #") + QString::number(error) +
                 QStringLiteral(" creating output file: ") + why);
    }
}

MDDOSPRINTER::~MDDOSPRINTER()
{
    // The object holds nothing past its output: a forgotten CLOSE is made
    // good here.
    CLOSE();
}

bool MDDOSPRINTER::WRITESTR(const QString &text)
{
    if (!LOK)
        return false;
    const QByteArray bytes = rawBytes(text);
    bool written = false;
    int error = 0;
    if (fd_ >= 0) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        error = errno;
        written = done == bytes.size();
    } else {
        written = platform::printRawJob(queue_, QString::fromLatin1(kRawJobName), bytes);
        error = EIO;
    }
    if (!written && !quiet_)
        MSG_STOP(QStringLiteral("Error #") + QString::number(error) +
                 QStringLiteral(" sending output: ") + MDGETLASTERRORMSG(error));
    return written;
}

void MDDOSPRINTER::CLOSE()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    queue_.clear();
    LOK = false;
}
