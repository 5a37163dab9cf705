/*
 * Keeps a table in memory as a list of rows and works it like a database file, with a record
 * pointer, deletion marks, a filter, sorting and notices to registered clients. A move first asks
 * the clients for leave, writes the current row back into data_, sets recno_ with eof_ and bof_,
 * loads the new row and then tells the clients. Between moves the current row is either a copy in
 * buffer_ or, when aliasRow_ names it, the stored row itself. Text filters and expression sorts
 * read the rows through ArrayRowSource, which lays them out as fixed-width fields for the xBase
 * evaluator. It reads data_ and not the buffer, so the write-back has to come first.
 */
#include "common/arrayserver.h"

#include <QDate>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "common/globals.h"
#include "common/text.h"
#include "common/variants.h"
#include "xbase/codepage.h"
#include "xbase/expr.h"

namespace
{

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}
bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate;
}
bool isLogical(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool;
}

// Gives a text of exactly the wanted length: "ABCDE" at 3 becomes "ABC", and "AB" at 4 gets two
// blanks. A negative length counts as zero.
QString fitText(const QString &text, int length)
{
    length = std::max(length, 0);
    return text.size() >= length ? text.left(length) : text + QString(length - text.size(), ' ');
}

std::string toCp1252(const QString &text)
{
    return xbase::utf8ToCp1252(text.toStdString());
}

// Ranks the kinds of value so that rows holding different kinds still sort in
// one consistent order: no value first, then logical, number, date and text.
int kindRank(const QVariant &v)
{
    if (!v.isValid())
        return 0;
    if (isLogical(v))
        return 1;
    if (isNumberVariant(v))
        return 2;
    if (isDate(v))
        return 3;
    if (isText(v))
        return 4;
    return 5;
}

