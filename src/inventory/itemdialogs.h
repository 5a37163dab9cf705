#pragma once
// The item dialogs of the inventory window's pages: the supplier entry
// GETSUPPLIER (Ordering page and the purchase-order page), the serial-number
// entry GETSERIALNO (Special page) and the weekly sales WKSALES (Sales
// page). Each is modal and leaves its answer where its caller reads it:
// GETSUPPLIER and GETSERIALNO in DialogText (empty on Cancel), WKSALES in
// the item's WEEKLY field, stored at every Change.
#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class DBSERVER;
class QComboBox;
class DATESLE;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The entry dialog of one supplier of an item or purchase-order line.
class GETSUPPLIER : public QDialog
{
    Q_OBJECT
  public:
    // Add mode without `entry`; edit mode with the entry's four texts.
    GETSUPPLIER(QWidget *owner, DBSERVER *table, const QStringList &entry = {});

    // False when an entry to edit was not four values (the dialog said so
    // and is not to be shown).
    bool valid() const { return valid_; }

  public slots:
    void OKBUTTON();
    void CANCELBUTTON();

  private:
    // Fills the edits; false when an entry to edit is not four values.
    bool POSTINIT(DBSERVER *table, const QStringList &entry);

    QComboBox *supplier_ = nullptr;
    QLineEdit *reorder_ = nullptr;
    QLineEdit *cost_ = nullptr;
    QLineEdit *minimum_ = nullptr;
    bool valid_ = true;
};

// The entry dialog of one serial-numbered unit.
class GETSERIALNO : public QDialog
{
    Q_OBJECT
  public:
    // A new unit received on `received`, or the entry text to edit.
    GETSERIALNO(QWidget *owner, const QDate &received, const QString &entry);

  public slots:
    void OKBUTTON();
    void CANCELBUTTON();

  private:
    QLineEdit *serial_ = nullptr;
    DATESLE *received_ = nullptr;
    DATESLE *sold_ = nullptr;
};

// The weekly sales of the current item of `table`.
class WKSALES : public QDialog
{
    Q_OBJECT
  public:
    WKSALES(QWidget *owner, DBSERVER *table);

    struct Week {
        QString label;    // the week number right-aligned in 2, then two blanks
        QString monday;   // month name, a blank, the day
        QString quantity; // as stored, or right-aligned in 10 after a change
    };
    QList<Week> AWEEKS;
    QString STEMPSTR;

    // The print-out's text: heading lines and STEMPSTR.
    QString printText() const;

  public slots:
    void MKTEXT();
    void EDITCHANGE();
    void CHANGEBUTTON();
    void PRINTBUTTON();
    void CLOSEBUTTON();

  private:
    void POSTINIT();
    // Writes change(the stored WEEKLY) under the record lock.
    bool storeWeekly(const std::function<QString(const QString &)> &change);

    DBSERVER *table_ = nullptr;
    QPlainTextEdit *weeks_ = nullptr;
    QLineEdit *week_ = nullptr;
    QLineEdit *quantity_ = nullptr;
    QPushButton *change_ = nullptr;
};

// Registers GETSUPPLIER, GETSERIALNO and WKSALES in the window registry.
void registerItemDialogs();
