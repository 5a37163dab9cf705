#pragma once
// The station's port table: the port names the settings use ("COM1:",
// "LPT1:", "//./LPT1", "USBPOS", "\\PC\USBPOS", the customer display's
// "\\.\LCLD9\") mapped to the devices and print queues of this machine.
// The table is the station settings' section "Ports", one key per port: the
// port name in capitals without a leading "\\.\", "//./" or "\\computer\"
// and without a trailing ":" or "\" ("COM2=/dev/ttyUSB0",
// "LCLD9=/dev/ttyACM0", "LPT1=/dev/usb/lp0"). A value "cups:" + queue sends
// the port's bytes as raw jobs to that queue of the print system
// ("USBPOS=cups:Receipt"). Without an entry, COM1 is /dev/ttyS0, COM2
// /dev/ttyS1 and so on; no other name reaches a device. Only a full device
// path or a queue is taken from the table, never a relative file name.
// Every device the program writes to (serial lines, the customer display,
// receipt printers, scales, cash drawers) is found here.
#include <QString>

// The key of a port name in the table ("\\.\LCLD9\" gives "LCLD9", "com2:"
// gives "COM2"); empty for an empty name.
QString portKey(const QString &portName);

// The device of a port name, or empty text when the name maps to none.
QString portDevice(const QString &portName);

// Where a port name sends its bytes: a device file, a print queue, or
// nowhere (the name is not in the table and is no COM port).
struct PortTarget {
    enum Kind { None, Device, Queue };
    Kind kind = None;
    QString target; // the device path or the queue name
};
PortTarget portTarget(const QString &portName);
