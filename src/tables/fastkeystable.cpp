// The fast-key table: its default record, the reading of its rows and the
// write-back of changed keys.
#include "tables/fastkeystable.h"

#include "common/globals.h"
#include "common/text.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/saleline.h"

namespace
{

// The fields in the order of a row's elements.
const char *const kRowFields[kKeyElementCount] = {
    "KEYNUM", "KEYNAME", "PLU", "CREDIT", "TAX1", "TAX2", "UNITPRICE1", "CATKEY", "COLOR"};

QString field(int element)
{
    return QString::fromLatin1(kRowFields[element]);
}

QString fastKeyFile()
{
    return tablePath(StoreTable::FastKeys);
}

// Fills the current record, so the caller must already stand on it and hold its lock. KEYNUM comes
// from the record number, not from the row, which keeps record i as key i even when the row
// carries another number.
void putRow(DBSERVER &keys, const QStringList &row)
{
    keys.FieldPut(field(kKeyNumber), QString::number(keys.RecNo()));
    // value() gives an empty text past the end of a short row, so missing elements blank their
    // fields.
    for (int element = kKeyName; element < kKeyElementCount; ++element)
        keys.FieldPut(field(element), row.value(element));
}

} // namespace

QStringList defaultFastKeyRow(int keyNumber)
{
    const QString number = QString::number(keyNumber);
    const QString no = fastKeySwitchText(false);
    QStringList row(kKeyElementCount);
    row[kKeyNumber] = number;
    row[kKeyName] = number;
    row[kKeyCredit] = no;
    row[kKeyTax1] = no;
    row[kKeyTax2] = no;
    row[kKeyPrice] = QStringLiteral("0.00");
    row[kKeyCategory] = no;
    return row;
}

bool fastKeySwitchOn(const QString &text)
{
    return text == QLatin1String("TRUE");
}

QString fastKeySwitchText(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

bool isDefinedFastKey(const QStringList &row, int rowNumber)
{
    const QString name = row.value(kKeyName);
    // The name is compared untrimmed: on row 5 the name "5" is undefined, while "05" or "5 "
    // counts as defined.
    return !name.isEmpty() && name != QString::number(rowNumber);
}

double fastKeyPrice(const QStringList &row)
{
    return VAL(trimBlanks(row.value(kKeyPrice)));
}

bool fastKeyAsksPrice(const QStringList &row)
{
    // A price of "0.00" asks and "0.01" does not; a negative price asks too.
    return fastKeyPrice(row) < 0.01;
}

QString fastKeyPriceText(const QString &entry)
{
    const double value = NUMERIC(entry);
    QString text = fixedNumber(value, 9).trimmed();
    // A leading asterisk means the number did not fit in nine characters: 999999.99 still does,
    // 1000000.00 needs ten and goes through moneyText.
    if (text.startsWith(u'*'))
        text = moneyText(value);
    return text;
}

QList<QStringList> FASTKEYREAD(QWidget *owner)
{
    QList<QStringList> rows;
    DBSERVER keys(fastKeyFile(), true, false);
    if (!keys.Used())
        return rows;
    while (keys.RecCount() < quint32(kFastKeyCount)) {
        // A refused append stops here: the existing records are never given
        // the defaults.
        if (!ADDREC(owner, keys, 10))
            break;
        // The defaults are numbered after the record the append landed on, not after a loop
        // counter, so name and position agree.
        putRow(keys, defaultFastKeyRow(int(keys.RecNo())));
        keys.Commit();
        keys.Unlock();
    }
    rows.reserve(int(keys.RecCount()));
    // Undefined keys get a row as well, because FASTKEYWRITE takes rows[key - 1] for record key.
    for (keys.GoTop(); !keys.EOF_(); keys.Skip()) {
        QStringList row;
        row.reserve(kKeyElementCount);
        for (int element = 0; element < kKeyElementCount; ++element)
            row << trimBlanks(keys.FieldGet(field(element)).toString());
        rows << row;
    }
    keys.Close();
    return rows;
}

QList<int> FASTKEYWRITE(QWidget *owner, const QList<QStringList> &rows, const QList<int> &keys)
{
    QList<int> unwritten;
    DBSERVER table(fastKeyFile(), true, false);
    if (!table.Used())
        return keys;
    for (int key : keys) {
        // The tests run left to right with the lock last: the table is moved only once the ranges
        // hold, and a key refused here leaves no lock to release.
        if (key < 1 || key > kFastKeyCount || key > rows.size() ||
            quint32(key) > table.RecCount() || !table.GoTo(quint32(key)) ||
            !RECLOCK(owner, table)) {
            unwritten << key;
            continue;
        }
        putRow(table, rows.at(key - 1));
        // A failed commit reports the key, but the record is still unlocked.
        if (!table.Commit())
            unwritten << key;
        table.Unlock();
    }
    table.Close();
    return unwritten;
}
