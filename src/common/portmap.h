#pragma once
// The station's port table: the port names the settings use ("COM1:",
// "LPT1:", the customer display's "\\.\LCLD9\") mapped to the devices of
// this machine. The table is the station settings' section "Ports", one key
// per port: the port name in capitals without a leading "\\.\" and without
// a trailing ":" or "\" ("COM2=/dev/ttyUSB0", "LCLD9=/dev/ttyACM0").
// Without an entry, COM1 is /dev/ttyS0, COM2 /dev/ttyS1 and so on; no other
// name reaches a device. Only a full device path is taken from the table.
// Every device the program writes to (serial lines, the customer display,
// receipt printers, scales) is found here.
#include <QByteArray>
#include <QString>

// The key of a port name in the table ("\\.\LCLD9\" gives "LCLD9", "com2:"
// gives "COM2"); empty for an empty name.
QString portKey(const QString &portName);

// The device of a port name, or empty text when the name maps to none.
QString portDevice(const QString &portName);

// Writes the bytes, in one write, to the device of the port name as a plain
// device file (never created, never a serial line set-up): true when the
// device opened and took every byte. `error` gets the reason of a failure.
bool writePortDevice(const QString &portName, const QByteArray &bytes, QString *error = nullptr);
