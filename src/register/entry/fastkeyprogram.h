#pragma once
// The two fast-key programming windows. SETUPFASTKEY programs the 25 keys
// of the top page, and only there may a key become a category key; its
// Cat. Keys button opens CATKEYWIN for the page of 25 keys behind the key in
// its number box (CategoryKeyNumber). Both are opened modally through the
// window registry, SETUPFASTKEY from the FastKeys window's Setup key.
//
// Both work on KeyArray in memory: showing a key reads its row, Save Key
// writes it, the list at the right shows the window's 25 keys. Only when
// SETUPFASTKEY closes (Exit or any other way) is the table written, and only
// the keys whose rows changed while it was open (with those an earlier
// write could not store), each record locked around its change, so that keys
// other stations programmed meanwhile are kept. A key row that could not be
// written stays in KeyArray, is said once, and is tried again at the next
// closing.
//
// The pick-list button fills the boxes from an inventory item chosen in
// "INVENTORYFIND"; SETUPFASTKEY keeps its own inventory server for it while
// it is open, and CATKEYWIN uses its owner's.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class INVENTORYSERVER;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace controls
{
struct DialogResource;
}

// What the two windows share: the boxes of one key, the key list, Save Key,
// Clear Key and the pick-list button, over the key numbers first to last.
class FastKeyPageEditor : public QDialog
{
    Q_OBJECT
  public:
    QComboBox *ODCFASTKEYNUMBER = nullptr;
    QLineEdit *ODCKEYCODE1 = nullptr;
    QLineEdit *ODCKEYNAME1 = nullptr;
    QPushButton *OCCFINDSUBBUTTON = nullptr;
    QCheckBox *ODCCREDITCHECKBOX = nullptr;
    QCheckBox *ODCTAXABLE1 = nullptr;
    QCheckBox *ODCTAXABLE2 = nullptr;
    QLineEdit *ODCFIXEDPRICE1 = nullptr;
    QPushButton *OCCFASTKEYSAVE = nullptr;
    QPushButton *OCCEXITBUTTON = nullptr;
    QPushButton *OCCHB_FASTKEYSETUP = nullptr;
    QPlainTextEdit *ODCMLEKEYLIST = nullptr;
    QPushButton *OCCFASTKEYCLEAR = nullptr;

    // The key numbers the window edits.
    int firstKey() const { return first_; }
    int lastKey() const { return last_; }
    // The key the number box names; 0 when it names none of the window's
    // keys (such a number reads and writes no row).
    int shownKey() const;
    // The inventory the pick-list button finds items in; null when there is
    // none.
    virtual INVENTORYSERVER *recordServer() const = 0;

    QString MLEKEYLIST() const;

  public slots:
    // Shows row n of KeyArray in the boxes; nothing changes when there is
    // no such row.
    void GETKEYDEF(int n);
    // The list of the window's keys, one line each ended by CR LF.
    void KEYLIST();
    // A key number chosen (or typed) in the number box.
    void LISTBOXSELECT();
    void FASTKEYSAVE();
    void FASTKEYCLEAR();
    void FINDSUBBUTTON();
    void HB_FASTKEYSETUP();
    virtual void EXITBUTTON() = 0;

  public:
    // Escape and the frame's close box close the window as Exit does.
    void reject() override;

  protected:
    FastKeyPageEditor(QWidget *owner, const QString &resourceName, int first, int last);
    // The category switch Save Key writes.
    virtual bool categoryKey() const { return false; }
    virtual void setCategoryBox(bool) {}
    // Enables the controls of the shown key's kind (top page only).
    virtual void categoryRule() {}
    void selectKey(int n);
    // Ends the window once, however it is closed.
    void endWindow();
    bool ended() const { return ended_; }

  private:
    int first_ = 1;
    int last_ = 1;
    bool ended_ = false;
};

class SETUPFASTKEY : public FastKeyPageEditor
{
    Q_OBJECT
  public:
    // `server` is the inventory to find items in; without one the window
    // opens its own on the active inventory for its lifetime.
    explicit SETUPFASTKEY(QWidget *owner = nullptr, INVENTORYSERVER *server = nullptr);
    ~SETUPFASTKEY() override;

    QPushButton *OCCCATKEY = nullptr;
    QCheckBox *ODCCBCATKEY = nullptr;

    INVENTORYSERVER *recordServer() const override { return server_; }

    // The texts "1" to "25" of the number box.
    static QStringList KEYNUMBER();

  public slots:
    void POSTINIT();
    // A click on a check box: after the category box, the category rule.
    void BUTTONCLICK();
    void CATKEY();
    void EXITBUTTON() override;

  protected:
    bool categoryKey() const override;
    void setCategoryBox(bool on) override;
    void categoryRule() override;

  private:
    INVENTORYSERVER *server_ = nullptr;
    bool ownServer_ = false;
    // The rows as they stood when the window opened: a row that differs at
    // closing is a key programmed here.
    QList<QStringList> opened_;
};

class CATKEYWIN : public FastKeyPageEditor
{
    Q_OBJECT
  public:
    // The page of top key CategoryKeyNumber: keys NSTART to NFINISH.
    explicit CATKEYWIN(QWidget *owner = nullptr, INVENTORYSERVER *server = nullptr);

    int NSTART = 0;
    int NFINISH = 0;

    INVENTORYSERVER *recordServer() const override;

    // The page's key numbers as texts, NSTART first.
    QStringList CATKEYNUMBER() const;

  public slots:
    void POSTINIT();
    // Saves the shown key, then the window ends.
    void EXITBUTTON() override;

  private:
    INVENTORYSERVER *server_ = nullptr;
};
