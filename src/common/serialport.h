#pragma once
// SERIAL: one serial line to a device (customer display, scale, cash
// drawer). Open finds the port's device through the station's port table
// (common/portmap.h) and sets the line; Write sends a text as Windows-1252
// bytes and waits until the line has taken them; Close lets the port go.
// ErrorDesc holds the text of the last failure. The port is held only
// between Open and Close (or the object's end).
#include <QString>
#include <memory>

class QSerialPort;

class SERIAL
{
  public:
    SERIAL();
    ~SERIAL();
    SERIAL(const SERIAL &) = delete;
    SERIAL &operator=(const SERIAL &) = delete;

    // Opens the port for reading and writing at 9600 baud, 8 data bits, no
    // parity and one stop bit ("SCALE1": even parity and 7 data bits);
    // true when the port opened and took the line.
    bool Open(const QString &portName, const QString &preset = QString());
    // True when every byte of the text was sent within a few seconds.
    bool Write(const QString &text);
    // The number of received bytes waiting to be read, at once (0 when the
    // port is not open).
    qint64 ReceiverPending();
    // Up to `count` of the waiting bytes, as Windows-1252 text; never waits.
    QString Read(qint64 count);
    void Close();
    bool isOpen() const;
    const QString &ErrorDesc() const { return error_; }

  private:
    std::unique_ptr<QSerialPort> port_;
    QString error_;
};
