#pragma once
// SERIAL: one serial line to a device (customer display, scale, cash
// drawer). Every user opens an object, sends or reads a few bytes and closes
// it within one operation.
//
// OPEN finds the port's device through the station's port table
// (common/portmap.h), takes it for itself, empties its queues, sets the
// fixed time-outs and the line of a preset ("SCALE1": 9600 baud, even
// parity, 7 data bits, one stop bit; every other name, case and length
// counting, and none: 9600 baud, no parity, 8 data bits, one stop bit). Flow
// control stays as the port had it. A step after the open that fails leaves
// OPEN true with ERRORDESC naming the step.
//
// The line settings and time-outs are held in the object: the property
// writes change only what is held (a value outside the accepted lists is
// ignored and the held value comes back); SETPROTOCOL and SETTIMEOUT apply
// them. The codes are the line's own: PARITY 0 none, 1 odd, 2 even, 3 mark,
// 4 space; STOPBITS 0 one, 1 one and a half, 2 two.
//
// READ returns at once with the bytes already waiting (up to the count);
// with none waiting it waits until the count has come or the read time-out
// (constant + multiplier x count ms) has passed. WRITE waits at most 1000 ms
// (less when the write time-out, constant + multiplier x length ms, is set
// shorter) and returns the count written, 0 when the line did not take the
// text in time. A READ or WRITE on a closed port fails with the text of a
// refused read or write.
//
// Failures show no message: ERRORDESC holds the text of the last failure
// and ERRORCODE its system error number as decimal text; a later success
// leaves them as they were. The texts name the step as the Windows port
// functions do. The steps that the serial-port library takes inside its own
// open, read, write and close cannot fail apart, so their texts never occur:
// the queue sizes ("SetupComm failed in Open."),
// the wait events ("CreateEvent failed in Read.", "CreateEvent failed in Serial:Write."),
// a read left pending ("ReadFile failed in Serial:ReadCommBlock(1)."),
// the line settings read ("GetCommState failed in GetProtocol."),
// the time-outs, which the object keeps to itself
// ("GetCommTimeouts failed in GetTimeOut.", "SetCommTimeouts failed in SetTimeOut."),
// and the closing of the handle ("CloseHandle failed.").
// The event watch is a notice of the port, not a thread on an event mask, so
// it has no mask to set or clear ("SetCommMask failed in DisableEvents.")
// and shows no box ("SetCommMask failed!" under "CommWatchProc Error").
// ENABLEEVENTS has the window told, by a kCommNotifyEvent posted on the
// window thread, each time characters come in; nothing in the program asks
// for it.
#include <QEvent>
#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <memory>

class QObject;
class QSerialPort;

// The event posted to the window to notify when characters arrive.
inline constexpr QEvent::Type kCommNotifyEvent = QEvent::Type(QEvent::User + 0x44);

class SERIAL
{
  public:
    explicit SERIAL(QObject *windowToNotify = nullptr);
    // Lets a port that is still open go: the port is taken without sharing,
    // so one left open would refuse every later OPEN of it in this run.
    ~SERIAL();
    SERIAL(const SERIAL &) = delete;
    SERIAL &operator=(const SERIAL &) = delete;

    // An empty port name is "COM1:"; the preset is compared exactly.
    bool OPEN(const QString &portName = QString(), const QString &preset = QStringLiteral(" "));
    QString READ(int count = 1);
    int WRITE(const QString &text);
    // Lets the written bytes reach the device, drops unread input and lets
    // the port go; false when the port was not open.
    bool CLOSE();
    // Aborts what is pending and empties both queues.
    bool FLUSH();
    bool GETPROTOCOL();
    bool SETPROTOCOL();
    bool GETTIMEOUT();
    bool SETTIMEOUT();
    // False when the watch already runs.
    bool ENABLEEVENTS(std::uint32_t mask);
    // True when the watch was not running.
    bool DISABLEEVENTS();

