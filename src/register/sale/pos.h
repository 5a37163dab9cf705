#pragma once
// The register window POS: the screen the cashier works on and the owner of
// the sale in progress. It is built from the dialog resource "POS"; its
// construction ends with the register's start-up (POSTINIT), which opens the
// register's tables, reads the station's register settings and the
// location's setup record, shows the window and starts the first sale. A
// start-up that finds the register unusable says why and leaves the window
// closed (isClosed()); the window registry's factory then gives no window.
//
// The sale is the text of the line list LINEITEMS, one 84-column row per
// line. The register's operations are the window's methods, named as the
// program names them; a push button calls the method of its own name. The
// window's fields keep their program names too, as the register's other
// operations read and write them directly.
//
// The sale's arithmetic (row text, prices, totals) is reached through
// register/sale/saleseam.h.
#include <QDate>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "register/sale/saleseam.h"
#include "register/save/possave.h"
#include "tables/receiptbody.h"

class DBSERVER;
class INVENTORYSERVER;
class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

class POS : public QWidget
{
    Q_OBJECT
  public:
    // Builds the window under `owner` (the main window) and runs POSTINIT.
    explicit POS(QWidget *owner = nullptr);
    ~POS() override;

    // True once the window has closed, or when its start-up found it
    // unusable and never showed it.
    bool isClosed() const { return closed_; }
    // What the desktop shows of the register: its child-window frame in the
    // main window's client area, or the window itself when it has its own.
    QWidget *frame();
    QSize sizeHint() const override;
    // Puts the window, built and sized, into its owner's client area as a
    // child window (nothing when the owner has none).
    void becomeChildWindow();

    // --- the controls ---
    QLabel *ODCTHEFIXEDTEXT9 = nullptr;
    QLineEdit *ODCSLESUBTOTAL = nullptr;
    QPushButton *OCCCREDITMENU = nullptr;
    QPushButton *OCCPOSSALETOTAL = nullptr;
    QPushButton *OCCFASTKEYBUTTON = nullptr;
    QPushButton *OCCPOPMENU = nullptr;
    QPlainTextEdit *ODCMLESHIPTO = nullptr;
    QPlainTextEdit *ODCLINEITEMS = nullptr;
    QLineEdit *ODCSLETAXES = nullptr;
    QLineEdit *ODCSLEAMTDUE = nullptr;
    QLabel *ODCTHEFIXEDTEXT10 = nullptr;
    QLabel *ODCTHEFIXEDTEXT12 = nullptr;
    QLabel *ODCTHEFIXEDTEXT13 = nullptr;
    QLabel *ODCTHEFIXEDTEXT15 = nullptr;
    QPushButton *OCCSTAFFBUTTON = nullptr;
    QPushButton *OCCCLIENTBUTTON = nullptr;
    QPlainTextEdit *ODCMLECLIENT = nullptr;
    QLabel *ODCFIXEDTEXT8 = nullptr;
    QLabel *ODCFIXEDTEXT9 = nullptr;
    QPushButton *OCCHB_POS = nullptr;
    QLabel *ODCFIXEDTEXT10 = nullptr;
    QLineEdit *ODCSLECHANGE = nullptr;
    QLabel *ODCFIXEDTEXT11 = nullptr;
    QLineEdit *ODCPLUNUM = nullptr;
    QPushButton *OCCPOSGETPLUOKBUTTON = nullptr;
    QPushButton *OCCPOSADD = nullptr;
    QPushButton *OCCPOSGETPLUDETAILBUTTON = nullptr;
    QPushButton *OCCPOSDELETEITEM = nullptr;
    QLabel *ODCFIXEDTEXT7 = nullptr;
    QPushButton *OCCDISCOUNTBUTTON = nullptr;
    QPushButton *OCCQTYBUTTON1 = nullptr;
    QPushButton *OCCINVNOBUTTON = nullptr;
    QPushButton *OCCCASHSALE = nullptr;

    // The fifteen push buttons, in the order BUTTONSOFF names them.
    QList<QPushButton *> pushButtons() const;