// Three-way comparison, negative, zero or positive. Different kinds are ordered by kindRank alone,
// so the number 500 sorts before the text "1". An empty date has the lowest Julian day and comes
// before real dates.
int compareValues(const QVariant &a, const QVariant &b)
{
    const int ka = kindRank(a), kb = kindRank(b);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    switch (ka) {
    case 0:
        return 0;
    case 1:
        return int(a.toBool()) - int(b.toBool());
    case 2: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case 3: {
        const qint64 x = a.toDate().toJulianDay(), y = b.toDate().toJulianDay();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case 4:
        return a.toString().compare(b.toString());
    default:
        return a.toString().compare(b.toString());
    }
}

// The same three-way comparison for evaluated expression keys. Keys of different types are ordered
// by their type's enum value, which keeps the order consistent when an expression yields mixed
// types.
int compareKeys(const xbase::Value &a, const xbase::Value &b)
{
    if (a.type != b.type)
        return int(a.type) < int(b.type) ? -1 : 1;
    switch (a.type) {
    case xbase::ValueType::Character:
        return a.text.compare(b.text);
    case xbase::ValueType::Numeric:
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case xbase::ValueType::Date:
        return a.date < b.date ? -1 : (b.date < a.date ? 1 : 0);
    case xbase::ValueType::Logical:
        return int(a.logical) - int(b.logical);
    }
    return 0;
}

// The non-exact match of SEEK: a text matches a text that begins with it;
// other values match when equal.
bool seekMatches(const QVariant &stored, const QVariant &wanted)
{
    // Seeking no value finds only a row without one. For texts the direction matters: the wanted
    // "Smi" matches a stored "Smith", but the wanted "Smith" does not match a stored "Smi".
    if (!wanted.isValid())
        return !stored.isValid();
    if (isText(wanted))
        return isText(stored) && stored.toString().startsWith(wanted.toString());
    if (isNumberVariant(wanted))
        return isNumberVariant(stored) && stored.toDouble() == wanted.toDouble();
    if (isDate(wanted))
        return isDate(stored) && stored.toDate() == wanted.toDate();
    if (isLogical(wanted))
        return isLogical(stored) && stored.toBool() == wanted.toBool();
    return stored == wanted;
}

// A date typed in the program's date format (month first, or day first when
// DayFirstDates is on, four-digit years, any separator); the eight digits
// year, month, day that the text exports write are read as well. Anything
// else gives the empty date.
QDate readDate(const QString &text)
{
    const QString t = text.trimmed();
    // The export form is tested first, as it has no separators to split at: "20240315" is 15 March
    // 2024. Impossible digits give an invalid, and so empty, date.
    if (t.size() == 8 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
    QStringList parts;
    QString part;
    for (QChar c : t) {
        if (c >= '0' && c <= '9') {
            part += c;
        } else if (!part.isEmpty()) {
            // A separator closes the part before it. One with no digits before it, as in "3//2024"
            // or at the start, makes the whole text unreadable.
            parts << part;
            part.clear();
        } else {
            return QDate();
        }
    }
    if (!part.isEmpty())
        parts << part;
    // Two-digit years are refused, not placed in a century.
    if (parts.size() != 3 || parts[2].size() != 4 || parts[0].size() > 2 || parts[1].size() > 2)
        return QDate();
    const int first = parts[0].toInt(), second = parts[1].toInt(), year = parts[2].toInt();
    // "03/04/2024" is 3 April with DayFirstDates on and 4 March with it off. QDate rejects a month
    // 13 or a 30 February, which then becomes the empty date.
    const QDate d = DayFirstDates ? QDate(year, second, first) : QDate(year, first, second);
    return d.isValid() ? d : QDate();
}

QString dateText(const QDate &d)
{
    // The blank form has the same ten characters as a written date, so columns stay aligned.
    if (!d.isValid())
        return QStringLiteral("  /  /    ");
    return d.toString(DayFirstDates ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy"));
}

} // namespace

// One row of the server seen as a record, for the xBase expressions of text
// filters and of SORTONEXPRESSION. Field values are laid out as a table
// stores them.
class ArrayRowSource : public xbase::RecordSource
{
  public:
    // Copies the field layout once; setRow only refills the values. The server is held by
    // reference and must outlive this object.
    explicit ArrayRowSource(const ARRAYSERVER &server) : server_(server)
    {
        for (const ArrayField &f : server.struct_) {
            xbase::FieldInfo info;
            // Names are stored in upper case and in code page 1252, the same encoding the
            // expressions are converted to before they are compiled.
            info.name = toCp1252(f.name.toUpper());
            info.type = char(std::toupper(static_cast<unsigned char>(f.type)));
            info.decimals = uint8_t(std::clamp(f.decimals, 0, 255));
            switch (info.type) {
            case 'D':
                info.width = 8;
                break;
            case 'L':
                info.width = 1;
                break;
            case 'M':
                info.width = 10;
                break;
            case 'N':
                info.width = uint32_t(std::max(f.length, 1));
                break;
            default:
                // A type letter not handled above is treated as text of the field's length.
                info.type = 'C';
                info.width = uint32_t(std::max(f.length, 0));
                break;
            }
            fields_.push_back(info);
        }
        raw_.resize(fields_.size());
    }

    // Takes an index counted from 0, while the record number seen by expressions is counted from
    // 1. An index outside the list gives an empty row, whose fields come out as blank values.
    void setRow(qsizetype index)
    {
        const QVariantList row = server_.data_.value(index);
        recno_ = uint32_t(index + 1);
        deleted_ = server_.deleted_.value(index);
        for (size_t i = 0; i < fields_.size(); ++i) {
            const QVariant v = row.value(qsizetype(i));
            const int number = int(i) + 1;
            if (fields_[i].type == 'M') {
                // A memo's fixed-width field holds only blanks; its text is kept apart in memo_
                // and fetched through memoText.
                raw_[i] = std::string(fields_[i].width, ' ');
                memo_.resize(fields_.size());
                memo_[i] = toCp1252(v.toString());
                continue;
            }
            QString text;
            // A number that cannot be written in its field is handed over as blanks, not as the
            // asterisks that numberText leaves.
            if (!server_.exportText(v, number, text) && fields_[i].type == 'N')
                text.fill(' ', int(fields_[i].width));
            raw_[i] = toCp1252(fitText(text, int(fields_[i].width)));
        }
    }

    // Finds a field without regard to case and returns its index counted from 0, or -1 when there
    // is none.
    int fieldIndex(std::string_view name) const override
    {
        for (size_t i = 0; i < fields_.size(); ++i) {
            const std::string &f = fields_[i].name;
            if (f.size() == name.size() &&
                std::equal(f.begin(), f.end(), name.begin(), [](char a, char b) {
                    return std::toupper(static_cast<unsigned char>(a)) ==
                           std::toupper(static_cast<unsigned char>(b));
                }))
                return int(i);
        }
        return -1;
    }
    const xbase::FieldInfo &fieldInfo(int index) const override { return fields_[size_t(index)]; }
    std::string_view rawField(int index) const override { return raw_[size_t(index)]; }
    std::string memoText(int index) const override
    {
        // memo_ gets its size when setRow first meets a memo field, so before that the answer is
        // an empty text.
        return size_t(index) < memo_.size() ? memo_[size_t(index)] : std::string();
    }
    uint32_t recordNumber() const override { return recno_; }
    bool isDeleted() const override { return deleted_; }

  private:
    const ARRAYSERVER &server_;
    std::vector<xbase::FieldInfo> fields_;
    std::vector<std::string> raw_;
    std::vector<std::string> memo_;
    uint32_t recno_ = 0;
    bool deleted_ = false;
};

// The server holds the rows it is given, the one list of rows it shares with
// its creator: the creator reads and edits them in place through DATA().
ARRAYSERVER::ARRAYSERVER(const QList<ArrayField> &structure, const QList<QVariantList> &rows)
    : struct_(structure), data_(rows)
{
    // Works out the row that APPEND adds. Its text fields are empty, not filled with blanks as in
    // EMPTYROW.
    for (int i = 1; i <= FCOUNT(); ++i)
        newRecord_ << DEFAULTVALUE(i);
    lastRec_ = uint32_t(data_.size());
    deleted_ = QList<bool>(data_.size(), false);
    recno_ = 1;
    // Without rows there is nothing to load, and the end flags keep their initial values.
    if (lastRec_ > 0) {
        eof_ = bof_ = false;
        loadBuffer();
    }
    setDeleted_ = DeletedRecordsHidden;
}

void ARRAYSERVER::registerClient(ArrayServerClient *client)
{
    // Null and repeated registrations are ignored, so a client is told once per notice. The list
    // holds plain pointers: a client has to unregister before it is destroyed.
    if (client && !clients_.contains(client))
        clients_.append(client);
}

void ARRAYSERVER::unregisterClient(ArrayServerClient *client)
{
    clients_.removeAll(client);
}

// The values of the current row: the stored row when aliasRow_ names one, as after APPEND,
// otherwise the copy in buffer_, whose edits reach data_ only through writeBack.
const QVariantList &ARRAYSERVER::buffer() const
{
    if (aliasRow_ >= 0 && aliasRow_ < data_.size())
        return data_[aliasRow_];
    return buffer_;
}

QVariantList &ARRAYSERVER::buffer()
{
    if (aliasRow_ >= 0 && aliasRow_ < data_.size())
        return data_[aliasRow_];
    return buffer_;
}

void ARRAYSERVER::loadBuffer()
{
    // Off a row the old buffer stays; FIELDGET and FIELDPUT test onRow() themselves and do not use
    // it there.
    if (!onRow())
        return;
    aliasRow_ = -1;
    buffer_ = data_.value(qsizetype(recno_) - 1);
    // A row given with fewer values than fields is filled up with invalid values, so that each
    // field has its place.
    if (buffer_.size() < FCOUNT())
        buffer_.resize(FCOUNT());
}

void ARRAYSERVER::writeBack()
{
    // A buffer that is the stored row itself needs no writing.
    if (onRow() && aliasRow_ < 0 && qsizetype(recno_) <= data_.size())
        data_[qsizetype(recno_) - 1] = buffer_;
}

bool ARRAYSERVER::intentToMove()
{
    return NOTIFY(NoticeIntentToMove).toBool();
}

bool ARRAYSERVER::beginMove()
{
    // The common start of the moves. False means an empty server or a client's refusal, and the
    // caller then leaves the position as it is. The write-back must happen while recno_ still
    // names the row the buffer belongs to.
    if (lastRec_ == 0 || !intentToMove())
        return false;
    writeBack();
    return true;
}

// Whether `row` is passed over by moves. The position is set to the row
// first, so that a filter sees the row it is asked about in RECNO.
bool ARRAYSERVER::hidden(uint32_t row)
{
    recno_ = row;
    if (setDeleted_ && deleted_.value(qsizetype(row) - 1))
        return true;
    return filterSet_ && filter_ && !filter_(*this, data_);
}

void ARRAYSERVER::forward(int64_t n)
{
    // With nothing hidden the target is plain arithmetic in 64 bits. From row 8 of 10, five
    // forward gives 13, which becomes row 11 with eof_ set. The end flags are only ever set here;
    // callers clear them first.
    if (!hidingRows()) {
        const int64_t p = int64_t(recno_) + n;
        if (p > int64_t(lastRec_)) {
            recno_ = lastRec_ + 1;
            eof_ = true;
        } else {
            recno_ = uint32_t(p);
        }
        return;
    }
    // Each step counts one visible row. With rows 2 and 3 hidden, one step from row 1 lands on row
    // 4. Running out of rows ends at lastRec_ + 1.
    for (int64_t k = 0; k < n; ++k) {
        ++recno_;
        while (recno_ <= lastRec_ && hidden(recno_))
            ++recno_;
        if (recno_ > lastRec_) {
            recno_ = lastRec_ + 1;
            eof_ = true;
            return;
        }
    }
}

// Takes a negative count: -1 is one row back. Going before the first row stays on row 1 with bof_
// set, unlike forward, which leaves the rows altogether.
void ARRAYSERVER::backward(int64_t n)
{
    if (!hidingRows()) {
        const int64_t p = int64_t(recno_) + n;
        if (p < 1) {
            recno_ = 1;
            bof_ = true;
        } else {
            recno_ = uint32_t(p);
        }
        return;
    }
    // Kept for the case in which no visible row lies before the starting point.
    const uint32_t start = recno_;
    for (int64_t k = 0; k < -n; ++k) {
        if (recno_ > 0)
            --recno_;
        while (recno_ > 0 && hidden(recno_))
            --recno_;
        if (recno_ == 0) {
            // No visible row before: back to where the skip began.
            recno_ = start;
            // The skip began at end of file, so it ends there again.
            if (start > lastRec_) {
                eof_ = true;
            } else if (hidden(start)) {
                // The starting row may be hidden itself, for example when GOBOTTOM begins on a
                // deleted last row. The next visible row after it is taken if there is one.
                if (start < lastRec_) {
                    eof_ = bof_ = false;
                    forward(1);
                } else {
                    // The start was the last row and hidden, so no row can be shown: GOBOTTOM on a
                    // server with every row hidden ends here, with both eof_ and bof_ set.
                    recno_ = lastRec_ + 1;
                    eof_ = true;
                }
            }
            bof_ = true;
            return;
        }
    }
}

bool ARRAYSERVER::DELETED() const
{
    return onRow() && deleted_.value(qsizetype(recno_) - 1);
}

void ARRAYSERVER::SETDELETED(const QVariant &value)
{
    // A value that is not logical is ignored. After a change the pointer goes to the top, because
    // the row it stood on may now be hidden.
    if (!isLogical(value))
        return;
    setDeleted_ = value.toBool();
    GOTOP();
    NOTIFY(NoticeFileChange);
}

void ARRAYSERVER::FILTER(const QString &expression)
{
    // The filter function outlives this call, so it shares ownership of the row source and the
    // compiled expression. The expression is compiled once and evaluated for each row tested.
    auto source = std::make_shared<ArrayRowSource>(*this);
    auto compiled = std::make_shared<xbase::Expression>();
    // An expression that does not compile or does not yield a logical value changes nothing: a
    // filter set earlier stays in force.
    if (!xbase::Expression::compile(toCp1252(expression), *source, *compiled) ||
        compiled->resultType() != xbase::ValueType::Logical)
        return;
    SETFILTER(
        [source, compiled](ARRAYSERVER &server, const QList<QVariantList> &) {
            // Takes the row from RECNO, which is why hidden() moves the pointer before it asks the
            // filter.
            source->setRow(qsizetype(server.RECNO()) - 1);
            bool pass = false;
            // A row for which the evaluation fails is hidden.
            return compiled->evaluateLogical(*source, pass) && pass;
        },
        expression);
}

void ARRAYSERVER::FILTER(const Filter &predicate)
{
    // An empty predicate does not remove the filter; CLEARFILTER does that.
    if (predicate)
        SETFILTER(predicate, QString());
}

// Turns a number, symbol or name into a field number counted from 1, with 0 for an unknown field.
// Symbols match in any case, plain names only exactly; of two fields with the same name the first
// is found.
int ARRAYSERVER::FIELDPOS(const FieldRef &field) const
{
    if (!field.isText_)
        return field.number_ >= 1 && field.number_ <= FCOUNT() ? field.number_ : 0;
    for (int i = 0; i < FCOUNT(); ++i) {
        const QString &name = struct_[i].name;
        if (field.symbol_ ? name.compare(field.text_, Qt::CaseInsensitive) == 0
                          : name == field.text_)
            return i + 1;
    }
    return 0;
}

QString ARRAYSERVER::FIELDNAME(const FieldRef &field) const
{
    const int n = FIELDPOS(field);
    return n > 0 ? struct_[n - 1].name : QString();
}

int ARRAYSERVER::FIELDLEN(const FieldRef &field) const
{
    const int n = FIELDPOS(field);
    return n > 0 ? struct_[n - 1].length : 0;
}

char ARRAYSERVER::typeOf(int number) const
{
    // Zero matches no case label, so an unknown field takes the default branch of the switches on
    // the type.
    if (number < 1 || number > FCOUNT())
        return 0;
    return char(std::toupper(static_cast<unsigned char>(struct_[number - 1].type)));
}

QVariant ARRAYSERVER::FIELDGET(const FieldRef &field) const
{
    const int n = FIELDPOS(field);
    // At end of file a known field reads as its type's blank value; an unknown field gives an
    // invalid variant.
    if (n > 0 && onRow())
        return buffer().value(n - 1);
    return DEFAULTVALUE(n);
}

// Gives the field as display text. A value of another kind than its number, date or logical field
// is returned unchanged.
QVariant ARRAYSERVER::FIELDGETFORMATTED(const FieldRef &field) const
{
    const int n = FIELDPOS(field);
    if (n == 0 || !onRow())
        return FIELDGET(n);
    const QVariant v = buffer().value(n - 1);
    QString text;
    switch (typeOf(n)) {
    case 'C':
    case 'M':
        return isText(v) ? v : QVariant(v.toString());
    case 'N':
        if (!isNumberVariant(v))
            return v;
        // The result is not needed: for a number too wide for the field the text is already the
        // row of asterisks to be shown.
        numberText(v, n, text);
        return text;
    case 'D':
        return isDate(v) ? QVariant(dateText(v.toDate())) : v;
    case 'L':
        return isLogical(v) ? QVariant(v.toBool() ? QStringLiteral("T") : QStringLiteral("F")) : v;
    default:
        return v;
    }
}

// Returns the value when it was stored and the field's default when it was refused, off a row or
// for an unknown field. The edit goes into the current buffer, so data_ may not have it until the
// next write-back.
QVariant ARRAYSERVER::FIELDPUT(const FieldRef &field, const QVariant &value)
{
    const int n = FIELDPOS(field);
    if (n > 0 && onRow() && FIELDVALIDATE(n, value)) {
        QVariantList &row = buffer();
        if (row.size() < FCOUNT())
            row.resize(FCOUNT());
        row[n - 1] = value;
        NOTIFY(NoticeFieldChange, struct_[n - 1].name.toUpper());
        return value;
    }
    return DEFAULTVALUE(n);
}

bool ARRAYSERVER::FIELDVALIDATE(int number, const QVariant &value) const
{
    if (number < 1 || number > FCOUNT())
        return false;
    // No value fits a field of any type, so a field can be cleared.
    if (!value.isValid())
        return true;
    QString text;
    switch (typeOf(number)) {
    case 'C':
        return isText(value) && value.toString().size() <= struct_[number - 1].length;
    case 'M':
        return isText(value);
    case 'N':
        // A number is valid when its written form fits. In a field of length 5 with 2 decimals
        // 12.34 passes, while 123.45 needs six characters and is refused.
        return isNumberVariant(value) && numberText(value, number, text);
    case 'D':
        return isDate(value);
    case 'L':
        return isLogical(value);
    default:
        return true;
    }
}

QVariant ARRAYSERVER::DEFAULTVALUE(const FieldRef &field) const
{
    switch (typeOf(FIELDPOS(field))) {
    case 'C':
    case 'M':
        return QString();
    case 'N':
        return 0.0;
    case 'D':
        return QDate();
    case 'L':
        return false;
    default:
        return QVariant();
    }
}

// A row as a table would hold it blank: text fields are filled with blanks to their full length,
// the others have their default value.
QVariantList ARRAYSERVER::EMPTYROW() const
{
    QVariantList row;
    for (int i = 1; i <= FCOUNT(); ++i)
        row << (typeOf(i) == 'C' ? QVariant(QString(std::max(struct_[i - 1].length, 0), ' '))
                                 : DEFAULTVALUE(i));
    return row;
}

bool ARRAYSERVER::GOTOP()
{
    // The result is true even when the server is empty or a client refused the move, so callers
    // have to look at the position itself.
    if (beginMove()) {
        recno_ = 1;
        eof_ = bof_ = false;
        // Row 1 may be hidden, and the first visible one is then taken. If there is none, forward
        // sets end of file.
        if (hidden(1))
            forward(1);
        loadBuffer();
        NOTIFY(NoticeGoTop);
    }
    return true;
}

bool ARRAYSERVER::GOBOTTOM()
{
    if (beginMove()) {
        recno_ = lastRec_;
        eof_ = bof_ = false;
        // The search for a visible row runs upwards from the last one.
        if (hidden(lastRec_))
            backward(-1);
        loadBuffer();
        NOTIFY(NoticeGoBottom);
    }
    return true;
}

bool ARRAYSERVER::GOTO(uint32_t row)
{
    if (beginMove()) {
        if (row == 0) {
            // Row 1 is loaded, so the pointer is on it: EOF is cleared too.
            recno_ = 1;
            eof_ = false;
            bof_ = true;
            loadBuffer();
        } else if (row > lastRec_) {
            recno_ = lastRec_ + 1;
            eof_ = true;
        } else {
            // A row asked for by number is reached even when it is deleted or filtered out; only
            // relative moves pass over hidden rows.
            recno_ = row;
            eof_ = bof_ = false;
            loadBuffer();
        }
        NOTIFY(NoticeRecordChange);
    }
    return true;
}

bool ARRAYSERVER::SKIP(int64_t count)
{
    if (lastRec_ > 0 && intentToMove()) {
        writeBack();
        // Cleared before the step, so that afterwards the flags tell only what this move ran into.
        // SKIP(0) stays in place and reads the row again.
        eof_ = bof_ = false;
        if (count == 0)
            REFRESH();
        else if (count > 0)
            forward(count);
        else
            backward(count);
        // Past the last row is end of file, also after SKIP(0) there.
        if (recno_ > lastRec_) {
            recno_ = lastRec_ + 1;
            eof_ = true;
        }
    }
    loadBuffer();
    NOTIFY(NoticeRecordChange);
    return true;
}

bool ARRAYSERVER::SEEK(const QVariant &value)
{
    // Only the first field of each row is compared.
    return SEEK([value](const QVariantList &row) { return seekMatches(row.value(0), value); });
}

bool ARRAYSERVER::SEEK(const RowTest &test)
{
    if (beginMove()) {
        uint32_t found = 0;
        // Reads the rows in stored order and stops at the first that passes. An empty test finds
        // nothing.
        for (uint32_t i = 1; i <= lastRec_ && found == 0; ++i)
            if (test && test(data_.value(qsizetype(i) - 1)))
                found = i;
        if (found == 0) {
            // Not found leaves the pointer past the last row, which makes the result false.
            recno_ = lastRec_ + 1;
            eof_ = true;
        } else {
            recno_ = found;
            while (recno_ <= lastRec_ && (deleted_.value(qsizetype(recno_) - 1) ||
                                          (filterSet_ && filter_ && !filter_(*this, data_))))
                ++recno_;
            if (recno_ > lastRec_) {
                recno_ = lastRec_ + 1;
                eof_ = true;
            } else {
                eof_ = bof_ = false;
                loadBuffer();
            }
        }
        NOTIFY(NoticeRecordChange);
    }
    return onRow();
}

// Sorts row indexes, not the rows, so that deletion marks can follow their rows. The values 30,
// 10, 20 give the order 1, 2, 0. The caller writes the buffer back before and loads it again
// after, as the row under recno_ has changed.
void ARRAYSERVER::sortRows(const std::function<bool(int, int)> &lessOrEqual)
{
    const qsizetype count = std::min(data_.size(), deleted_.size());
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // The sort needs a strict "less", which is made from "less or equal" with the arguments
    // swapped. Equal rows count as neither less nor greater and keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return !lessOrEqual(b, a); });
    QList<QVariantList> rows;
    QList<bool> flags;
    rows.reserve(data_.size());
    flags.reserve(deleted_.size());
    for (int i : order) {
        rows << data_[i];
        flags << deleted_[i];
    }
    // If the two lists differ in length, the surplus entries stay unsorted at the end and none is
    // lost.
    for (qsizetype i = count; i < data_.size(); ++i)
        rows << data_[i];
    for (qsizetype i = count; i < deleted_.size(); ++i)
        flags << deleted_[i];
    data_ = rows;
    deleted_ = flags;
    // The index now names another row, so the alias must not be used any more.
    aliasRow_ = -1;
}

bool ARRAYSERVER::SORT(const FieldRef &field)
{
    if (!beginMove())
        return true;
    const int n = FIELDPOS(field);
    // An unknown field leaves the order as it is and still returns true.
    if (n == 0)
        return true;
    // Filters and clients must not answer for half-sorted rows, so notices are held back and one
    // NoticeGoTop follows when the top row is loaded.
    SUSPENDNOTIFICATION();
    writeBack();
    sortRows([this, n](int a, int b) {
        return compareValues(data_[a].value(n - 1), data_[b].value(n - 1)) <= 0;
    });
    recno_ = 1;
    eof_ = bof_ = false;
    if (hidden(1))
        forward(1);
    loadBuffer();
    RESETNOTIFICATION();
    NOTIFY(NoticeGoTop);
    return true;
}

bool ARRAYSERVER::SORTONEXPRESSION(const QString &expression)
{
    if (!beginMove())
        return true;
    ArrayRowSource source(*this);
    xbase::Expression compiled;
    // The only case that returns false. The rows are still in their old order.
    if (!xbase::Expression::compile(toCp1252(expression), source, compiled))
        return false;
    SUSPENDNOTIFICATION();
    writeBack();
    // The keys are worked out once per row before sorting and are indexed by the old row position,
    // which stays right because sortRows replaces data_ only at its end. A key that fails to
    // evaluate becomes a default value.
    std::vector<xbase::Value> keys(static_cast<size_t>(data_.size()));
    for (qsizetype i = 0; i < data_.size(); ++i) {
        source.setRow(i);
        if (!compiled.evaluate(source, keys[size_t(i)]))
            keys[size_t(i)] = xbase::Value();
    }
    sortRows([&keys](int a, int b) { return compareKeys(keys[size_t(a)], keys[size_t(b)]) <= 0; });
    recno_ = 1;
    eof_ = bof_ = false;
    if (hidden(1))
        forward(1);
    loadBuffer();
    RESETNOTIFICATION();
    NOTIFY(NoticeGoTop);
    return true;
}

bool ARRAYSERVER::SETFILTER(const Filter &predicate, const QString &text)
{
    // When the move is refused the former filter stays, and the result tells whether there is one.
    if (!beginMove())
        return filterSet_;
    SUSPENDNOTIFICATION();
    writeBack();
    // The new filter has to be in place before hidden(1) tests the first row with it.
    filter_ = predicate;
    filterText_ = text;
    filterSet_ = true;
    recno_ = 1;
    eof_ = bof_ = false;
    // The first row is tested against the new filter as well, as GOTOP does.
    if (hidden(1))
        forward(1);
    loadBuffer();
    RESETNOTIFICATION();
    NOTIFY(NoticeGoTop);
    return filterSet_;
}

bool ARRAYSERVER::CLEARFILTER()
{
    // After a refusal the result is true only if no filter was set anyway.
    if (!beginMove())
        return !filterSet_;
    SUSPENDNOTIFICATION();
    writeBack();
    filter_ = nullptr;
    filterText_.clear();
    filterSet_ = false;
    recno_ = 1;
    eof_ = bof_ = false;
    // Deleted rows can still be hidden without a filter, so row 1 is tested here too.
    if (hidden(1))
        forward(1);
    loadBuffer();
    RESETNOTIFICATION();
    NOTIFY(NoticeGoTop);
    return true;
}

bool ARRAYSERVER::DELETE()
{
    // Only marks the row. It stays in data_, and the pointer stays on it until the next move, even
    // when deleted rows are hidden.
    if (onRow() && qsizetype(recno_) <= deleted_.size()) {
        deleted_[qsizetype(recno_) - 1] = true;
        NOTIFY(NoticeDelete);
    }
    return true;
}

bool ARRAYSERVER::RECALL()
{
    // Takes back the mark of the current row. Unlike DELETE it sends no notice.
    if (onRow() && qsizetype(recno_) <= deleted_.size())
        deleted_[qsizetype(recno_) - 1] = false;
    return true;
}

bool ARRAYSERVER::RECALLALL()
{
    deleted_.fill(false);
    return true;
}

bool ARRAYSERVER::APPEND()
{
    // Asks directly and not through beginMove, which refuses an empty server and would prevent the
    // first row from being added.
    if (!intentToMove())
        return false;
    if (lastRec_ >= MaxRows)
        return false;
    // Must run before recno_ changes, or the old row's edits would be written into the new one.
    writeBack();
    // The new row is the buffer itself: edits reach the stored row at once.
    data_.append(newRecord_);
    deleted_.append(false);
    ++lastRec_;
    recno_ = lastRec_;
    eof_ = bof_ = false;
    aliasRow_ = int(data_.size() - 1);
    NOTIFY(NoticeAppend);
    return true;
}

bool ARRAYSERVER::COMMIT()
{
    writeBack();
    return true;
}

bool ARRAYSERVER::CLOSE()
{
    // Written back first, so that clients told of the close find the last edits in the rows.
    COMMIT();
    NOTIFY(NoticeClose);
    return true;
}

bool ARRAYSERVER::REFRESH()
{
    if (onRow()) {
        // Makes the stored row the buffer. Edits still in buffer_ are dropped by this, so SKIP
        // writes them back before it calls here.
        aliasRow_ = int(recno_) - 1;
        NOTIFY(NoticeRecordChange);
    }
    return true;
}

QVariant ARRAYSERVER::NOTIFY(int code, const QVariant &description)
{
    // While suspended, moves are allowed without asking anyone and other notices are dropped; they
    // are not sent later.
    if (suspended_ != 0)
        return code == NoticeIntentToMove ? QVariant(true) : QVariant();
    QVariant answer;
    // A client may unregister itself while it is told.
    const QList<ArrayServerClient *> clients = clients_;
    for (ArrayServerClient *client : clients) {
        // The loop runs over a copy of the list, so a client that has unregistered meanwhile must
        // be passed over.
        if (!clients_.contains(client))
            continue;
        const QVariant reply = client->notify(*this, code, description);
        if (code == NoticeIntentToMove) {
            // The first client to answer a logical false stops the move, and the rest are not
            // asked. Any other reply counts as consent.
            if (isLogical(reply) && !reply.toBool())
                return false;
        } else {
            // For other notices the reply of the last client told is the result.
            answer = reply;
        }
    }
    return code == NoticeIntentToMove ? QVariant(true) : answer;
}

ARRAYSERVER &ARRAYSERVER::SUSPENDNOTIFICATION()
{
    // A count, not a flag, so suspensions can be nested: SORT may run inside a caller's own
    // suspension. Each call needs its RESETNOTIFICATION.
    ++suspended_;
    return *this;
}

ARRAYSERVER &ARRAYSERVER::RESETNOTIFICATION()
{
    --suspended_;
    return *this;
}

// Reads a text into the field's kind of value. Texts are cut or filled to the field's length, and
// an unreadable date becomes the empty date.
QVariant ARRAYSERVER::STRING2USUAL(const QString &text, int number) const
{
    switch (typeOf(number)) {
    case 'C':
        return fitText(text, struct_[number - 1].length);
    case 'N':
        return VAL(text);
    case 'D':
        return readDate(text);
    case 'L':
        // Y, y, T or t alone: a colon or a longer text is no yes.
        return text.size() == 1 && QStringLiteral("YyTt").contains(text[0]);
    case 'M':
        return text;
    default:
        return QVariant();
    }
}

// The number in its field's width with the field's decimals, right-aligned;
// false (and the field filled with "*") when it does not fit.
bool ARRAYSERVER::numberText(const QVariant &value, int number, QString &out) const
{
    // The field number must be valid here; callers check it first.
    const ArrayField &f = struct_[number - 1];
    const int decimals = std::max(f.decimals, 0);
    const double v = value.toDouble();
    // Infinity and not-a-number have no written form and count as not fitting.
    bool fits = std::isfinite(v);
    QString text;
    if (fits) {
        const double rounded = ROUND(v, decimals);
        // A value that rounds to zero is written without a minus sign: -0.001 with 2 decimals
        // gives "0.00".
        text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
        fits = text.size() <= f.length;
    }
    // With length 6 and 2 decimals, 3.14159 becomes "  3.14", while 1234.5 would need seven
    // characters and gives six asterisks.
    out = fits ? QString(f.length - text.size(), ' ') + text : QString(std::max(f.length, 0), '*');
    return fits;
}

// The text of a value as the text exports write it. False when the value
// cannot be written in its field (a number too wide, or a value of another
// kind than the field's); no value is written as the field's blank value.
bool ARRAYSERVER::exportText(const QVariant &value, int number, QString &out) const
{
    const ArrayField &f = struct_[number - 1];
    switch (typeOf(number)) {
    case 'C':
        out = fitText(value.isValid() ? value.toString() : QString(), f.length);
        return true;
    case 'N':
        // A missing number is written as zero, not as blanks.
        if (!value.isValid())
            return numberText(0.0, number, out);
        if (!isNumberVariant(value)) {
            out = QString(std::max(f.length, 0), ' ');
            return false;
        }
        return numberText(value, number, out);
    case 'D':
        if (value.isValid() && !isDate(value)) {
            out = QString(8, ' ');
            return false;
        }
        // Year, month, day without separators is a form that readDate reads back. An empty date is
        // eight blanks.
        out = value.toDate().isValid() ? value.toDate().toString(QStringLiteral("yyyyMMdd"))
                                       : QString(8, ' ');
        return true;
    case 'L':
        if (value.isValid() && !isLogical(value)) {
            out = QStringLiteral("F");
            return false;
        }
        out = value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        return true;
    default:
        out = value.toString();
        return true;
    }
}

QString ARRAYSERVER::USUAL2STRING(const QVariant &value, int number) const
{
    // Without a valid field there is no width to keep to, so the plain text is returned. Otherwise
    // the text is used even when exportText reports that the value did not fit.
    if (number < 1 || number > FCOUNT())
        return value.toString();
    QString text;
    exportText(value, number, text);
    return text;
}
