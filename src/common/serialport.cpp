#include "common/serialport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSerialPort>

#include <algorithm>
#include <cerrno>
#include <termios.h>

#include "common/portmap.h"
#include "xbase/codepage.h"

namespace
{

// The rates the line takes; no other is accepted.
constexpr int kBaudRates[] = {110,   300,   600,   1200,  2400,   4800,  9600,
                              14400, 19200, 38400, 56000, 128000, 256000};

// The system error number nearest to what the port reported.
int errorNumber(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return ENOENT;
    case QSerialPort::PermissionError:
        return EACCES;
    case QSerialPort::OpenError:
        return EBUSY;
    case QSerialPort::TimeoutError:
        return ETIMEDOUT;
    case QSerialPort::UnsupportedOperationError:
        return EINVAL;
    case QSerialPort::NoError:
        return 0;
    default:
        return EIO;
    }
}

QSerialPort::Parity toParity(int code)
{
    switch (code) {
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::EvenParity;
    case 3:
        return QSerialPort::MarkParity;
    case 4:
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

int fromParity(QSerialPort::Parity parity)
{
    switch (parity) {
    case QSerialPort::OddParity:
        return 1;
    case QSerialPort::EvenParity:
        return 2;
    case QSerialPort::MarkParity:
        return 3;
    case QSerialPort::SpaceParity:
        return 4;
    default:
        return 0;
    }
}

QSerialPort::StopBits toStopBits(int code)
{
    return code == 1   ? QSerialPort::OneAndHalfStop
           : code == 2 ? QSerialPort::TwoStop
                       : QSerialPort::OneStop;
}

int fromStopBits(QSerialPort::StopBits bits)
{
    return bits == QSerialPort::OneAndHalfStop ? 1 : bits == QSerialPort::TwoStop ? 2 : 0;
}

} // namespace

SERIAL::SERIAL(QObject *windowToNotify)
    : port_(std::make_unique<QSerialPort>()), windowToNotify_(windowToNotify)
{
}

SERIAL::~SERIAL()
{
    CLOSE();
}

bool SERIAL::fail(const char *text, int code)
{
    error_ = QString::fromLatin1(text);
    errorCode_ = code;
    return false;
}

bool SERIAL::portOpen() const
{
    return port_->isOpen();
}

bool SERIAL::OPEN(const QString &portName, const QString &preset)
{
    const QString name = portName.isEmpty() ? QStringLiteral("COM1:") : portName;
    const QString device = portDevice(name);
    if (device.isEmpty()) {
        fail("CreateFile failed in Open.", ENODEV);
        return isOpen_ = false;
    }
    port_->setPortName(device);
    if (!port_->open(QIODevice::ReadWrite)) {
        fail("CreateFile failed in Open.", errorNumber(port_->error()));
        port_->clearError();
        return isOpen_ = false;
    }
    // The input queue; the output queue has no size of its own here. Sizing
    // the queues cannot fail on this system, so an opening fails only at the
    // device ("CreateFile failed in Open.").
    port_->setReadBufferSize(qint64(rxBufferSize_));
    isOpen_ = true;
    // The port starts with nothing unread: what came in before the opening
    // is dropped. The output queue is the line's, not this opening's: all it
    // can hold is what an earlier opening wrote and the device has not taken
    // in yet (CLOSE waits for the line to send it), so it is left alone; a
    // pseudo-terminal would otherwise lose the text its reader had not read.
    if (!port_->clear(QSerialPort::Input)) {
        fail("PurgeComm failed.", errorNumber(port_->error()));
        return isOpen_;
    }
    timeouts_ = {0xFFFFFFFFu, 500, 1000, 0, 1000};
    if (!SETTIMEOUT() || !GETPROTOCOL())
        return isOpen_;
    static const QString kScale = QStringLiteral("SCALE1");
    const bool scale = preset == kScale;
    BAUD(9600);
    PARITY(scale ? 2 : 0);
    BYTESIZE(scale ? 7 : 8);
    STOPBITS(0);
    SETPROTOCOL();
    return isOpen_;
}

QString SERIAL::READ(int count)
{
    if (count <= 0)
        return QString();
    if (!portOpen()) {
        fail("ReadFile failed in Serial:ReadCommBlock(2).", EBADF);
        return QString();
    }
    QByteArray bytes;
    port_->waitForReadyRead(0);
    if (port_->bytesAvailable() == 0) {
        const qint64 total =
            qint64(applied_.readConstant) + qint64(applied_.readMultiplier) * count;
        QDeadlineTimer deadline(total);
        while (port_->bytesAvailable() < count && !deadline.hasExpired())
            if (!port_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                break;
    }
    bytes = port_->read(count);
    if (port_->error() != QSerialPort::NoError && port_->error() != QSerialPort::TimeoutError) {
        fail("ReadFile failed in Serial:ReadCommBlock(2).", errorNumber(port_->error()));
        port_->clearError();
    } else {
        port_->clearError();
    }
    return QString::fromStdString(xbase::cp1252ToUtf8(bytes.toStdString()));
}

int SERIAL::WRITE(const QString &text)
{
    if (!portOpen()) {
        fail("WriteFile failed in Serial:Write.", EBADF);
        return 0;
    }
    const QByteArray bytes = QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
    if (bytes.isEmpty())
        return 0;
    if (port_->write(bytes) != bytes.size()) {
        fail("WriteFile failed in Serial:Write.", errorNumber(port_->error()));
        port_->clearError();
        return 0;
    }
    // The write is waited for on the port itself, with no event object to
    // make first: it fails only in the write or by the time-out.
    // The write is waited for 1000 ms; a shorter write time-out of the port
    // ends it sooner, and none (both parts 0) leaves the 1000 ms.
    const qint64 timeout =
        qint64(applied_.writeConstant) + qint64(applied_.writeMultiplier) * bytes.size();
    QDeadlineTimer deadline(timeout > 0 ? std::min<qint64>(timeout, 1000) : 1000);
    while (port_->bytesToWrite() > 0 && !deadline.hasExpired())
        port_->waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
    int written = int(bytes.size());
    if (port_->bytesToWrite() > 0) {
        // The line did not take the text in time: what is left is dropped.
        port_->clear(QSerialPort::Output);
        written = 0;
    }
    if (written != bytes.size())
        fail("Error writing to device.", ETIMEDOUT);
    return written;
}

bool SERIAL::Write(const QString &text)
{
    const int length =
        int(QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString())).size());
    return WRITE(text) == length && length > 0;
}