    // --- the tables (opened by POSTINIT, closed by CLOSE) ---
    DBSERVER *OCLIENT = nullptr;           // clients
    DBSERVER *OUSERS = nullptr;            // the staff-shift table staff.dbf
    DBSERVER *ONUMBERS = nullptr;          // the document counters
    INVENTORYSERVER *OINVENTORY = nullptr; // the active inventory
    DBSERVER *OINVOICE = nullptr;          // invoices, quotes and layaways
    DBSERVER *OBACKORD = nullptr;          // customer back orders
    DBSERVER *OSALESLOG = nullptr;         // this station's sales log
    DBSERVER *OEXITTOTALS = nullptr;       // this station's drawer totals
    DBSERVER *OORDERS = nullptr;           // the web-order table being processed

    // --- register settings (station settings and the setup record) ---
    bool LCL_ON_TAPE = false;
    bool LAUTOSAVE = false;
    bool LSCANMODE = false;
    bool LSHOWMARGIN = false;
    bool LKITDETAIL = false;
    bool LFASTKEYS = false;
    bool LPOLEDISPLAY = false;
    bool LPE = false;
    bool LSIG_LINE = false;
    bool LSAVENOPRINT = false;
    QString SP_SLIP;
    QString SPOS_RED;
    QString SPOS_BLACK;
    QString SCASHDRAWER;
    QString SPOLEPORT;
    QString SPOLEMSG;
    QString SPOLE2MSG;
    bool LTIMECLOCK = false;
    bool LVOID_ID = false;
    bool LTAXCOMPOUND = false;
    bool LCHG2TAXED = false;
    bool LSVCHRG2 = false;
    double NCHARGE2 = 0;
    bool LCARRYCSZ = false;
    bool LUPCWEIGHT = false;
    bool LRMA = false;
    bool LDP_ON = false;
    double NDP_FACTOR = 0;
    qint64 NDP_THRESHOLD = 0;
    double NDP_RATE = 0;
    bool LDP_PRINT = false;
    bool LDP_FIXED = false;
    bool LDP_PERCENT = false;
    double NDP_AMT = 0;

    // --- the sale in progress ---
    QDate DPLDATE;
    bool LDISCOUNT = false;
    bool LDELETELINES = false;
    bool LQUIT = false;
    bool LREPEATED = false;
    // Set by RECURRENT around its ADDITEM: the item's rows are the sale's
    // recurring charge ("A" in column 73).
    bool billingRecurring_ = false;
    bool LTAGALONG = false;
    double NQTYTAGALONG = 0;
    bool LCOUPON = false;
    double NREGPRICE = 0;
    QList<MarginCost> AMARGIN; // {stock code, unit cost} of the sale's items
    struct TrackEntry {
        QString stockCode;
        double cost = 0;
        QString department;
        double amount = 0;
    };
    QList<TrackEntry> ATRACKDEPT;
    double NAMT_DISCOUNT = 0;
    double NCASHDISCOUNT = 0;
    double NAMTCHRG2 = 0;
    double NCALCTAX1 = 0.0;
    double NCALCTAX2 = 0.0;
    double NPRETAXTOTAL = 0;
    double N_COGS = 0;
    double NKITCOST = 0;
    double NCOMMISSION = 0;
    QString SINVBODY;
    bool LINVOICE_PRINTED = false;
    bool LDPCANDO = false;
    bool LDP_USENOW = false;
    QString CORDERSFILE;
    qint64 NWEBREC = 0;
    qint64 NDONEWEBORDER = 0;
    bool LWEBORDER = false;
    bool LWEBWARNING = false;
    bool LSKIPORDER = false;
    QString SSUPPLIER;
    QString SDEPT;

    // --- control values: one reader and one writer per data control ---
    QString SLESUBTOTAL() const;
    QString SLESUBTOTAL(const QString &value);
    QString SLETAXES() const;
    QString SLETAXES(const QString &value);
    QString SLEAMTDUE() const;
    QString SLEAMTDUE(const QString &value);
    QString SLECHANGE() const;
    QString SLECHANGE(const QString &value);
    QString PLUNUM() const;
    QString PLUNUM(const QString &value);
    // The line list's text: rows joined by CR LF, the last without one.
    QString LINEITEMS() const;
    QString LINEITEMS(const QString &value);
    QString MLECLIENT() const;
    QString MLECLIENT(const QString &value);
    QString MLESHIPTO() const;
    QString MLESHIPTO(const QString &value);

