#pragma once
// The viewer of one accounting request or response ("VIEWXMLDIALOG",
// caption "QUICKBOOKS  XML"): a modal dialog whose scrolling read-only text
// box RICHEDIT1 shows the text unchanged.
#include <QDialog>
#include <QString>

class VIEWXMLDIALOG : public QDialog
{
    Q_OBJECT
  public:
    VIEWXMLDIALOG(QWidget *owner, const QString &text);
    void POSTINIT();

  private:
    QString text_;
};
