#pragma once
// The Printer page of the settings window: the register's default receipt
// output, the invoice, receipt and label printers, the receipt printer's
// control codes (decimal code lists such as "27,105", turned into bytes only
// when sent), the signature copy, page eject and copies, and the header and
// footer texts (HEADER.TXT and FOOTER.TXT of the data folder, saved by
// "Save Text"). The settings (sections POS and LABEL) are read when the
// page opens and written when the window closes; a label printer button
// sets BarcodePrinter at the click.
//
// Its tests send to the printers what the page shows, saved or not: the
// receipt test a sample receipt to the receipt printer (PrinterOutputMode
// follows its 40 or 20 columns), the label test a sample label in the
// chosen printer's language (BarcodePrinterPort follows the list).
#include "settings/setuppage.h"

class QComboBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class HARDWARETAB : public SETUPPAGE
{
    Q_OBJECT
  public:
    explicit HARDWARETAB(QWidget *owner);

    QComboBox *list(const char *name) const;
    QLineEdit *edit(const char *name) const;
    QCheckBox *check(const char *name) const;
    QRadioButton *radio(const char *name) const;
    QPlainTextEdit *text(const char *name) const;

    // The entries of a printer list, kept in APRINTERS.
    QStringList SELECTPORT();
    QStringList APRINTERS;
    QString SHEADERFILE;
    QString SFOOTERFILE;

    void BUTTONCLICK(QWidget *control);
    void CLOSE() override;

    // The receipt test's text for the page as it stands.
    QString receiptTestText() const;

  public slots:
    void SAVEBUTTON();
    void PRINTERTEST();
    void LABELTEST();
    void PRINTERHELP();
    void LABELHELP();

  protected:
    void POSTINIT() override;
};
