#pragma once
// Printing a purchase order, one printed order per supplier, through the
// report work table and the purchase-order form ("PO Print Options",
// "POSETUP"), and the header text every printed order may start with
// ("POHEADER", the file PO/POHEADER.TXT of the data folder, Windows-1252
// text as the data set's other text files).
//
// Only flagged lines with a quantity above 0 are printed. The print walks
// the order in supplier order through an index of its own in the station's
// settings folder, removed when the print is over; the window's order, view
// and line are as before afterwards.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class DBSERVER;
class QPlainTextEdit;

// The printed row of a line: code, quantity, pack, description, size, cost
// and extension at their fixed columns (94 characters); a number too wide
// for its column is shown as asterisks.
QString poPrintLine(const QString &code, double quantity, double pack, const QString &item,
                    const QString &size, double cost);
// The rows printed under a line for its matrix memo: empty when the memo
// has no variant.
QStringList poMatrixRows(const QString &memo);
// The header file's lines as printed: its first 500 characters, each line
// wrapped at 100 characters, blank lines left out.
QStringList poHeaderLines(const QString &text);

class POSETUP : public QDialog
{
    Q_OBJECT
  public:
    POSETUP(QWidget *owner, DBSERVER *order);

  public slots:
    void POOKBUTTON();
    void POCANCELBUTTON();
    void HB_POPRINT();

  private:
    QPointer<DBSERVER> OPO;
};

class POHEADER : public QDialog
{
    Q_OBJECT
  public:
    explicit POHEADER(QWidget *owner);

    QPlainTextEdit *THEMULTILINEEDIT1() const { return edit_; }
    static QString headerFile();

  public slots:
    void OKBUTTON();
    void CANCELBUTTON();
    void HB_POHEADER();

  private:
    QPlainTextEdit *edit_ = nullptr;
};
