#pragma once
// The small windows of the payment window: the split payment
// (SPLITTENDERWIN), the more-options pad (MORESALETOTALS) and the e-mail
// address prompt of a mailed sale document (EMAILADDR). Each is a modal
// dialog built from its dialog resource and talks to its caller through the
// program-wide exchange values alone:
//   SPLITTENDERWIN  OK leaves the amount in DialogAmount and the trimmed
//                   method in DialogText; Cancel writes neither.
//   MORESALETOTALS  leaves a command word in DialogText ("Save", "Preview",
//                   "Recalc", "Email"; empty for Close); its output and gift
//                   receipt buttons act at once and leave the pad open.
//   EMAILADDR       leaves the accepted address in DialogText, empty when
//                   the cashier cancelled.
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

class SPLITTENDERWIN : public QDialog
{
    Q_OBJECT
  public:
    // `amount` is shown in the amount field; empty shows "0.00".
    explicit SPLITTENDERWIN(QWidget *owner, const QString &amount = {});

    QLineEdit *ODCTOTALS2TENDERED = nullptr;
    QComboBox *ODCTOTALSMOP2COMBOBOX = nullptr;

    QString TOTALS2TENDERED() const;
    void TOTALS2TENDERED(const QString &value);
    QString TOTALSMOP2COMBOBOX() const;
    void TOTALSMOP2COMBOBOX(const QString &value);

  public slots:
    void POSTINIT(const QString &amount);
    void OKBUTTON();
    void CANCELBUTTON();
    void PAIDBYBUTTON();
    void SPLITMOPSELECTDN();
    void HB_SPLITDIALOG();
};

class MORESALETOTALS : public QDialog
{
    Q_OBJECT
  public:
    explicit MORESALETOTALS(QWidget *owner);

    QPushButton *OCCPREVIEWBUTTON = nullptr;
    QPushButton *OCCOUTPUTBUTTON = nullptr;
    QPushButton *OCCGIFTRECEIPTBUTTON = nullptr;

  public slots:
    void POSTINIT();
    void SAVESALE();
    void PREVIEWBUTTON();
    void RECALCBUTTON();
    void EMAILBUTTON();
    void CLOSEBUTTON();
    void OUTPUTBUTTON();
    void GIFTRECEIPTBUTTON();
    void HB_MOREBUTTON();

  private:
    void command(const QString &word);
};

class EMAILADDR : public QDialog
{
    Q_OBJECT
  public:
    EMAILADDR(QWidget *owner, const QString &address);

    QLineEdit *ODCSLEEMAILADDR = nullptr;

  public slots:
    void POSTINIT(const QString &address);
    void OKBUTTON();
    void CANCELBUTTON();
};
