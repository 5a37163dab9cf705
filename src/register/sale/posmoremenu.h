#pragma once
// The register's More Options pad "POSMOREMENU" and the sale-notes dialog
// "POSNOTES".
//
// The pad is a strip of eight large buttons without a caption; each button
// but Help and Back leaves its word in DialogText ("Write Notes", "Tax
// Settings", "Gift Receipt", "Reprint", "Printer Output", "Change Date") and
// closes it; Back closes it leaving DialogText as it is. Its date button
// shows the sale date it was opened with. The register's MOREMENU carries
// out the word.
//
// The notes dialog takes free text in capitals and hands it back in
// DialogText, trimmed (empty after Cancel or for a field of blanks alone);
// the register's WRITENOTES appends it to the sale as note lines of exactly
// 39 characters (noteLines).
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

// The More Options pad's argument: the sale date it shows.
struct MoreOptionsArgs {
    QDate saleDate;
};

// The note lines of a text: every line break ends a line, a longer line
// wraps at its last blank within 39 columns (a word longer than that is cut
// after its 39th character), tabs stand for blanks up to the next multiple
// of 4 columns, and each line is padded with blanks to 39 characters.
QStringList noteLines(const QString &text);

class POSMOREMENU : public QDialog
{
    Q_OBJECT
  public:
    POSMOREMENU(QWidget *owner, const QDate &saleDate);

  public slots:
    void HB_MOREOPTIONS();
    void NOTES();
    void TAXES();
    void GIFTRECEIPT();
    void GETREPRINT();
    void PRINTEROUTPUT();
    void DATEBUTTON();
    void EXITBUTTON();

  private:
    void choose(const QString &word);
};

class POSNOTES : public QDialog
{
    Q_OBJECT
  public:
    explicit POSNOTES(QWidget *owner);

    QPlainTextEdit *SLENOTES = nullptr;

  public slots:
    void OKBUTTON();
    void CANCELBUTTON();
};
