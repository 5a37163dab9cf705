#pragma once
// The base of the purchase-order window's Detail and Matrix pages: a page
// built from its dialog resource whose edits and check box named after an
// order-line field show that field of the order table's current line. A
// value typed is written into the line shown when the control is left (a
// check box when clicked), under the line's record lock, and committed. The page
// follows the order table's notices: a move or a change (codes above 2)
// reloads every control and calls reload(); "<" and ">" step one line.
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include "controls/recordpage.h"
#include "tables/dbserver.h"

class QPushButton;

class POPAGE : public QWidget
{
    Q_OBJECT
  public:
    POPAGE(QWidget *owner, const QString &resource, const QStringList &fields,
           const QStringList &readOnly);

    // Binds the page to the order table (nullptr releases it).
    void Use(DBSERVER *order);
    DBSERVER *Server() const { return order_; }
    // Shows the current line in every bound control again.
    void refreshControls();

  public slots:
    void UPBUTTON();
    void DOWNBUTTON();
    virtual void NOTIFY(int code, const QVariant &description);

  protected:
    // What a page shows beyond its bound controls, for the current line.
    virtual void reload() {}
    bool putField(const QString &field, const QVariant &value);
    QWidget *owner_ = nullptr;

  private:
    void take(const QString &field);

    QPointer<DBSERVER> order_;
    QMetaObject::Connection connection_;
    QHash<QString, QWidget *> bound_;
    QSet<QString> typed_; // edits typed into since the line was shown
    controls::ShownRecord shown_;
    QPushButton *up_ = nullptr;
    QPushButton *down_ = nullptr;
    bool showing_ = false;
};

// A field's value as a page edit shows it, and the value a typed text gives.
QString poFieldText(const QVariant &value, char type, int decimals);
QVariant poFieldValue(const QString &text, char type);
