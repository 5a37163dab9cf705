#pragma once
// The refund dialog "REFUND" of the client documents window: pays back what
// a client paid on an invoice on account or a layaway. Accept records the
// refund on the document (its BALANCE and two lines added to NOTES, under
// the document's lock with BALANCE read again: the document owes the refund
// again), then, unless an invoice's
// purchases are being taken back as returns on the register, takes the
// refund out of the open drawer's totals (the method's slot column, and the
// layaway or account, total and tax columns) and logs it in the station's
// sales log; the three tables are synced once at the end. Nothing is
// recorded in training mode (level 0), for an amount of 0 or less, without
// a method, for an account, quote or layaway method, or for more than was
// paid.
#include <QDate>
#include <QDialog>
#include <QString>

#include "tables/dbserver.h"

class QComboBox;
class QLineEdit;

// The refund dialog's opening: the documents window's table standing on the
// document, the amount paid (total less balance) and the kind ("Invoice" or
// "Layaway").
struct RefundArgs {
    DBSERVER *invoices = nullptr;
    double amount = 0;
    QString kind;
};

// The two 84-column lines a refund adds to a document's NOTES, each after
// CR LF: the date, the method in capitals and " REFUND PAID " right-aligned
// in 72 columns and the refund in 12; then "BALANCE DUE   " in columns 59-72
// and the balance left in 12.
QString RefundNote(const QDate &today, const QString &method, double refund, double balance);

// The document's BALANCE after a refund of `refund`, from its `total` and
// its `balance` (read under the lock). BALANCE is what is still owing and a
// refund hands back part of what was paid, so the refund is owed again: the
// balance plus the refund, rounded to cents and never above the total.
// Completing a refunded layaway then charges it, and a later refund of
// either kind can give back only what is still paid.
double refundedBalance(double total, double balance, double refund);

// The sales-log record of a refund.
struct RefundLogInput {
    QDate today;
    QString time; // hours and minutes, five characters
    QString staff;
    QString location;
    qint64 number = 0; // the document's number
    double refund = 0;
    QString method;
    QString firstName, lastName;
    QString customerNumber;
};
DBSERVER::FieldValues RefundLogRecord(const RefundLogInput &input);

// The drawer columns a refund takes the amount from, with the amount taken
// from each (positive: the column goes down by it).
struct DrawerChange {
    QString column;
    double amount = 0;
};
// `slotColumn` is the drawer column of the method's payment slot (empty
// for none), `layaway` the kind, `oldBalance` the document's balance before
// the refund.
QList<DrawerChange> refundDrawerChanges(const QString &slotColumn, bool layaway, double refund,
                                        double oldBalance, double tax1, double tax2);

class REFUND : public QDialog
{
    Q_OBJECT
  public:
    REFUND(QWidget *owner, const RefundArgs &args);

    bool LINCLUDEPENALTY = false;
    QComboBox *REFUNDMOP = nullptr;
    QLineEdit *REFUNDAMT = nullptr;

  public slots:
    void POSTINIT(double amount, const QString &kind);
    void REFUNDOKBUTTON();
    void REFUNDCANCELBUTTON();
    void REFUNDSELECTMOP();

  private:
    // The document's figures as the table holds them now, for a refund of
    // `refund`: its kind, BALANCE, what was paid (less the late charge
    // when it is subtracted) and the BALANCE the refund leaves.
    struct RefundFigures {
        bool layaway = false; // DOCTYPE above 2
        double oldBalance = 0;
        double paid = 0;
        double balance = 0;
    };
    RefundFigures refundFigures(double refund) const;
    // The drawer posting; false when the cashier gave up a busy record.
    bool postToDrawer(const QString &method, double refund, bool layaway, double oldBalance);
    void logRefund(const QString &method, double refund);

    DBSERVER *OINVOICE = nullptr;
};
