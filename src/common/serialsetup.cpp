#include "common/serialsetup.h"

#include <QSerialPort>
#include <QStringList>

#include "common/globals.h"
#include "common/messages.h"
#include "common/portmap.h"
#include "common/text.h"

#ifdef Q_OS_UNIX
#include <termios.h>
#endif

namespace
{

const QString SerialTitle = QStringLiteral("SERIAL PORT ERROR");

class NoLineCheck : public SerialLineCheck
{
  public:
    void lineSet(const QString &) override {}
};

// Parity codes of the line state.
enum ParityCode { NoParity = 0, OddParity = 1, EvenParity = 2, MarkParity = 3, SpaceParity = 4 };
// Stop-bit codes of the line state.
enum StopCode { OneStop = 0, OneAndHalfStop = 1, TwoStop = 2 };

// One serial port with its line state: baud rate, parity, data bits and stop
// bits are assigned first and applied together. Values the line cannot have
// are ignored when assigned, so the line keeps the value it had.
class SetupPort
{
  public:
    SetupPort() { held() = this; }
    ~SetupPort()
    {
        close();
        if (held() == this)
            held() = nullptr;
    }
    SetupPort(const SetupPort &) = delete;
    SetupPort &operator=(const SetupPort &) = delete;

    // The port a set-up function holds while it runs; nullptr between calls.
    static SetupPort *&held()
    {
        static SetupPort *port = nullptr;
        return port;
    }

    // Opens the port for reading and writing, not shared, empties its queues
    // and sets the line of the preset: "SCALE1" 9600 baud, even parity, 7 data
    // bits; any other 9600 baud, no parity, 8 data bits; one stop bit always.
    bool open(const QString &portName, const QString &preset)
    {
        const QString name = portName.isEmpty() ? QStringLiteral("COM1:") : portName;
        device_ = serialPortDevice(name);
        if (device_.isEmpty()) {
            error_ = QStringLiteral("CreateFile failed in Open.");
            return false;
        }
        port_.setPortName(device_);
        if (!port_.open(QIODevice::ReadWrite)) {
            error_ = QStringLiteral("CreateFile failed in Open.");
            return false;
        }
        if (!port_.clear()) {
            error_ = QStringLiteral("PurgeComm failed.");
            return false;
        }
        getProtocol();
        const bool scale = preset == QLatin1String("SCALE1");
        setBaud(9600);
        setParity(scale ? EvenParity : NoParity);
        setByteSize(scale ? 7 : 8);
        setStopBits(OneStop);
        return setProtocol();
    }

    bool isOpen() const { return port_.isOpen(); }
    const QString &device() const { return device_; }
    const QString &errorDesc() const { return error_; }

    void setBaud(int baud)
    {
        static const int accepted[] = {110,   300,   600,   1200,  2400,   4800,  9600,
                                       14400, 19200, 38400, 56000, 128000, 256000};
        for (int rate : accepted) {
            if (rate == baud)
                baud_ = baud;
        }
    }
    void setParity(int code)
    {
        if (code >= NoParity && code <= SpaceParity)
            parity_ = code;
    }
    void setByteSize(int bits)
    {
        if (bits == 7 || bits == 8)
            byteSize_ = bits;
    }
    void setStopBits(int code)
    {
        if (code >= OneStop && code <= TwoStop)
            stopBits_ = code;
    }

    // Reads the port's present line into the line state.
    bool getProtocol()
    {
        if (!port_.isOpen())
            return false;
        baud_ = port_.baudRate();
        switch (port_.parity()) {
        case QSerialPort::OddParity:
            parity_ = OddParity;
            break;
        case QSerialPort::EvenParity:
            parity_ = EvenParity;
            break;
        case QSerialPort::MarkParity:
            parity_ = MarkParity;
            break;
        case QSerialPort::SpaceParity:
            parity_ = SpaceParity;
            break;
        default:
            parity_ = NoParity;
            break;
        }
        byteSize_ = port_.dataBits();
        switch (port_.stopBits()) {
        case QSerialPort::OneAndHalfStop:
            stopBits_ = OneAndHalfStop;
            break;
        case QSerialPort::TwoStop:
            stopBits_ = TwoStop;
            break;
        default:
            stopBits_ = OneStop;
            break;
        }
        return true;
    }

