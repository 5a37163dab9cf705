#pragma once
// The customer display window "POSCUSTDISPLAY": a window for the customer's
// side of the counter with a one-word greeting as its title, a read-only
// text list on the left half and a picture area on the right half. Nothing
// fills the list or names a picture yet, and nothing in the program opens
// the window; it is registered so that it can be opened by name. This
// window is apart from the pole display on the serial or USB port.
#include <QDialog>
#include <QVariant>

class QLabel;
class QPlainTextEdit;

class POSCUSTDISPLAY : public QDialog
{
    Q_OBJECT
  public:
    // `extra` is handed on to POSTINIT, which does nothing further with it.
    explicit POSCUSTDISPLAY(QWidget *owner, const QVariant &extra = {});

    QPlainTextEdit *CUSTDISPLIST = nullptr;
    QLabel *picture() const { return picture_; }

    void POSTINIT(const QVariant &extra);

  private:
    QLabel *picture_ = nullptr;
};
