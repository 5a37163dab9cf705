#pragma once
// The slip preview "SLIPPRINT": the sales slip on the screen before it is
// printed, in a fixed-pitch font so the receipt's columns line up, read-only
// and scrolling. OK sets OutputChoice to 1 (print); Cancel, Escape and the
// close box leave OutputChoice as it was. The caller prints only when
// OutputChoice is 1.
#include <QDialog>
#include <QString>

class QPlainTextEdit;

// The preview's argument: the slip text, lines separated by CR LF.
struct SlipPreviewArgs {
    QString text;
};

class SLIPPRINT : public QDialog
{
    Q_OBJECT
  public:
    SLIPPRINT(QWidget *owner, const QString &slipText);

    QPlainTextEdit *ODCMLESLIP = nullptr;

  public slots:
    void POSTINIT(const QString &slipText);
    void SLIPOKBUTTON();
    void SLIPCANCELBUTTON();
    void HB_SLIPPREVIEW();
};
