#include "common/serialport.h"

#include <QSerialPort>

#include "common/portmap.h"
#include "xbase/codepage.h"

namespace
{
// How long a write may take to leave the line: a two-line display text
// needs well under a tenth of a second at 9600 baud.
constexpr int kWriteMilliseconds = 3000;
} // namespace

SERIAL::SERIAL() : port_(std::make_unique<QSerialPort>()) {}

SERIAL::~SERIAL()
{
    Close();
}

bool SERIAL::Open(const QString &portName, const QString &preset)
{
    Close();
    const QString device = portDevice(portName);
    if (device.isEmpty()) {
        error_ = QStringLiteral("CreateFile failed in Open.");
        return false;
    }
    port_->setPortName(device);
    if (!port_->open(QIODevice::ReadWrite)) {
        error_ = QStringLiteral("CreateFile failed in Open.");
        return false;
    }
    const bool scale = preset == QLatin1String("SCALE1");
    if (!port_->setBaudRate(9600) ||
        !port_->setParity(scale ? QSerialPort::EvenParity : QSerialPort::NoParity) ||
        !port_->setDataBits(scale ? QSerialPort::Data7 : QSerialPort::Data8) ||
        !port_->setStopBits(QSerialPort::OneStop)) {
        error_ = QStringLiteral("SetCommState failed in SetProtocol.");
        port_->close();
        return false;
    }
    return true;
}

bool SERIAL::Write(const QString &text)
{
    if (!port_->isOpen()) {
        error_ = QStringLiteral("The port is not open.");
        return false;
    }
    const QByteArray bytes = QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
    if (port_->write(bytes) != bytes.size()) {
        error_ = port_->errorString();
        return false;
    }
    while (port_->bytesToWrite() > 0) {
        if (!port_->waitForBytesWritten(kWriteMilliseconds)) {
            error_ = QStringLiteral("WriteFile failed: ") + port_->errorString();
            return false;
        }
    }
    return true;
}

qint64 SERIAL::ReceiverPending()
{
    if (!port_->isOpen())
        return 0;
    // Takes what the device holds into the port's buffer without waiting.
    port_->waitForReadyRead(0);
    return port_->bytesAvailable();
}

QString SERIAL::Read(qint64 count)
{
    if (!port_->isOpen() || count <= 0)
        return QString();
    const QByteArray bytes = port_->read(count);
    return QString::fromStdString(xbase::cp1252ToUtf8(bytes.toStdString()));
}

void SERIAL::Close()
{
    if (port_->isOpen())
        port_->close();
}

bool SERIAL::isOpen() const
{
    return port_->isOpen();
}
