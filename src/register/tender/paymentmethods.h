#pragma once
// The payment-method list "POS_MOP" ("PAYMENT OPTIONS"): the store names
// its tenders in eleven slots. Slot 1 is always cash and slots 9 to 11 the
// account, quote and layaway tenders; slots 2 to 8 are free. OK makes the
// names the program-wide lists at once (TenderNames, AccountTenderNames,
// TenderSlotNames) and writes them to "mop.cfg" in the program folder, from
// which the main window loads them at every start. Reset Defaults puts the
// built-in list back and erases the file.
//
// "mop.cfg" is one line without a line end: every name of TenderNames in
// order, exactly as held, each followed by a comma. Its fields are not
// quoted, so the name fields refuse a comma (and characters the file's
// one-byte text cannot hold): a typed comma would split a name in two for
// every station that reads the file. With the built-in list the
// file is left out.
//
// The register's POS::CONFIGUREMOP (pos.h) opens the dialog for users of
// level 3 and 4.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;

// The built-in tender names, each padded with blanks to 11 characters.
const QStringList &builtInTenderNames();
// The text of "mop.cfg" for a list of names.
QString mopLine(const QStringList &names);
// Each word with its first letter a capital and the others small; blanks
// stay as they are.
QString mopProperCase(const QString &text);

class POS_MOP : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "POS_MOP" on the register window, centred
    // over it, the fields filled (POSTINIT).
    explicit POS_MOP(QWidget *owner = nullptr);

    // Method 1 to 11 (index 0 to 10).
    QList<QLineEdit *> ODCSLEMOP;

  public slots:
    void POSTINIT();
    void MOPDEFAULTBUTTON();
    void MOPOKBUTTON();
    void HB_PAYMENTOPTIONS();
    // The dialog closes: the quantity keyed for the register's next item
    // is dropped ("0.00").
    void CLOSE();

  public:
    // The dialog has no Cancel and no close box: Escape does nothing.
    void reject() override {}

  private:
    // Erases "mop.cfg" from the program folder, whatever the case of its name.
    static void eraseMopFile();
};
