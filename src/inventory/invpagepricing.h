#pragma once
// The Pricing page of the inventory window (PRICINGTAB): the regular price
// and price levels 2 to 4, the quantity break points that lead to them, the
// sale discount (a percentage of the regular price) with its first and last
// day, and the buy-and-get-free offer; the year-to-date figures read only.
// "Apply To All Flagged Items" copies the discount and its two days, as the
// page shows them, to every flagged item, each under its record lock.
#include "inventory/invpage.h"

class PRICINGTAB : public ITEMPAGE
{
    Q_OBJECT
  public:
    explicit PRICINGTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);

    ITEMPAGE_ACCESSOR(PLU)
    ITEMPAGE_ACCESSOR(PROD)
    ITEMPAGE_ACCESSOR(PRTFLAG)
    ITEMPAGE_ACCESSOR(UNITPRICE1)
    ITEMPAGE_ACCESSOR(UNITPRICE2)
    ITEMPAGE_ACCESSOR(UNITPRICE3)
    ITEMPAGE_ACCESSOR(UNITPRICE4)
    ITEMPAGE_ACCESSOR(SALEPRICE)
    ITEMPAGE_ACCESSOR(PRICEBRK1)
    ITEMPAGE_ACCESSOR(PRICEBRK2)
    ITEMPAGE_ACCESSOR(PRICEBRK3)
    ITEMPAGE_ACCESSOR(YTDTOTAL)
    ITEMPAGE_ACCESSOR(YTDGROSS)
    ITEMPAGE_ACCESSOR(LASTYR_TOT)
    ITEMPAGE_ACCESSOR(SALESTART)
    ITEMPAGE_ACCESSOR(SALEEND)
    ITEMPAGE_ACCESSOR(BONUSBUY)
    ITEMPAGE_ACCESSOR(BONUSGET)
    ITEMPAGE_ACCESSOR(TWOFORONE)

  public slots:
    void APPLYDISCOUNT();
    void HB_PRICELEVELS();
    void HB_SALEPRICE();
    void HB_PRICEBREAK();
    void HB_BONUSPRICING();
    void HB_PRICETAB();
};
