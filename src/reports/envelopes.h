#pragma once
// Envelopes: one envelope addressed to the current record of a client or
// supplier table, through the form "ENV.RPT" (client tables) or
// "ENVSUPL.RPT" (any other table). For a supplier table only the return
// address is asked for (a yes/no question); for any other table the options
// dialog ENVELOPESETUP asks for the return address and the customer number,
// and its Cancel prints nothing. The words "SUPPLIER" and "CLIENTS" are
// looked for in the table's path below the program folder, so the program
// folder's own name never decides. The form reads the one record through
// the filter "recno() = " + its number and the variables "RetAddr" and
// "PrUDF" ("1" or "0") and, with the return address, "PrRetAddr" (the text
// of RETADDR.ADD in the data folder, empty when there is none). The table's
// record is not moved.
//
// "ONEENV" is registered by name with TableWindowArgs: it prints and opens
// no window.
#include <QDialog>

#include "reports/preports.h"

class DBSERVER;
class QCheckBox;

// The envelope's choices, all false at the start of every envelope.
extern bool EnvelopeReturnAddress;
extern bool EnvelopeCustomerNumber;
extern bool EnvelopeCancelled;

class ENVELOPESETUP : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "_EnvelopeSetup"; the three choices false and
    // both boxes clear; centred over its owner.
    explicit ENVELOPESETUP(QWidget *owner = nullptr);

  public slots:
    void ENVELOPEOKBUTTON();
    // EnvelopeCancelled := true.
    void ENVELOPECANCELBUTTON();

  private:
    QCheckBox *returnAddress_ = nullptr;
    QCheckBox *customerNumber_ = nullptr;
};

class ONEENV : public MYPRINTER
{
  public:
    ONEENV(QWidget *owner, DBSERVER &server);
};

// Registers "ONEENV" and "ENVELOPESETUP" by name.
void registerEnvelopeWindows();