    // Applies the line state to the port.
    bool setProtocol()
    {
        if (!port_.isOpen())
            return false;
        static const QSerialPort::Parity parities[] = {
            QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
            QSerialPort::MarkParity, QSerialPort::SpaceParity};
        static const QSerialPort::StopBits stops[] = {
            QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};
        // One and a half stop bits go only with 5 data bits, which this line
        // never has; the port driver would quietly send one stop bit instead.
        const bool ok = stopBits_ != OneAndHalfStop && port_.setBaudRate(baud_) &&
                        port_.setParity(parities[parity_]) &&
                        port_.setDataBits(QSerialPort::DataBits(byteSize_)) &&
                        port_.setStopBits(stops[stopBits_]);
        if (!ok)
            error_ = QStringLiteral("SetCommState failed in SetProtocol.");
        return ok;
    }

    // Lets the port go. Its pending output is sent first; a port that has
    // gone away meanwhile (an adapter pulled out, the far end hung up)
    // refuses that, and the close counts as failed. The port is let go
    // either way. A port that is not open is closed already.
    bool close()
    {
        if (!port_.isOpen())
            return true;
#ifdef Q_OS_UNIX
        const bool drained = ::tcdrain(port_.handle()) == 0;
#else
        const bool drained = port_.bytesToWrite() == 0 || port_.flush();
#endif
        port_.clearError();
        port_.close();
        return drained && port_.error() == QSerialPort::NoError;
    }

  private:
    QSerialPort port_;
    QString device_;
    QString error_;
    int baud_ = 9600;
    int parity_ = NoParity;
    int byteSize_ = 8;
    int stopBits_ = OneStop;
};

int parityOf(const QString &word)
{
    if (word == QLatin1String("Even"))
        return EvenParity;
    if (word == QLatin1String("Odd"))
        return OddParity;
    if (word == QLatin1String("Mark"))
        return MarkParity;
    if (word == QLatin1String("Space"))
        return SpaceParity;
    return NoParity;
}

// A settings field read as a whole number (NUMERIC), kept inside int.
int wholeNumber(const QString &field)
{
    const double value = NUMERIC(field);
    if (!(value > -2147483648.0 && value < 2147483647.0))
        return 0;
    return int(value);
}

void lineReady(const SetupPort &port)
{
    service<SerialLineCheck>().lineSet(port.device());
}

} // namespace

template <> SerialLineCheck &defaultService<SerialLineCheck>()
{
    static NoLineCheck none;
    return none;
}

QString serialPortDevice(const QString &portName)
{
    return portDevice(portName);
}

bool SERIALPORTINIT(const QString &portName)
{
    SetupPort port;
    if (!port.open(portName, QString())) {
        MSG(QStringLiteral("Failed to open port ") + portName +
                QStringLiteral(". Try restarting the computer to correct the problem."),
            QStringLiteral("COMM ERROR"));
        return false;
    }
    port.setBaud(9600);
    port.setByteSize(8);
    port.setParity(NoParity);
    port.setStopBits(OneStop);
    if (!port.setProtocol()) {
        MSG(QStringLiteral("Error initializing the serial port ") + portName.toUpper() +
                QStringLiteral(". Try restarting the computer to correct the problem.\r\n\r\n") +
                port.errorDesc(),
            SerialTitle);
        return false;
    }
    lineReady(port);
    return true;
}

bool SERIALINIT(const QString &settings)
{
    MSG(settings);
    const QStringList fields = FT_PARSE(settings, QStringLiteral(","));
    const bool fromText = fields.size() == 5;
    SetupPort port;
    QString failure;
    if (fromText) {
        const QString portName = fields[0];
        if (ScaleInUse)
            ScalePort = portName;
        // Neither preset name is one of the port's presets: the port opens
        // with its standard line.
        if (!port.open(portName, ScaleInUse ? QStringLiteral("SCALE") : QStringLiteral("NO")))
            failure = QStringLiteral("Cannot open port ") + portName;
    } else if (!port.open(QStringLiteral("COM1:"), QString())) {
        failure = QStringLiteral("Cannot open port COM1.");
    }
    if (failure.isEmpty()) {
        port.getProtocol();
        if (fromText) {
            port.setBaud(wholeNumber(fields[1]));
            port.setParity(parityOf(fields[2]));
            port.setByteSize(wholeNumber(fields[3]));
            port.setStopBits(wholeNumber(fields[4]));
        } else {
            port.setBaud(9600);
            port.setParity(NoParity);
            port.setByteSize(8);
            port.setStopBits(OneStop);
        }
        if (!port.setProtocol())
            failure = port.errorDesc();
    }
    if (!failure.isEmpty()) {
        MSG_STOP(failure, SerialTitle);
        return false;
    }
    lineReady(port);
    return true;
}

bool SERIALCLOSE()
{
    SetupPort *port = SetupPort::held();
    if (!port || port->close())
        return true;
    MSG_STOP(QStringLiteral("Failed to close a serial port."), SerialTitle);
    return false;
}