    // The 1-based number of the line list's line that holds the caret.
    int CURRENTLINENUMBER() const;

    // --- another register's sales file, web orders, recurring charges, the
    // client's documents and the save without printing ---
  public slots:
    // Applies a sales file (".asc") of another register to the inventory.
    void POSIMPORTREGISTER();
    // "&Process Web Orders": the next open order of a web-order table
    // becomes the sale on the screen.
    void WEBORDERS();
    // "&Recurring Charges": the due client's billed item onto the sale.
    void RECURRENT();
    // "&QuickBooks": the accounting package's invoices of the client on the
    // screen ("CLIENTINVOICES" dialog).
    void QBINVOICES();
    void CLIENTINVOICES();
    void CLIENTQUOTES();
    void CLIENTLAYAWAYS();
    void POSQUOTEDELETE();
    void INVOICEHEADER();
    void EMAILINVOICE(const QString &attachment = QString());
    void POSSAVENOPRINT();

  public:
    // The X-report of the imported sales into the report work table; true
    // when it holds a line.
    bool POSIMPORTREPORT();

  signals:
    // The register is closing: its tables are still open. The windows that
    // work on them close now.
    void registerClosing();

  public slots:
    // --- the window: start-up and settings ---
    void POSTINIT();
    void BUTTONSOFF();
    void BUTTONSON();
    void DISCOUNTBUTTON();
    // The whole-line selection of the line list, after every focus change.
    void EDITFOCUSCHANGE();

    // --- item entry ---
    void POSGETPLUOKBUTTON();
    void POSADDITEM(const QString &mode = QString(), const QString &code = QString());
    void POSADD(const QString &mode = QString());
    void CHECKTAGALONG(const QString &mode);
    void ADDITEM(const QString &mode = QString(), const QString &fill = QString());
    void QTYBUTTON1();
    void POSGETPLUDETAILBUTTON();

    // --- item entry beyond the price: shortfalls and back orders, returns
    //     and the credits pad (positemrules.cpp, poscredits.cpp) ---
    // The back-order dialog for an item sold beyond its stock.
    void POSBODIALOG(const QString &orderedQtyText, const QString &shortfallText, double onHand);
    // The return-authorisation window for a returned line (none: the menu's
    // plain window); its text comes back in DialogText.
    void GETRMA(const QString &saleLine = QString());
    // The customer-orders window over this register's back orders; "LOG
    // EMPTY" when the table holds no record.
    void BACK_ORDER_LOG();
    // The gift-certificate dialog; it leaves the credit's values in
    // LineQtyText, LinePriceText and LineDescription.
    void GIFTCERTDIALOG();
    // The credits pad's entries.
    void BOTTLERETWIN();
    void POSADDCREDIT();
    void POSCASHBACK();
    void POSADDGIFTCERT();
    // After a gift card's balance inquiry: the balance the customer took in
    // cash goes on the sale as one "GIFT CARD CASH OUT" credit.
    void giftCardCashOut();
    // "Printer Output": the receipt output pad "POSPRINTEROUTPUT", then the
    // output mode, message or header editor of the word it leaves.
    void POSOUTPUT();

  private:
    // The client on the sale as item pricing reads it: its price level and
    // tax exemptions when the client box holds a client, that is when its
    // trimmed text is at least `shownFrom` characters long (item entry asks
    // for 11, the item-detail dialog for 16); a level outside 1-4 is written
    // back to the client as 1.
    ClientPricing clientPricing(qsizetype shownFrom = 11);
    // The remedies of an item sold beyond its stock, the inventory standing
    // on it: breaking a case of its parent (true when one was broken), and
    // its substitute (true when the cashier takes it: the inventory is then
    // left on the substitute, otherwise back on the item).
    bool breakCase(const QString &shortfall);
    bool takeSubstitute(const QString &shortfall, double quantity);

  public slots:

