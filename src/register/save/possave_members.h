// The register window's operations and values of saving a sale, included
// inside the class POS (register/sale/pos.h); the types are in register/save/possave.h.
// POSSAVE runs the steps in their fixed order, each through its own method;
// every step that writes is run between beginSaveStep and endSaveStep, which
// keep the pending-sale file.
public:
// Records the finished sale on screen (the payment window's close, the
// save-only command) and clears the register for the next sale.
void POSSAVE();
// Carries one sold line into the inventory; returns the department of
// the last record it changed (empty when none or for a back order).
QString ITEMSOLD(const QString &stockCode, double quantity, double unitPrice, bool takeFromStock,
                 bool backOrder, int variant, const QString &serial, bool reload);
// Writes the sale on screen to the station's sales log: "SAVE",
// "LAYAWAY" (one deposit record) or "SALEVOID" (the abandoned sale).
void LOGIT(const QString &mode, double deposit = 0, const QString &client = {},
           const QString &customerNumber = {}, const QString &city = {}, const QString &state = {},
           INVENTORYSERVER *inventory = nullptr);
// The silent end of day of the drawer: a new blank open record and the
// station's foreign-currency amounts back to 0 (the drawer pad's End Of
// Day with its print-out is not part of the register yet).
void SAVEPOSTOTALS(bool silent);
// The gift-card activation and reload of the card path (giftcards.cpp).
void GIFTCARDISSUE(double amount);
void GIFTCARDRELOAD(double amount);

// The steps of the save that other operations carry (each runs inside
// its own beginSaveStep/endSaveStep of POSSAVE).
void STAFFSALES();       // the staff member's sales and commission
void CLIENTHISTORY();    // the client's purchase history and record updates
void CLIENTACCOUNTNUM(); // the client's account number, when empty
// The document of the sale (kind "QUOTE", "ACCOUNT" or "LAYAWAY"); false
// when it was to be filed and could not be written (the cashier declining
// the credit limit is no failure).
bool INVOICE(const QString &kind, const QString &accountNumber, double tax1, double tax2);
void REWARDPOINTS();    // the client's reward points
void CURRENCYTAKINGS(); // the station's foreign-currency takings

// Pending sales: reports each pending-sale file of this station and, when
// the cashier agrees, finishes the sale (the register's start calls it).
void OFFERPENDINGSALES();
// Finishes the sale the file describes: the steps not yet marked run
// once; false when the file cannot be read.
bool FINISHPENDINGSALE(const QString &file);

// The save under way, null between saves.
SaleSave *currentSave() const
{
    return save_;
}
// Whether the step is to be run now: true without a pending file, or
// when the file has no DONE mark of it; a step started `once` (it cannot
// tell whether it wrote) and stopped before its mark is listed for
// checking and not run. When due, the step is marked started.
bool beginSaveStep(const QString &step, bool once = false);
// Called just before the call that writes the step's record of `table`
// (Commit, ADDREC): the step's DONE mark goes into that record's unit, its
// value asked of `value` then. Does nothing outside a recorded save.
void saveStepUnit(DBSERVER &table, const QString &step, std::function<QString()> value = {});
// The step's write is made: the DONE mark (with `value`) goes in, unless it
// went in with the write.
void endSaveStep(const QString &step, const QString &value = {});
// The step could not write: it is not marked done, the sale stays pending
// with it owed, and the cashier is told at the end of the save that `what`
// (the record's name) was not written.
void owedSaveStep(const QString &step, const QString &what);

// When the save follows the receipt's print: the sale goes to its
// pending-sale file before the receipt prints, so that a register stopped
// after printing leaves a sale to finish, never a receipt of a sale nobody
// recorded. The save that follows takes the file over (or removes it when
// it does not save the sale).
void writePendingBeforePrint();

private:
// The checks of POSSAVE that need no answer: false when it would refuse
// the sale on screen whatever the cashier says.
bool saleMaySave() const;
// The road of POSSAVE from the sales-log lock on; `resume` finishes a
// pending sale (the checks before were made when it was first saved).
void saveRecordedSale();
void saveRows();
void saveBackOrder(int row, const QString &text, double quantity, double unitPrice, double total);
void saleLevelDrawerAmounts();
void rowDrawerAmounts(const QString &row, double total);
void paymentDrawerAmounts();
void postDrawerTotals();
// The save's tables made durable with one sync each, at the end; false
// (with the cashier told) when one could not be.
bool syncSaleTables();
PendingSaleData pendingData() const;
void restorePendingData(const PendingSaleData &data);
void checkpoint(const QString &point);

SaleSave *save_ = nullptr;
std::unique_ptr<PendingSale> printedPending_; // written before the receipt printed

public:
