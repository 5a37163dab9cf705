#pragma once
// The item page of the inventory window: the base of every page that shows
// and edits the current item (Detail, Pricing and the pages to come).
//
// A page is built from the dialog resource of its class name when there is
// one, and always carries the shared header: the read-only description and
// stock code, the "  FLAG" check box on PRTFLAG and the "<" and ">" buttons
// (">" is the default button). Each control whose name is an inventory field
// is bound to it: it shows that field of the record server's current record
// and a value entered in it is written into the field when the control is
// left (or, for a check box or a list, when it is clicked or chosen).
//
// The record server is the inventory window's one table object: no page keeps
// a record position of its own. Every move of the server refreshes the page;
// a field written on any page or in the grid refreshes that control on every
// page. A write takes the record lock for itself (RECLOCK), commits and
// releases it, as the grid does, since a shared table takes no unlocked
// write.
//
// Accessors: read(name) and write(name, value), and for each bound control a
// named pair made with ITEMPAGE_ACCESSOR (STOCKTAB::ONHAND()).
//
// A new page derives from ITEMPAGE, names its class and resource, adds its
// own operations as slots (its buttons call them by name), and is listed in
// the inventory window's page table.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "tables/dbserver.h"
class QCheckBox;
class QRect;
class QTreeWidget;
class QLineEdit;
class QPushButton;

class ITEMPAGE : public QWidget
{
    Q_OBJECT
  public:
    // Builds the page `className` on `owner` (the inventory window);
    // `server` is attached at once when given.
    ITEMPAGE(QWidget *owner, const QString &className, int controlId = 0,
             DBSERVER *server = nullptr);
    ~ITEMPAGE() override;

    const QString &className() const { return className_; }
    QWidget *Owner() const { return owner_; }

    // Attaches the record server (not owned): the page shows its current
    // record from now on and follows its notices.
    void Use(DBSERVER *server);
    DBSERVER *Server() const { return server_; }

    // The value under a control's name: for a bound control the field of
    // the current record, for a plain input its text or check state.
    QVariant read(const QString &name) const;
    // Stores the value under that name (into the field for a bound control)
    // and returns it.
    QVariant write(const QString &name, const QVariant &value);

    // The header.
    QLineEdit *ODCPROD() const { return prod_; }
    QLineEdit *ODCPLU() const { return plu_; }
    QCheckBox *ODCPRTFLAG() const { return flag_; }
    QPushButton *OCCUPBUTTON() const { return up_; }
    QPushButton *OCCDOWNBUTTON() const { return down_; }

    // The names of the controls bound to fields, in capitals.
    QStringList boundNames() const { return bound_.keys(); }
    // Shows the current record in every bound control again.
    void refreshControls();

    // Enter moves to the next input as Tab does, the up and down arrows to
    // the previous and next input (the Detail, Sales, Pricing, Ordering and
    // Kit pages).
    void setEnterMovesFocus(bool on) { enterMoves_ = on; }

  public slots:
    // "<" and ">": step the record server one record in its order.
    void UPBUTTON();
    void DOWNBUTTON();

    // A notice of the record server: the ordinary handling refreshes a
    // changed field's control (code -1) or every control (codes above 2).
    virtual void NOTIFY(int code, const QVariant &description);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Writes a field of the current record under its record lock.
    bool putField(const QString &field, const QVariant &value);

  private:
    void buildHeader();
    void bindControls();
    void showField(const QString &field);
    void takeInput(QWidget *control);

    QString className_;
    QPointer<QWidget> owner_;
    QPointer<DBSERVER> server_;
    QMetaObject::Connection connection_;
    QHash<QString, QWidget *> bound_; // field name -> control
    QHash<QString, QVariant> plain_;  // values under names that are no field
    QLineEdit *prod_ = nullptr;
    QLineEdit *plu_ = nullptr;
    QCheckBox *flag_ = nullptr;
    QPushButton *up_ = nullptr;
    QPushButton *down_ = nullptr;
    bool showing_ = false;
    bool enterMoves_ = false;
};

// The text a field's value shows as in a page edit: text without trailing
// blanks, numbers with the field's decimals, dates in the program's format.
QString fieldText(const QVariant &value, char type, int decimals);

// A page's list of memo entries: flat, whole rows selected, each cell
// framed, placed at `dialogRect` (dialog units of the page's font).
QTreeWidget *makeEntryList(QWidget *page, const QString &name, const QRect &dialogRect,
                           int selectionMode);
// The list's columns as wide as their characters and never narrower than
// their headings in the list's font.
void sizeEntryColumns(QTreeWidget *list, const QList<int> &characters);
// The rows the list shows, `columns` texts each.
QList<QStringList> entryListRows(const QTreeWidget *list, int columns);
// The value an edit's text stands for in a field of that type.
QVariant fieldValue(const QString &text, char type);

// One named read and write accessor pair for a bound control.
#define ITEMPAGE_ACCESSOR(NAME)                                                                    \
    QVariant NAME() const                                                                          \
    {                                                                                              \
        return read(QStringLiteral(#NAME));                                                        \
    }                                                                                              \
    QVariant NAME(const QVariant &value)                                                           \
    {                                                                                              \
        return write(QStringLiteral(#NAME), value);                                                \
    }
