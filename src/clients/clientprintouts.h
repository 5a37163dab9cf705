#pragma once
// The client print-outs and lists. Each print-out does its whole job when
// it is made: it picks its report form in the program folder, hands the
// report writer the table, index, variables, filter and sort it needs and
// shows the writer's preview, returning when the preview closes. The
// supplier table (same layout, a path containing "SUPPLIER") gets the
// supplier forms. They are registered by name (TableWindowArgs: the caller's
// own table object) for the register and the supplier window.
//
//  - CLIENTPRINTREC: the table's current record (ONEREC2.RPT, "comp" "1" in
//    the company order; suppliers ONESREC.RPT).
//  - CLIENTLIST: every record in the table's order (ADDLIST.RPT, ADDLISTC.RPT
//    in the company order; suppliers ADDLISTS.RPT).
//  - CLIENTLAYAWAYS: the open layaways of INVOICES.DBF (LAYAWAYS.RPT).
//  - A5160: 3-up mailing labels in the table's order (A5160.RPT, suppliers
//    A5160S.RPT); the owner shows all records again afterwards (VIEWALL),
//    on the record it had.
//  - A5163: large 2-up shipping labels of the clients (A5163.RPT, or
//    A5163RET.RPT with the return address when RETADDR.ADD is there and
//    the user wants it).
//
// The order field of a table is the text inside the first "(...)" of its
// current order's key ("UPPER(STATE+CITY)" gives STATE+CITY), else the whole
// key. An order field that is no tag of the index file sorts by the table's
// current order.
#include <QString>

#include "reports/preports.h"

class DBSERVER;
class QWidget;

QString clientOrderField(const DBSERVER &table);

class CLIENTPRINTREC : public MYPRINTER
{
  public:
    CLIENTPRINTREC(QWidget *owner, DBSERVER &table, quint32 record = 0);
};

class CLIENTLIST : public MYPRINTER
{
  public:
    CLIENTLIST(QWidget *owner, DBSERVER &table);
};

class CLIENTLAYAWAYS : public MYPRINTER
{
  public:
    explicit CLIENTLAYAWAYS(QWidget *owner);
};

class A5160 : public MYPRINTER
{
  public:
    A5160(QWidget *owner, DBSERVER &table);
};

class A5163 : public MYPRINTER
{
  public:
    A5163(QWidget *owner, DBSERVER &table);
};

// The lines of the two client lists (the name column and the line layouts).
QString clientListName(const DBSERVER &clients);
QString rewardPointsLine(const DBSERVER &clients);
QString repeatingChargeLine(const DBSERVER &clients);

// Registers the print-outs by name.
void registerClientPrintouts();