    // --- the sale ---
    void RESETDEFAULTS();
    void SHOWSUBTOTAL();
    void POSDELETEITEM();
    void POSRETURN();
    void POSSALETOTAL();
    // The open drawer's totals in a message box ("CURRENT POS TOTALS").
    void POSRECEIPTS();

    // --- closing (F12) ---
    void POSCLOSE();
    void CLOSE();

    // --- the client box, the customer display, the command buttons, the
    //     information, toolbar and help commands, and the register's menu
    //     bar and toolbar (posclient.cpp, posdisplay.cpp, posbuttons.cpp,
    //     posinfo.cpp, posmenu.cpp) ---
  public:
    // The client box, ship-to box, Client and Discount buttons from the
    // client record OCLIENT stands on; returns the client block (also when
    // the box shows "CASH SALE").
    QString DISPCLIENT();
    // The bill-to text of a document from the client record OCLIENT stands
    // on; empty when the client box is empty.
    QString GETBILLTO();
    // The menu item of the register's own menu bar that runs an operation
    // (null for none).
    QAction *menuCommand(const QString &operation) const;

  public slots:
    void CLGOTOP();
    void CLGOBOTTOM();
    void CLSKIPPREVIOUS();
    void CLSKIPNEXT();
    void CLIENTDELETE();
    void CLIENTCOPYTOCLIPBOARD();
    // Find Client: the find-client picker, starting at the client on the
    // screen; the chosen client goes onto the sale, with the documents or
    // the edit it asked for.
    void CLIENTPICKLIST();

    // --- the client pad and the client dialogs (register/client/) ---
    // New mode (no mode, or any other than "Edit Client"): a blank client
    // appended to OCLIENT and filled in the client dialog; "Edit Client":
    // the dialog over the record OCLIENT stands on.
    void NEWCLIENT(const QString &mode = QString());
    void POSCLIENTEDIT();
    // A new mail to the shown client's EMAIL in the desktop's mail program.
    void EMAILMESSAGE();
    // The ship-to dialog over the shown client; the ship-to box then shows
    // what the client record holds.
    void POSSHIPTO();
    // The shown client's notes and purchase history.
    void VIEWCLIENTNOTES();
    // "&Invoice Database": the shown client's invoices.
    void DISPLAYINVOICES();
    // The documents window over the shown client's documents of the kind
    // named ("invoices", "Quotes", "LAYAWAYS" and the like).
    void POSGETINVOICES(const QString &kind);
    // Retrieved lines of a document (kind its DOCTYPE: 1 invoice, 2 quote,
    // 4 a layaway being completed) after the lines on the screen.
    void SETLINEITEMS(const QString &lines, int kind);

  public:
    // The layaways retrieved onto the sale, marked completed: deleted once
    // the sale completing them is saved, given back the kind they had when
    // the retrieval marked them (`before`, read under that lock) when the
    // sale is voided or cleared instead.
    struct RetrievedLayaway {
        quint32 record = 0;
        int before = 3;
    };
    void holdRetrievedLayaway(quint32 record, int before)
    {
        retrievedLayaways_.append({record, before});
    }
    // Ends the hold of the layaways still marked completed: `completed`
    // deletes them, otherwise each gets back the kind it had before.
    void releaseRetrievedLayaways(bool completed);
    // The back orders filled onto the sale, by record number: an order that
    // stays on file after its fill (a refused lock) is not added again.
    // Emptied with the sale.
    void noteFilledBackOrder(quint32 record) { filledBackOrders_.append(record); }
    bool backOrderOnSale(quint32 record) const { return filledBackOrders_.contains(record); }

  private:
    void guardedClientDelete();
    void birthdayNotice();
    QList<RetrievedLayaway> retrievedLayaways_;
    QList<quint32> filledBackOrders_;

  public slots:
    void SUBTOTALDISCOUNT();
    void SCANWINBUTTON();
    void HB_GETPLU();
    void F_NINESAVE();
    void POSGETINFO();
    void POSSCANMODE();
    void POSTOOLBAR();
    void SETMENU();
    void HB_POS();
    void HB_POS2();
    void POSGETHELP();
    void ONLINEMANUAL();

