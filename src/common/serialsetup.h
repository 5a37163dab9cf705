#pragma once
// Setting up a serial port outside the register's device code: checking that
// a port opens and takes the standard line, and setting a port up from a
// settings text. Each call opens its own port and closes it before it
// returns; problems are reported in message boxes.
//
// Ports are named as the settings name them ("COM1:", "com2"). A name maps to
// a device of this machine through the station's port table
// (common/portmap.h: section "Ports", "COM2=/dev/ttyUSB0"); without an entry
// COM1 is /dev/ttyS0, COM2 /dev/ttyS1 and so on. No other name reaches a
// device.
#include <QString>

#include "xbase/service.h"

// The device of a port name (portDevice of common/portmap.h), or empty text
// when the name maps to none.
QString serialPortDevice(const QString &portName);

// True when the port opens and takes 9600 baud, 8 data bits, no parity and
// one stop bit. A port that does not open: "Failed to open port ..." under
// "COMM ERROR"; a line the port refuses: "Error initializing the serial
// port ..." under "SERIAL PORT ERROR".
bool SERIALPORTINIT(const QString &portName);

// Shows the settings text, then sets the port up from its five comma-
// separated fields: port name, baud rate, parity word ("Even", "Odd", "Mark"
// or "Space" exactly; anything else is no parity), data bits (7 or 8) and
// stop-bit code (0 one, 1 one and a half, 2 two). A value the port does not
// take leaves the port's standard value. A text without five fields sets up
// "COM1:" at 9600 baud, no parity, 8 data bits, one stop bit. While the
// weighing scale is in use the port becomes ScalePort. Failures are shown
// under "SERIAL PORT ERROR". True when the port took its line.
bool SERIALINIT(const QString &settings);

// Closes the port these functions hold: each holds its port only while it
// runs (a line check may close it), so between calls there is nothing to
// close and the result is true. A port that refuses to close (it went away
// while open) gives "Failed to close a serial port." under "SERIAL PORT
// ERROR" and false.
bool SERIALCLOSE();

// Told the device while a port set up by SERIALPORTINIT or SERIALINIT holds
// its new line, just before it is closed: a service (xbase/service.h) whose
// default does nothing; tests read the line off the device there.
class SerialLineCheck
{
  public:
    virtual ~SerialLineCheck() = default;
    virtual void lineSet(const QString &device) = 0;
};

template <> SerialLineCheck &defaultService<SerialLineCheck>();
