#pragma once
// ARRAYSERVER: a record server over an array of rows held in memory. It moves,
// reads, edits, deletes and appends rows the way a table server does, and
// tells the windows and grids bound to it what happened through the same
// notice codes, so a grid shows a short list kept as text exactly as it shows
// a table. Deleted rows are never removed: they keep a flag and moves pass
// over them while deleted records are hidden.
//
// Values are QVariants: C and M fields hold QString, N fields a number
// (double, or the integer a caller stored), D fields QDate (a null QDate is
// the empty date), L fields bool. An invalid QVariant is "no value".
#include "common/servernotices.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

namespace xbase
{
class Table;
class Workarea;
} // namespace xbase

// One entry of the server's structure.
struct ArrayField {
    QString name;
    char type = 'C'; // C, N, D, L, M; any other letter is kept and has no blank value
    int length = 0;
    int decimals = 0;
};

// A field argument: a field number (1-based), a text that must equal the
// field's name exactly, or an identifier, matched as the windows name their
// fields (without regard to case).
class FieldRef
{
  public:
    FieldRef(int number) : number_(number) {}
    FieldRef(const QString &text) : text_(text), isText_(true) {}
    FieldRef(const char *text) : text_(QString::fromUtf8(text)), isText_(true) {}
    static FieldRef symbol(const QString &identifier)
    {
        FieldRef f(identifier);
        f.symbol_ = true;
        return f;
    }

  private:
    friend class ARRAYSERVER;
    int number_ = 0;
    QString text_;
    bool isText_ = false;
    bool symbol_ = false;
};

class ARRAYSERVER;

// A window or grid bound to a server. It hears every notice the server sends
// while notices are not suspended; to the intent-to-move notice it answers
// false to refuse the move (any other answer allows it).
class ArrayServerClient
{
  public:
    virtual ~ArrayServerClient() = default;
    virtual QVariant notify(ARRAYSERVER &server, int code, const QVariant &description) = 0;
};

class ARRAYSERVER : public ServerNotices
{
  public:
    // Called with the server and its rows; the server's RECNO is already the
    // row being tested. Answers true for a row that stays visible.
    using Filter = std::function<bool(ARRAYSERVER &, const QList<QVariantList> &)>;
    // A SEEK test over one row.
    using RowTest = std::function<bool(const QVariantList &)>;

    // The most rows APPEND adds to.
    static constexpr uint32_t MaxRows = 65535;

    ARRAYSERVER(const QList<ArrayField> &structure, const QList<QVariantList> &rows);
    ARRAYSERVER(const ARRAYSERVER &) = delete;
    ARRAYSERVER &operator=(const ARRAYSERVER &) = delete;

    // Binding of windows and grids (the client is not owned).
    void registerClient(ArrayServerClient *client);
    void unregisterClient(ArrayServerClient *client);

    // The label of the server.
    QString labelName() const { return QStringLiteral("ARRAYSERVER"); }
    QString labelCaption() const { return QStringLiteral("ArrayServer"); }

    // The rows: the server's own array, which its creator reads back (and may
    // edit in place) through this reference.
    QList<QVariantList> &DATA() { return data_; }
    const QList<ArrayField> &DBSTRUCT() const { return struct_; }
    int FCOUNT() const { return int(struct_.size()); }

    uint32_t LASTREC() const { return lastRec_; }
    uint32_t RECCOUNT() const { return lastRec_; }
    uint32_t RECNO() const { return recno_; }
    void RECNO(uint32_t row) { GOTO(row); }
    bool BOF() const { return bof_; }
    // EOF is a macro of the C library, hence the underscore.
    bool EOF_() const { return eof_; }
    bool DELETED() const;

    // Whether deleted rows are hidden from moves. Assigning a logical value
    // stores it, goes to the first visible row and sends the file-change
    // notice; any other value changes nothing.
    bool SETDELETED() const { return setDeleted_; }
    void SETDELETED(const QVariant &value);

    // The filter as text (empty for a predicate filter). Assigning a text
    // installs the xBase expression it holds (over the field names, evaluated
    // on the row being tested); a text that does not compile to a logical
    // expression changes nothing.
    QString FILTER() const { return filterText_; }
    void FILTER(const QString &expression);
    void FILTER(const Filter &predicate);

