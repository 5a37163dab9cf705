#pragma once
// Item labels and shipping labels: one item's barcode labels through a label
// template, the label spool table filled from the flagged items and printed
// through the page-label forms, through a template on the label printer or
// into the label file, and shipping labels on the label printer or through
// the shipping-label form. Label printer jobs go through TEXTPRINT
// (common/rawprint.h) to BarcodePrinterPort, one raw job per label; their
// results are not used.
//
// The routines hold the state of their dialogs (the inventory window's
// label dialogs call them); the label dialogs open the template editor
// through the window class "EDITLABEL", with the template's path (a QString)
// as argument.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "reports/preports.h"

class DBSERVER;
class QAbstractButton;
class QWidget;

// One item's barcode labels: the item current in the inventory table,
// printed any number of times through one label template. The dialog
// "Print Barcode For One Item" (resource "OneBCLabel"), registered as
// "ONEBCLABEL" with the inventory window's table (TableWindowArgs).
class ONEBCLABEL : public QDialog
{
    Q_OBJECT
  public:
    // Builds the dialog and prepares it (POSTINIT).
    explicit ONEBCLABEL(DBSERVER &inventory, QWidget *owner = nullptr);

    void POSTINIT();
    // Prints the labels of the item current in OINVENTORY now.
    Q_INVOKABLE void OKBUTTON();
    // Chooses the template; true when one was chosen.
    Q_INVOKABLE bool LABELCHANGE();
    // Opens the template in the template editor (choosing one first).
    Q_INVOKABLE void LABELEDIT();
    Q_INVOKABLE void CANCELBUTTON();
    Q_INVOKABLE void HB_ONEBCLABEL();

    // A text control's text (PRINTERTYPETEXT, LAYOUTFILETEXT, ITEMNAMETEXT)
    // and the number of labels (SLELABELSQTY).
    QString controlText(const char *name);
    void setLabelsQty(const QString &text);

    DBSERVER *OINVENTORY = nullptr;
    QString SLAYOUTFILE;
};

// The label template editor (resource "_EDITLABEL"), opened on a template's
// path: the template's text (its first 10000 characters, outer blanks
// removed) in a fixed-pitch edit, the caption "LABEL STYLE " and the path in
// capitals (the resource's "BARCODE LABEL DEFINITION" until a file is loaded), and a hint on the
// command language [LABEL] "Barcode Printer" asks for. Save puts the edited text, trimmed, in the
// file's place and closes the editor; Cancel closes it and leaves the file as it was. The file is
// replaced only once the new text is written in full, so a failed save keeps the old template (and
// the editor stays open on the edits).
class EDITLABEL : public QDialog
{
    Q_OBJECT
  public:
    EDITLABEL(QWidget *owner, const QString &path);

    Q_INVOKABLE void SAVEBUTTON();
    Q_INVOKABLE void CANCELBUTTON();

    // The template's file was there when the editor opened; without it the
    // editor is not shown.
    bool fileFound() const { return !file_.isEmpty(); }
    // The hint for a [LABEL] "Barcode Printer" value.
    static QString languageHint(const QString &barcodePrinter);

  private:
    QString path_; // as given
    QString file_; // the file found for it
};

// Registers "ONEBCLABEL", the label options dialog ("_INVLABELOPTIONS",
// also opened as "INVLABELOPTIONS") and the template editor "EDITLABEL"
// (opened with the template's path, a QString) in the window registry. The
// inventory window's label commands open them by these names.
void registerLabelWindows();

// What the label options dialog chose.
enum class LabelQuantity {
    Shipment, // one for each item in the last shipment (RECVD)
    OnHand,   // one for each item on hand (ONHAND)
    Choose,   // the number typed or chosen in the quantity box
};

// The label options dialog's work: the spool table, its printing and the
// template editor.
class INVLABELOPTIONS
{
  public:
    explicit INVLABELOPTIONS(DBSERVER &inventory, QWidget *owner = nullptr);

    // The sort choices and the quantity list.
    static QStringList sortChoices();
    static QStringList NUMCOPIES();
    // The caption of the label-printer choice for [LABEL] "Barcode Printer".
    static QString labelPrinterCaption(const QString &barcodePrinter);

    // Fills the spool table and prints it by the chosen keyword.
    void OKBUTTON();
    // The template labels of the spool table on the label printer.
    void ZIPMARK();
    // The spool table into the label file.
    void LABELEXPORT();
    // Chooses a template, makes it the default one and opens the editor.
    void LABELEDITBUTTON();

    // The dialog's choices.
    QString sortText = QStringLiteral("Item Name");
    QString keyword = QStringLiteral("three up"); // "three up", "four Up", ...
    LabelQuantity quantity = LabelQuantity::Shipment;
    QString quantityText = QStringLiteral("1");

    bool ended = false; // the dialog has ended (everything but an erase failure)
    int labelCount = 0; // the labels spooled by the last OK

  private:
    bool fillSpool(DBSERVER &spool);
    DBSERVER *inventory_;
    QWidget *owner_;
    DBSERVER *OPRINTSERVER = nullptr;
};

// The label options dialog (resource "_INVLABELOPTIONS"), modal over the
// inventory window, opened with the window's table (TableWindowArgs). Its
// controls' choices go to the INVLABELOPTIONS work when OK is clicked.
class _INVLABELOPTIONS : public QDialog
{
    Q_OBJECT
  public:
    explicit _INVLABELOPTIONS(DBSERVER &inventory, QWidget *owner = nullptr);

    // Takes the controls' choices into the work and runs it; the dialog
    // ends unless the old spool file could not be erased.
    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void EDITBUTTON();
    Q_INVOKABLE void CANCELBUTTON();
    // After every button click: one quantity radio checked, the quantity box
    // only for "Select a number", Edit only for the label printer.
    void BUTTONCLICK(QAbstractButton *button);

    // The label type keyword of the checked radio ("bin" when none of the
    // others is checked).
    QString chosenKeyword();

    QStringList ASORTARRAY;
    INVLABELOPTIONS work;
};

// The spool table's path, SettingsFolder + "labels.dbf".
QString labelSpoolFile();
// The page-label form of a keyword ("ptags.rpt", ..., "binlabel.rpt").
QString labelFormFor(const QString &keyword);
// Prints the spool table through the page-label form of the keyword, in a
// preview; the whole print-out is done by the constructor.
class PRINTLABEL : public MYPRINTER
{
  public:
    PRINTLABEL(QWidget *owner, const QString &keyword);
};

// Shipping labels of the address table's current record (or of the ship-to
// text) on the label printer, and through the report form SHIPLBL.RPT.
void ZEBRASHIPLABEL(DBSERVER &address, const QString &shipTo);
void WASPSHIPLABEL(DBSERVER &address, const QString &shipTo);
void ADVANTAGESHIPLABEL(DBSERVER &address, const QString &shipTo);
// The report-form shipping label (SHIPLBL.RPT) of the address table's
// current record, done by the constructor; the table is kept in OSERVER.
class SHIPPINGLABEL : public MYPRINTER
{
  public:
    SHIPPINGLABEL(QWidget *owner, DBSERVER &address, const QString &shipTo);
};
// The label of the register's client by BarcodePrinter: "None" the form,
// "ZEBRA" or "WASP" (any case, contained) those printers, else Advantage.
void printShipLabel(QWidget *owner, DBSERVER &address, const QString &shipTo);
