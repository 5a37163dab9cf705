#pragma once
// The new location code dialog: the user types the three-character code of
// a new store location (the prefix of the new inventory file's name and the
// key of its setup record). The dialog only collects and checks the code:
// OK is enabled while the first character is a letter and the text, without
// trailing blanks, is three characters long. OK leaves the code, without
// leading and trailing blanks, in DialogText; Cancel and every other way of
// closing leave DialogText as the caller set it.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class LOCATIONCODEDIALOG : public QDialog
{
    Q_OBJECT
  public:
    // Builds the dialog from the resource "_LOCATIONCODE" and runs POSTINIT.
    explicit LOCATIONCODEDIALOG(QWidget *owner = nullptr);

    // Disables OK.
    void POSTINIT();

    // Whether a code field text lets OK be pressed.
    static bool acceptableCode(const QString &text);

  public slots:
    // After every change of the field: enables or disables OK.
    void EDITCHANGE();
    // DialogText := the field's text without leading and trailing blanks;
    // the dialog closes (accepted).
    void OKBUTTON();
    // The dialog closes (rejected).
    void CANCELBUTTON();

  private:
    QLineEdit *code_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};
