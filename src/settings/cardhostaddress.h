#pragma once
// The card host dialog "CARDHOSTADDRESS": the host address, IP port and
// secure device that the card controls send their transactions to, in
// section MERCURY of the station settings file, or in MERCURYGIFT when the
// dialog is opened for the gift card host (a non-empty extra value, which
// becomes its caption in capitals). Save writes the three keys at once and
// closes; Cancel and the close box write nothing.
#include <QDialog>
#include <QString>

class QLineEdit;

class CARDHOSTADDRESS : public QDialog
{
    Q_OBJECT
  public:
    CARDHOSTADDRESS(QWidget *owner, const QString &extra = {});

  public slots:
    void SAVEBUTTON();
    void CANCELBUTTON();

  private:
    void POSTINIT(const QString &extra);
    QString section() const;

    QLineEdit *host_ = nullptr;
    QLineEdit *port_ = nullptr;
    QLineEdit *device_ = nullptr;
};