bool SERIAL::CLOSE()
{
    if (!portOpen())
        return false;
    if (eventsEnabled_)
        DISABLEEVENTS();
    // What was written goes out to the device before the port goes; only
    // what came in unread is dropped.
    ::tcdrain(int(port_->handle()));
    port_->clear(QSerialPort::Input);
    port_->close();
    isOpen_ = false;
    return true;
}

bool SERIAL::FLUSH()
{
    if (!port_->clear(QSerialPort::AllDirections))
        return fail("PurgeComm failed.", errorNumber(port_->error()));
    return true;
}

bool SERIAL::GETPROTOCOL()
{
    if (!portOpen())
        return false;
    dcb_.baud = int(port_->baudRate());
    dcb_.byteSize = int(port_->dataBits());
    dcb_.parity = fromParity(port_->parity());
    dcb_.stopBits = fromStopBits(port_->stopBits());
    return true;
}

bool SERIAL::SETPROTOCOL()
{
    if (!portOpen())
        return false;
    if (!port_->setBaudRate(dcb_.baud) ||
        !port_->setDataBits(dcb_.byteSize == 7 ? QSerialPort::Data7 : QSerialPort::Data8) ||
        !port_->setParity(toParity(dcb_.parity)) ||
        !port_->setStopBits(toStopBits(dcb_.stopBits))) {
        fail("SetCommState failed in SetProtocol.", errorNumber(port_->error()));
        port_->clearError();
        return false;
    }
    return true;
}

// The port's time-outs are the ones READ and WRITE keep to (applied_).
bool SERIAL::GETTIMEOUT()
{
    if (!portOpen())
        return false;
    timeouts_ = applied_;
    return true;
}

bool SERIAL::SETTIMEOUT()
{
    if (!portOpen())
        return false;
    applied_ = timeouts_;
    return true;
}

bool SERIAL::ENABLEEVENTS(std::uint32_t mask)
{
    if (eventsEnabled_)
        return false;
    QObject *window = windowToNotify_;
    watch_ = QObject::connect(port_.get(), &QSerialPort::readyRead, port_.get(), [window, mask] {
        // Bit 0 of the mask: a character was received.
        if (window && (mask & 1u))
            QCoreApplication::postEvent(window, new QEvent(kCommNotifyEvent));
    });
    eventsEnabled_ = bool(watch_);
    if (!eventsEnabled_)
        fail("CreateThread failed in EnableEvent.", EAGAIN);
    return eventsEnabled_;
}

bool SERIAL::DISABLEEVENTS()
{
    if (!eventsEnabled_)
        return true;
    QObject::disconnect(watch_);
    eventsEnabled_ = false;
    return true;
}

int SERIAL::BAUD(int value)
{
    if (std::find(std::begin(kBaudRates), std::end(kBaudRates), value) != std::end(kBaudRates))
        dcb_.baud = value;
    return dcb_.baud;
}

int SERIAL::BYTESIZE(int value)
{
    if (value == 7 || value == 8)
        dcb_.byteSize = value;
    return dcb_.byteSize;
}

int SERIAL::PARITY(int value)
{
    if (value >= 0 && value <= 4)
        dcb_.parity = value;
    return dcb_.parity;
}

int SERIAL::STOPBITS(int value)
{
    if (value >= 0 && value <= 2)
        dcb_.stopBits = value;
    return dcb_.stopBits;
}

int SERIAL::RECEIVERPENDING()
{
    if (!portOpen())
        return 0;
    port_->waitForReadyRead(0);
    port_->clearError();
    return int(port_->bytesAvailable());
}

std::uint32_t SETBIT(std::uint32_t value, int bit)
{
    return value | (std::uint32_t(1) << bit);
}

std::uint32_t TESTBIT(std::uint32_t value, int bit)
{
    return value & (std::uint32_t(1) << bit);
}
