#pragma once
// The Detail page of the supplier window: every field of the current
// supplier the window keeps (name, contact, address, phones, e-mail and web
// address, the last order date and the notes), the "<" and ">" buttons, the
// Go buttons beside the e-mail and web address, and "?" for its help.
//
// Each control bears the name of its field and takes the field's width from
// the client layout. A change is written when its control is left, and any
// change still being typed when the table is about to move to another record
// (before a move by the page's buttons or by any command of the window, and
// at the table's notice before a move): each write takes the record lock
// (RECLOCK, 5 seconds), commits and releases it. A record held at another
// station gets the RECORD BUSY question; Cancel leaves the stored value and
// shows it again. Every move of the table shows its new current record.
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include "controls/recordpage.h"

class DATESLE;
class DBSERVER;
class QPlainTextEdit;
class QPushButton;

class SUPPLIERTAB : public QWidget
{
    Q_OBJECT
  public:
    explicit SUPPLIERTAB(QWidget *owner);

    // Binds the page to the table (not owned); null lets it go.
    void Use(DBSERVER *suppliers);
    DBSERVER *Server() const { return server_; }
    // Writes what was typed into a control and not written yet.
    void takePendingInput();
    // Shows the current record in every control again.
    void refreshControls();

    QPushButton *OCCUPBUTTON() const { return up_; }
    QPushButton *OCCDOWNBUTTON() const { return down_; }
    QPushButton *OCCWEBBUTTON() const { return web_; }
    QPushButton *OCCMAILBUTTON() const { return mail_; }

    // The field accessors: the field of the current record, and the write
    // of a value into it (under its record lock), which returns the value.
#define SUPPLIERTAB_ACCESSOR(NAME)                                                                 \
    QVariant NAME() const                                                                          \
    {                                                                                              \
        return read(QStringLiteral(#NAME));                                                        \
    }                                                                                              \
    QVariant NAME(const QVariant &value)                                                           \
    {                                                                                              \
        return write(QStringLiteral(#NAME), value);                                                \
    }
    SUPPLIERTAB_ACCESSOR(FNAME)
    SUPPLIERTAB_ACCESSOR(LNAME)
    SUPPLIERTAB_ACCESSOR(TITLE)
    SUPPLIERTAB_ACCESSOR(STATE)
    SUPPLIERTAB_ACCESSOR(ZIP)
    SUPPLIERTAB_ACCESSOR(EMAIL)
    SUPPLIERTAB_ACCESSOR(WORKPHONE)
    SUPPLIERTAB_ACCESSOR(EXT)
    SUPPLIERTAB_ACCESSOR(FAX)
    SUPPLIERTAB_ACCESSOR(HOMEPHONE)
    SUPPLIERTAB_ACCESSOR(LPURCHASE)
    SUPPLIERTAB_ACCESSOR(WEBSITE)
    SUPPLIERTAB_ACCESSOR(NOTES)
    SUPPLIERTAB_ACCESSOR(COMPANY)
    SUPPLIERTAB_ACCESSOR(ADDR1)
    SUPPLIERTAB_ACCESSOR(ADDR2)
    SUPPLIERTAB_ACCESSOR(CITY)
    SUPPLIERTAB_ACCESSOR(COUNTRY)
#undef SUPPLIERTAB_ACCESSOR

    QVariant read(const QString &field) const;
    QVariant write(const QString &field, const QVariant &value);

  public slots:
    // ">" and "<": one supplier on or back in the table's order; each
    // disables itself at the end (beginning) of the table.
    void DOWNBUTTON();
    void UPBUTTON();
    // The Go buttons: the web address in the browser, a new mail to the
    // e-mail address. A blank field does nothing.
    void WEBBUTTON();
    void MAILBUTTON();
    void HB_SUPPLIERTAB();
    // The table's notices: changes being typed are written before a move;
    // moves and content changes show the record again.
    void NOTIFY(int code, const QVariant &description);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void showField(const QString &field);
    bool putField(const QString &field, const QVariant &value);
    bool pending(const QString &field) const;
    void takeTyped(const QString &field);
    QVariant typedValue(const QString &field) const;

    QPointer<DBSERVER> server_;
    QMetaObject::Connection connection_;
    QHash<QString, QWidget *> bound_; // field name -> control
    QSet<QString> typed_;             // fields typed into and not written yet
    controls::ShownRecord shown_;     // the supplier the page shows
    DATESLE *date_ = nullptr;
    QPlainTextEdit *notes_ = nullptr;
    QPushButton *up_ = nullptr;
    QPushButton *down_ = nullptr;
    QPushButton *web_ = nullptr;
    QPushButton *mail_ = nullptr;
    bool showing_ = false;
};
