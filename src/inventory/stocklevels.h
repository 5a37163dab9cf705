#pragma once
// The stock levels viewer: the stock levels another location has sent
// ("LEVELS." + its location code), received through the FTP window into the
// folder the window made current, shown in a grid with commands to sort,
// find, flag and print the entries; and its sort and find dialogs.
//
// The viewer opens the file named by DialogText. The name must be a bare
// file name: a received file is opened only from the folder it was received
// into, and a name with a folder or drive part is refused with a message.
#include <QDialog>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class DBBROWSER;
class DBSERVER;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

// The key expression of the order the stock levels find dialog last searched
// in. It is the viewer's own value, not the program-wide CurrentOrderKey:
// that one holds the name of the inventory window's order ("Item Name"),
// which the inventory reports read to choose their order, and a key
// expression of this table there would turn those reports to stock-code
// order.
extern QString LevelsCurrentOrderKey;

// The index file built beside a received stock-levels file: the file's name
// up to its last "." followed by "CDX", with the index extension (LEVELS.ABC
// gives LEVELSCDX.CDX), in the file's folder.
QString levelsIndexFile(const QString &tableFile);

// The sending location's code: the last three characters of the file's full
// path.
QString levelsLocationCode(const QString &tableFile);

// Forward scan from the table's current record in its current order for a
// record whose field of `choice` ("Item Name" PROD, "Stock Code" PLU,
// "Department" DEPT) begins with `target` (upper case), letter case
// ignored. True standing on the match; false at the end of the table (an
// unknown choice matches nothing).
bool MYLEVELSLOCATE(const QString &choice, const QString &target, DBSERVER &table);

class STOCKLEVELS : public QMainWindow
{
    Q_OBJECT
  public:
    // Builds the viewer over the file named by DialogText (see above). The
    // control id, table object and extra value are accepted as callers pass
    // them; the viewer always shows the file it opens itself.
    explicit STOCKLEVELS(QWidget *owner, int id = 0, DBSERVER *table = nullptr,
                         const QVariant &extra = {});
    ~STOCKLEVELS() override;

    // The received file, or nullptr when it could not be opened.
    DBSERVER *OLEVELS() const { return levels_.get(); }
    bool opened() const { return levels_ != nullptr; }
    // The menu item of a command id; nullptr when none.
    QAction *command(int id) const;

    QString SLOCATIONCODE;
    QString SLOCATIONSTATION;

    // Fields of the current record: the reader returns the field, the writer
    // stores the value (the caller locks first).
    QVariant PRTFLAG() const { return field(QStringLiteral("PRTFLAG")); }
    QVariant PLU() const { return field(QStringLiteral("PLU")); }
    QVariant PROD() const { return field(QStringLiteral("PROD")); }
    QVariant ONHAND() const { return field(QStringLiteral("ONHAND")); }
    QVariant UNITPRICE1() const { return field(QStringLiteral("UNITPRICE1")); }
    QVariant BINLOC() const { return field(QStringLiteral("BINLOC")); }
    QVariant DEPT() const { return field(QStringLiteral("DEPT")); }
    QVariant BSIZE() const { return field(QStringLiteral("BSIZE")); }
    bool PRTFLAG(const QVariant &v) { return setField(QStringLiteral("PRTFLAG"), v); }
    bool PLU(const QVariant &v) { return setField(QStringLiteral("PLU"), v); }
    bool PROD(const QVariant &v) { return setField(QStringLiteral("PROD"), v); }
    bool ONHAND(const QVariant &v) { return setField(QStringLiteral("ONHAND"), v); }
    bool UNITPRICE1(const QVariant &v) { return setField(QStringLiteral("UNITPRICE1"), v); }
    bool BINLOC(const QVariant &v) { return setField(QStringLiteral("BINLOC"), v); }
    bool DEPT(const QVariant &v) { return setField(QStringLiteral("DEPT"), v); }
    bool BSIZE(const QVariant &v) { return setField(QStringLiteral("BSIZE"), v); }

  public slots:
    void LEVELSSORT();
    void LEVELSFIND();
    void LOGPRINTMARKED();
    void LOGPRINTALL();
    void UNMARKALL();
    void PRINTLOG();
    void GOTOP();
    void GOBOTTOM();
    void LOGEXIT();
    void HB_STOCKLEVELS();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildMenu();
    void openReceivedFile();
    // Walks every record under a 5-second record lock and sets its flag to
    // what `flagOf` says of it; the current record is kept.
    void flagWalk(bool (*flagOf)(DBSERVER &table));
    QVariant field(const QString &name) const;
    bool setField(const QString &name, const QVariant &value);
    void runOperation(const QString &operation);

    std::unique_ptr<DBSERVER> levels_;
    DBBROWSER *browser_ = nullptr;
    QList<QAction *> commands_;
};

// The sort dialog: the viewer's table gets the order of the chosen field.
class LEVELSSORTDIALOG : public QDialog
{
    Q_OBJECT
  public:
    explicit LEVELSSORTDIALOG(QWidget *owner, const QVariant &extra = {});

    QStringList ALEVELSFIELDS;
    DBSERVER *OLEVELSSERVER = nullptr;

  public slots:
    void SORTBUTTON();
    void CANCELBUTTON();

  private:
    QComboBox *list_ = nullptr;
};

// The find dialog: moves the viewer's table to the next entry whose
// description, stock code or department begins with the typed text.
class LEVELSFINDDIALOG : public QDialog
{
    Q_OBJECT
  public:
    explicit LEVELSFINDDIALOG(QWidget *owner, const QVariant &extra = {});

    QStringList ALEVELSFINDFIELDS;
    QString SSEARCHTARGET;
    bool LFIRSTTIME = true;
    quint32 NLASTFIND = 0;

  public slots:
    void FINDNEXTBUTTON();
    void FINDPREVBUTTON();
    void CANCELBUTTON();
    void EDITCHANGE();

  private:
    DBSERVER *table() const;
    QComboBox *list_ = nullptr;
    QLineEdit *edit_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *prev_ = nullptr;
};

// The factory of the window class "STOCKLEVELS" (inventory/inventorywindows.h):
// the viewer over DialogText owned by `owner`, or nullptr (after the
// viewer's message) when the file could not be opened.
QWidget *openStockLevels(QWidget *owner);