  private:
    // The menu bar and toolbar are made before the window is fitted to the
    // screen (their height is taken from the room), and put above the
    // dialog's controls after it.
    void buildBars();
    void placeBars();
    // Runs a register command by its operation name (the window's, its
    // owner's, or a window class of that name); one not built yet says so
    // plainly under `name`.
    void runRegisterCommand(const QString &operation, const QString &name);
    // The Client button: "Client" in its large face, or a client's short
    // label in the small one.
    void showClientCaption(const QString &shortLabel);
    QMenuBar *menuBar_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QHash<QString, QAction *> menuCommands_;
    int barsHeight_ = 0;
    QFont clientCaptionFont_;
    bool clientCaptionFontKnown_ = false;

  public slots:

    // --- operations of the register's dialogs, as far as item entry needs them ---
    void INVENTORYPICK();
    void POSDETAILDIALOG(const QString &mode);
    void GETMATRIX();
    void GETSERIALNO();
    void GETID();
    void VOIDID();
    void POSTOTALDIALOG();
    void CUSTCLEAR();
    void POLEDISPLAY(const QString &text);
    void POLEMESSAGE();

    // --- pay-out and pay-in, suspend and recall (payout.cpp, suspend.cpp)
    //     and the matrix and serial-number pickers above (matrixpick.cpp,
    //     serialpick.cpp) ---
    // The cash pay-out "PAYOUTWIN" and pay-in "PAYINWIN": the line they
    // leave goes on the sale as a "CP" or "CI" line.
    void PAYOUTDIALOG();
    void PAYINDIALOG();
    // Parks the sale on the screen in the station's suspended sales and
    // clears the screen; false when nothing was parked (no lines, or the
    // table refused the record: the sale then stays on the screen).
    bool POSSUSPEND();
    // The recall strip "POSSALESRECALL"; a sale on the screen is parked
    // first, or the recall does not open.
    void GETSALESRECALL();

  public:
    // Puts a parked sale on the screen: its segments (register/sale/suspend.h)
    // and its DISCOUNT field as stored.
    void GETRECALL(const QStringList &segments, const QString &discount);

  private:
    // The client and ship-to boxes refuse a "|", which would shift the
    // segments of a parked sale.
    void refuseBarsInClientBoxes();

  public slots:
    // --- the register's own dialogs around a sale (voidsale.cpp,
    //     nonstockitem.cpp, paymentmethods.cpp) ---
    // "Void Sale": the sale on screen, after confirmation (and a supervisor
    // password where the location asks for one), is logged as voided and
    // the register readied for the next sale; an approved card payment of
    // it is reversed first, or the cashier is told the card was charged.
    void POSVOID();
    // "New Item": the non-stock item dialog "POS_NSI"; its item goes on the
    // sale as a non-stock line.
    void POSADDNSI();
    // "&Payment Options": the payment-method list "POS_MOP" (level 3 and up).
    void CONFIGUREMOP();

    // --- buttons whose commands come later: each says so plainly ---
    void CREDITMENU();
    void FASTKEYBUTTON();
    void STAFFBUTTON();
    void CLIENTBUTTON();

    // --- the options pad, the cash sale, the sale date and the reprint ---
    // Options: the pad "POSPOPMENU", then the command of the word it leaves.
    void POPMENU();
    // Cash Sale: an amount on the number pad becomes one "CASH SALE" line.
    void CASHSALE();
    // The sale-date dialog "CHANGEDATE" on DPLDATE; its choice becomes DPLDATE.
    void DATEBUTTON();
    // The Inv# button: the reprint.
    void INVNOBUTTON();
    // A receipt copy picked from the "Reprint" folder opens in the receipt
    // look-up "TRANSLOOKUP"; the register then starts a new sale under the
    // same sale number.
    void POSREPRINT();