    int FIELDPOS(const FieldRef &field) const;
    QString FIELDNAME(const FieldRef &field) const;
    int FIELDLEN(const FieldRef &field) const;
    QVariant FIELDGET(const FieldRef &field) const;
    QVariant FIELDGETFORMATTED(const FieldRef &field) const;
    QVariant FIELDPUT(const FieldRef &field, const QVariant &value);
    // Whether `value` suits field `number` (type, and length for C fields and
    // numbers). No value suits every field.
    bool FIELDVALIDATE(int number, const QVariant &value) const;
    QVariant DEFAULTVALUE(const FieldRef &field) const;
    QVariantList EMPTYROW() const;

    bool GOTOP();
    bool GOBOTTOM();
    bool GOTO(uint32_t row);
    bool SKIP(int64_t count = 1);
    bool SEEK(const QVariant &value);
    bool SEEK(const RowTest &test);
    bool SORT(const FieldRef &field);
    // Sorts on an xBase expression over the field names; false (and nothing
    // sorted) when the expression does not compile.
    bool SORTONEXPRESSION(const QString &expression);
    bool SETFILTER(const Filter &predicate, const QString &text = QString());
    bool CLEARFILTER();

    bool DELETE();
    bool RECALL();
    bool RECALLALL();
    bool APPEND();
    bool COMMIT();
    bool CLOSE();
    bool REFRESH();

    // Passes a notice to the clients; at a suspended server nothing reaches
    // them. For the intent to move the answer is a bool, true unless a client
    // refused.
    QVariant NOTIFY(int code, const QVariant &description = QVariant());
    ARRAYSERVER &SUSPENDNOTIFICATION();
    ARRAYSERVER &RESETNOTIFICATION();

    // Text to value and value to text for field `number`, as the text files
    // hold them.
    QVariant STRING2USUAL(const QString &text, int number) const;
    QString USUAL2STRING(const QVariant &value, int number) const;

    // Import and export. Each returns false when it could not be done or an
    // error stopped it part way (what was read or written by then stays).
    // A table server is passed as its table or work area: the record
    // classes lie above this layer.
    bool APPENDDB(xbase::Table &table);
    bool APPENDDB(xbase::Workarea &table);
    bool APPENDDB(const QString &fileName);
    bool APPENDDELIMITED(const QString &fileName, const QString &delimiter = QStringLiteral(","));
    bool APPENDSDF(const QString &fileName);
    bool COPYDB(xbase::Table &table);
    bool COPYDB(xbase::Workarea &table);
    bool COPYDB(const QString &fileName);
    bool COPYDELIMITED(const QString &fileName, const QString &delimiter = QStringLiteral(","));
    bool COPYSDF(const QString &fileName);

  private:
    friend class ArrayRowSource;
    bool onRow() const { return !eof_ && recno_ >= 1 && recno_ <= lastRec_; }
    const QVariantList &buffer() const;
    QVariantList &buffer();
    void loadBuffer();
    void writeBack();
    bool intentToMove();
    bool beginMove();
    bool hidden(uint32_t row);
    bool hidingRows() const { return setDeleted_ || filterSet_; }
    void forward(int64_t n);
    void backward(int64_t n);
    void sortRows(const std::function<bool(int, int)> &lessOrEqual);
    char typeOf(int number) const;
    bool numberText(const QVariant &value, int number, QString &out) const;
    bool exportText(const QVariant &value, int number, QString &out) const;

    void beginTransfer();
    void endImport();
    void endTransfer();
    template <typename Source> bool appendFromTable(Source &source);
    template <typename Target> bool copyToTable(Target &target);
    bool appendText(const QString &fileName, const std::function<bool(const QString &)> &readLine);
    bool writeText(const QString &fileName,
                   const std::function<bool(const QVariantList &, QString &)> &makeLine);

    QList<ArrayField> struct_;
    QList<QVariantList> data_;
    QList<bool> deleted_;
    QVariantList newRecord_;
    QVariantList buffer_;
    int aliasRow_ = -1; // >= 0: the buffer is this stored row itself, not a copy
    uint32_t recno_ = 1;
    uint32_t lastRec_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    bool setDeleted_ = true;
    int suspended_ = 0;
    Filter filter_;
    QString filterText_;
    bool filterSet_ = false;
    QList<ArrayServerClient *> clients_;
};
