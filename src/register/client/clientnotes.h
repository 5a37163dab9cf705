#pragma once
// The client notes dialog "CLIENTNOTES": the NOTES memo (staff notes and the
// purchase history the saves append) of the register's client, in one
// fixed-pitch box. It is handed the client's display name padded on the
// left to 30 characters followed by the memo, trimmed. Save is enabled by
// the first change; it stores the box, trimmed, under the record's lock and
// closes (refused in training mode, level 0). History that another station
// appended to the memo while the dialog was open is kept after the
// cashier's text. Cancel closes.
#include <QDialog>
#include <QString>

class DBSERVER;
class QPlainTextEdit;
class QPushButton;

class CLIENTNOTES : public QDialog
{
    Q_OBJECT
  public:
    // `clients` is the register's clients table standing on the client.
    CLIENTNOTES(QWidget *owner, DBSERVER *clients, const QString &handOver);

    QPlainTextEdit *MLENOTES = nullptr;

  public slots:
    void POSTINIT(const QString &handOver);
    void EDITCHANGE();
    void NOTESSAVEBUTTON();
    void NOTESCANCELBUTTON();
    void HB_CLIENTNOTES();

  private:
    DBSERVER *clients_ = nullptr;
    QPushButton *save_ = nullptr;
    QString read_; // the memo as the dialog read it, trimmed
};

// The hand-over text of the current client: COMPANY, or FNAME and LNAME,
// padded on the left to 30 characters, then NOTES trimmed.
QString clientNotesHandOver(const DBSERVER &clients);
// The memo Save writes: the cashier's text, trimmed, then whatever was
// appended to the memo after `read` was read (`current` the memo now).
QString notesToStore(const QString &edited, const QString &read, const QString &current);