    // --- the sale's printed documents: the receipt, the slip printer, the
    //     gift receipt and packing slip, the full-page invoice, the cash
    //     drawer and the client record print (posprint.cpp) ---
  public:
    // The print-out of a finished sale by PrinterOutputMode, run by the
    // payment path before the sale is saved: kind empty for the receipt,
    // "SAVE ONLY" to build and keep the receipt copy without printing,
    // "PACKING SLIP" or "GIFT RECEIPT"; afterwards a requested gift receipt.
    // Mode 1 hands the wide body to PRINTINVOICE (printed, previewed or, for
    // an e-mailed sale, its PDF mailed); modes 2 and 3 print the slip through
    // SLIPPRNT, after the slip preview unless OutputChoice is 1, and keep its
    // copy in the "Reprint" folder. A printer that refuses the job is told to
    // the cashier once.
    void POSPRINT(const QString &kind = QString());
    // The body of the sale's document in SINVBODY for the output mode;
    // false, SINVBODY unchanged, when the cashier declines a sale on account
    // past the client's credit limit.
    bool INVOICEBODY(const QString &billTo);
    // The gift receipt and packing slip bodies in SINVBODY; false (and a
    // stop message) on a 20-column printer.
    bool GIFTRECEIPTBODY();
    bool PACKINGSLIPBODY(const QString &billTo);
    // The slip as one raw job per copy on the receipt printer, with its
    // set-up codes, end-of-slip feed and cutter code; true when every copy
    // was taken.
    bool SLIPPRNT(const QString &text);
    // Opens the cash drawer on its port (a COM port through SERIAL, else a
    // raw job); true when the trigger was sent.
    bool POPCASH();
    // The full-page document of the sale (POSINVOICE), then the mail a
    // payment window's e-mail command asked for (EmailAfterPrint), with the
    // PDF attached; a PDF written marks the sale's document as printed.
    void PRINTINVOICE(const QString &date, const QString &number, const QString &customerNumber,
                      const QString &staff, const QString &billTo, const QString &body);
    void POSPRINTCLIENT();

  public slots:
    // The gift receipt (More Options) and the packing slip (F8) of the sale
    // on screen; nothing on an empty sale.
    void GIFTRECEIPT();
    void PACKINGSLIP();
    // The shipping label of the client on the sale: a ship-to text given
    // goes into the ship-to box first; the label is printed by the label
    // printer setting ([LABEL] "Barcode Printer", read afresh) on the label
    // printer or through the shipping-label form.
    void SHIPLABEL(const QString &shipTo = QString());
    // The envelope of the client on the sale ("ONEENV" over the clients
    // table); a client box of fewer than 10 characters is no client.
    void POSENVELOPE();

  private:
    // The totals of the sale's documents, for the receipt body and for the
    // body filed with an invoice, quote or layaway.
    DocumentTotals documentTotals() const;
    SaleDocument saleDocument() const;
    void writeReprintCopy(const QString &number, const QString &text);
    void tellPrintFailure(const QString &text);
    bool printFailureTold_ = false; // the current print-out has told of a failure

    // --- the dialogs around a sale: the alternate taxes of the coming sale,
    //     the exchange rates, the More Options pad and the sale's notes, the
    //     slip preview, and the menu entries that follow the access level
    //     (postaxes.cpp, poscurrency.cpp, posmoremenu.cpp, slipprint.cpp,
    //     posmenu.cpp) ---
  public slots:
    void SETPOSTAXES();
    void CURRENCIES();
    void MOREMENU();
    void WRITENOTES();
    // Shows the slip text; OK leaves OutputChoice 1.
    void SLIPPREVIEW(const QString &slipText);

    // --- the drawer pad, End of Day, the reports of the sales log and the
    //     time clock (drawerpad.cpp, endofday.cpp, xreport.cpp,
    //     timeclockpad.cpp) ---
    // The drawer pad "POSDRAWERMENU", then the operation of the word it leaves.
    void POSDRAWERMENU();
    // Reports > "&End Of Day": the interactive End of Day.
    void PRINTENDOFDAYREPORT();
    // The float on the number pad, stored in [POS] "Opening Balance".
    void DRAWEROPENINGBALANCE();
    // Reports > "&Itemized Daily Sales" and the five "Sales By" reports.
    void PRINTXREPORT();
    void PRINTDEPTREPORT();
    void PRINTSUPPLIERREPORT();
    void PRINTCUSTREPORT();
    void PRINTCLERKREPORT();
    void PRINTREGIONREPORT();
    // The time clock: refused while it is off; the staff-ID prompt unless a
    // staff ID is asked per sale; the pad "POSHOURSMENU"; then a new sale.
    void STAFFHOURS();
    // History > "&Cash Drawer": the POS history window "POSEXITTOTALS"
    // (level 3 and up), which takes the register's drawer-totals table; the
    // register opens a new one for itself.
    void EXITOTALS();
    // Reports > "&Tax Report" and "&Cash Flow Report": the drawer periods of a
    // date range flagged and printed.
    void PRINTTAXREPORT();
    void PRINTCASHFLOW();