    // Line settings (held; applied by SETPROTOCOL).
    int BAUD() const { return dcb_.baud; }
    int BAUD(int value);
    int BYTESIZE() const { return dcb_.byteSize; }
    int BYTESIZE(int value);
    int PARITY() const { return dcb_.parity; }
    int PARITY(int value);
    int STOPBITS() const { return dcb_.stopBits; }
    int STOPBITS(int value);

    // Time-outs in milliseconds (held; applied by SETTIMEOUT, which READ and
    // WRITE then keep to; GETTIMEOUT reads back the ones applied).
    std::uint32_t READINTERVALTIMEOUT() const { return timeouts_.readInterval; }
    std::uint32_t READINTERVALTIMEOUT(std::uint32_t v) { return timeouts_.readInterval = v; }
    std::uint32_t READTIMEOUTMULTIPLIER() const { return timeouts_.readMultiplier; }
    std::uint32_t READTIMEOUTMULTIPLIER(std::uint32_t v) { return timeouts_.readMultiplier = v; }
    std::uint32_t READTIMEOUTCONSTANT() const { return timeouts_.readConstant; }
    std::uint32_t READTIMEOUTCONSTANT(std::uint32_t v) { return timeouts_.readConstant = v; }
    std::uint32_t WRITETIMEOUTMULTIPLIER() const { return timeouts_.writeMultiplier; }
    std::uint32_t WRITETIMEOUTMULTIPLIER(std::uint32_t v) { return timeouts_.writeMultiplier = v; }
    std::uint32_t WRITETIMEOUTCONSTANT() const { return timeouts_.writeConstant; }
    std::uint32_t WRITETIMEOUTCONSTANT(std::uint32_t v) { return timeouts_.writeConstant = v; }

    // Queue sizes asked of the port at the next OPEN (the transmit size is
    // read under the program's own spelling).
    std::uint32_t TRAMSMITBUFFERSIZE() const { return txBufferSize_; }
    std::uint32_t TRANSMITBUFFERSIZE(std::uint32_t v) { return txBufferSize_ = v; }
    std::uint32_t RECEIVEBUFFERSIZE() const { return rxBufferSize_; }
    std::uint32_t RECEIVEBUFFERSIZE(std::uint32_t v) { return rxBufferSize_ = v; }

    // Bytes waiting in the input queue (the query clears the port's error
    // state); 0 when closed.
    int RECEIVERPENDING();
    const QString &ERRORDESC() const { return error_; }
    QString ERRORCODE() const { return QString::number(errorCode_); }
    bool ISOPEN() const { return isOpen_; }

    // The names the register's display code uses: Open is OPEN, Write is
    // true when WRITE took every byte, Close is CLOSE.
    bool Open(const QString &portName, const QString &preset = QStringLiteral(" "))
    {
        return OPEN(portName, preset);
    }
    bool Write(const QString &text);
    void Close() { CLOSE(); }
    const QString &ErrorDesc() const { return error_; }

  private:
    struct LineSettings {
        int baud = 9600;
        int byteSize = 8;
        int parity = 0;
        int stopBits = 0;
    };
    struct Timeouts {
        std::uint32_t readInterval = 0;
        std::uint32_t readMultiplier = 0;
        std::uint32_t readConstant = 0;
        std::uint32_t writeMultiplier = 0;
        std::uint32_t writeConstant = 0;
    };
    bool fail(const char *text, int code);
    bool portOpen() const;

    std::unique_ptr<QSerialPort> port_;
    QObject *windowToNotify_ = nullptr;
    QMetaObject::Connection watch_;
    bool eventsEnabled_ = false;
    LineSettings dcb_;
    Timeouts timeouts_;
    Timeouts applied_; // the time-outs the port keeps to
    int errorCode_ = 0;
    QString error_;
    std::uint32_t txBufferSize_ = 4096;
    std::uint32_t rxBufferSize_ = 4096;
    bool isOpen_ = false;
};

// The value with bit n set; the value's bit n (non-zero when set). Bits are
// numbered from 0.
std::uint32_t SETBIT(std::uint32_t value, int bit);
std::uint32_t TESTBIT(std::uint32_t value, int bit);
