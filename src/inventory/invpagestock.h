#pragma once
// The Detail page of the inventory window (STOCKTAB): the item's type,
// department, category, taxes, bin location, weigh-scale and web-shop
// switches, stock, last sale, costs, regular price and margin, and its
// year-to-date figures (read only). "&Suggest  A Price" works out a price
// from the cost and margin shown, "Calculate  &Margin" the margin from the
// record's price and cost; both allow for tax-included prices. The
// calculator button edits the price.
//
// The department and category lists hold the upper-case names of DEPT.DBF
// and CATEGORY.DBF in the program folder ("EMPTY" when there are none);
// names typed into them are stored in capitals.
#include <QStringList>
#include <optional>

#include "inventory/invpage.h"

class QComboBox;

// The ten item types, in list order.
QStringList itemTypeList();
// The upper-case values of `field` of ProgramFolder + `file`, blank ones
// left out, each once (trailing blanks aside) and as wide as the field, in
// record order; the single entry "EMPTY" when there is none.
QStringList masterNameList(const QString &file, const QString &field);
// Whether two list names are the same name: equal once their trailing
// blanks are removed.
bool sameListName(const QString &a, const QString &b);
QStringList GETDEPARTMENTLIST();
QStringList GETCATEGORYLIST();
// The price that cost and margin (in percent) suggest, with the taxes of an
// item whose tax switches are given when prices include them; nullopt when
// the margin is not above 0. Single precision, rounded to cents.
std::optional<double> suggestedPrice(double cost, double margin, bool tx1, bool tx2);
// The margin of price and cost, the taxes taken out of a tax-included price.
double calculatedMargin(double price, double cost, bool tx1, bool tx2);

class STOCKTAB : public ITEMPAGE
{
    Q_OBJECT
  public:
    explicit STOCKTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);

    QStringList GETITEMTYPELIST() const { return itemTypeList(); }
    QStringList GETDEPTLIST() const { return GETDEPARTMENTLIST(); }
    QStringList GETCATLIST() const { return GETCATEGORYLIST(); }

    ITEMPAGE_ACCESSOR(TX1)
    ITEMPAGE_ACCESSOR(TX2)
    ITEMPAGE_ACCESSOR(ONHAND)
    ITEMPAGE_ACCESSOR(LASTCOST)
    ITEMPAGE_ACCESSOR(UNITPRICE1)
    ITEMPAGE_ACCESSOR(DEPT)
    ITEMPAGE_ACCESSOR(PLU)
    ITEMPAGE_ACCESSOR(PROD)
    ITEMPAGE_ACCESSOR(CATEGORY)
    ITEMPAGE_ACCESSOR(BINLOC)
    ITEMPAGE_ACCESSOR(PRTFLAG)
    ITEMPAGE_ACCESSOR(MARGIN)
    ITEMPAGE_ACCESSOR(LASTUPD)
    ITEMPAGE_ACCESSOR(YTDTOTAL)
    ITEMPAGE_ACCESSOR(YTDGROSS)
    ITEMPAGE_ACCESSOR(LASTYR_TOT)
    ITEMPAGE_ACCESSOR(ITEMTYPE)
    ITEMPAGE_ACCESSOR(AVGCOST)
    ITEMPAGE_ACCESSOR(SCALE)
    ITEMPAGE_ACCESSOR(WEBDELETE)

  public slots:
    void PUTDEPTLIST();
    void PUTCATLIST();
    void CALCPRICEBUTTON();
    void CALCMARGINBUTTON();
    void SHOWCALC();
    void HB_ITEMTYPE();
    void HB_STOCKBUTTON();

  private:
    void refill(QComboBox *combo, const QStringList &names);
};