  public:
    // The text of the open drawer (screen form, or print form with its
    // heading and closing block).
    QString GETPOSTOTALS(bool print = false);
    // A drawer text printed by the receipt output mode: through the report
    // work table in full-page and off modes, else straight to the receipt
    // printer (then a paper cut when `cut`). A text the receipt printer does
    // not take is never lost without a word: the cashier is told that
    // nothing printed and may see it in the print preview instead, to print
    // it elsewhere or save it as a PDF. False when the receipt printer
    // took nothing.
    bool printDrawerText(const QString &text, bool cut);

  private:
    void runSummaryCommand(int kind);

  public:
    // Enables and disables the menu entries that follow AccessLevel.
    void applyMenuAccess();

  private:
    static bool isPadCommand(const QString &word);
    void runPadCommand(const QString &word);

    // --- the payment: the road of the payment window's result and the
    //     reward offer (pospayment.cpp; the payment window itself is
    //     register/tender/postotal.h) ---
  public:
    // The bonus-points reward offered to the client on the sale before it
    // is paid; the totals are recomputed when a client is on the sale.
    void OFFERREWARD();

  public slots:
    // "Save Sale No Print": the sale on the screen saved without the
    // payment window and without a document; access level 4 only.
    void SAVENOPRINT();

    // --- saving a sale (its road, its steps and the pending-sale file) ---
    // Plain methods, none a slot: the meta-object compiler need not see them.
#ifndef Q_MOC_RUN
#include "register/save/possave_members.h"
#endif
  public slots:
    // --- gift cards (giftcards.cpp): the register menu's "&Gift Card
    //     Balance"; the sale's activation and reload of sold gift cards are
    //     GIFTCARDISSUE and GIFTCARDRELOAD of the save ---
    void GIFTCARDBALANCE();

  public:
    // --- fast keys (FASTKEYBUTTON above opens the FastKeys window and puts
    // its lines at the end of the sale; after PAY it goes on to payment) ---
    // When the register keeps the FastKeys window open (LFASTKEYS), opens it
    // again once the operation that calls this has returned to the event
    // loop: the register's start-up and the save of each sale call it, so a
    // day of sales in the FastKeys-payment-save cycle never nests its calls.
    void reopenFastKeys();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // The room the window's controls may take: the window's room on the
    // screen less the menu bar and toolbar above them.
    QSize sizeLimit() const;

  private:
    void buildControls();
    // The list's fixed-pitch font at the size whose characters are at most
    // `columnWidth` pixels wide.
    static void fitColumns(QPlainTextEdit *list, double columnWidth);
    template <class T> T *control(const char *name);
    // Takes the next sale number from the counter under its lock; false,
    // with the cashier told, when the lock is refused.
    bool takeSaleNumber();
    // The main window's caption with the store, location and sale number.
    void showShellCaption(bool withSaleNumber);
    void scrollToLastRows();
    // Opens (creating from `layout` when missing) one of the register's
    // plain tables; null when it cannot be used (TESTOPEN has said why).
    DBSERVER *openTable(const QString &file, const QString &layout, bool create);
    void closeTables();
    void endStartUp(); // the window closes before it was ever shown

    // A number-pad question: the pad opens empty with `prompt` as its
    // caption, the register's buttons off meanwhile; PadText holds the
    // answer ("0" for none).
    void askNumberPad(const QString &creator, const QString &prompt);

    bool closed_ = false;
    bool selectAfterClick_ = false;
    bool frameClick_ = false; // a click of the child-window frame is being handled
    bool closing_ = false;
    bool saleNumberHeld_ = false;
};
