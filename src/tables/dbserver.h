#pragma once
// The server class every table of the store is read and written through: an
// open table (with its index files and current order) of the engine, seen
// with QString and QVariant values. Text is converted between the tables'
// Windows-1252 and QString here and nowhere else.
//
// Record classes derive from it: they set their defaults (CDBFPATH, CNAME,
// LSHAREDMODE, NORDER), describe their fields (FIELDDESC) and index files
// (INDEXLIST), and call init() at the end of their constructor.
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "common/servernotices.h"
#include "xbase/workarea.h"

// What a field is, for edit controls and grids.
struct FIELDSPEC {
    QString name; // the field's identifier (upper case)
    QString caption;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    QString picture;
    QString helpContext = {}; // the help topic of the field's label; empty for none
};

// The label a record class gives its server: the class identifier, a
// caption, a description and a help context.
struct HYPERLABEL {
    QString name;
    QString caption;
    QString description;
    QString helpContext;
    bool operator==(const HYPERLABEL &) const = default;
};

// One index file of a record class and the orders it holds.
struct INDEXTAG {
    QString tag;
    QString key;
};
struct INDEXENTRY {
    QString file;
    QString folder;
    QList<INDEXTAG> tags;
};

class DBSERVER : public QObject, public ServerNotices
{
    Q_OBJECT
  public:
    // Opens `file` (found whatever the letter case of its name) directly,
    // without the record-class construction steps. `shared` unset takes the
    // program-wide default (shared unless exclusive opening is switched on).
    explicit DBSERVER(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                      bool readOnly = false);
    ~DBSERVER() override;

    // Program-wide default opening mode for servers that do not say: the
    // rebuild switches to exclusive while it runs.
    static void setExclusiveDefault(bool exclusive);
    static bool exclusiveDefault();

    // --- state ---
    bool Used() const;
    const QString &FileSpec() const { return path_; } // the full path opened
    QString PATH() const;                             // its folder, with trailing "/"
    bool Shared() const;
    bool ReadOnly() const;
    // The last failure of the table layer, as shown after "Server Status: ";
    // empty when the last operation succeeded.
    QString Status() const;
    // The caption of that status, the kind of failure in capitals ("FILE
    // BUSY", "NOT FOUND", "DAMAGED FILE" ...); empty without a status.
    QString StatusCaption() const;
    bool HasStatus() const { return !status_.isEmpty(); }
    void ClearStatus() { setStatus({}, xbase::ErrorCode::None); }
    // The record class's label; empty for a server opened directly.
    const HYPERLABEL &HyperLabel() const { return serverLabel_; }

    // --- navigation ---
    bool GoTop();
    bool GoBottom();
    bool GoTo(quint32 recno);
    bool Skip(qint64 n = 1);
    bool EOF_() const;
    bool BOF_() const;
    quint32 RecNo() const;
    quint32 RecCount() const;
    quint32 LastRec() const { return RecCount(); }
    // Seeks in the current order; a text key may be shorter than the key
    // (a prefix). With `soft` a miss stands on the next greater key.
    bool Seek(const QVariant &key, bool soft = false, bool last = false);
    bool Found() const { return found_; }
    void SetDeleted(bool hide);
    bool SetFilter(const QString &expression);
    // A filter compiled into the program: `keep` reads the fields of the
    // record to test through this object. It replaces any filter before.
    void SetFilter(std::function<bool(const DBSERVER &)> keep);
    void ClearFilter();

    // --- orders ---
    bool SetIndex(const QString &indexFile);
    bool CreateIndex(const QString &indexFile, const QString &tag, const QString &key,
                     const QString &condition = {});
    bool CreateOrder(const QString &tag, const QString &indexFile, const QString &key,
                     const QString &condition = {});
    // Makes `indexFile` afresh holding the orders (tag, key), built in one
    // pass over the table; the first becomes current.
    bool CreateOrders(const QString &indexFile, const QList<QPair<QString, QString>> &orders);
    bool ClearIndex();
    bool Reindex();
    bool SetOrder(int order);
    bool SetOrder(const QString &tag);
    int OrderNumber() const;
    int OrderCount() const;
    QString OrderName(int order) const;
    QString OrderKey(int order = 0) const; // 0: the current order

    // --- fields ---
    int FCount() const;
    QString FieldName(int position) const;   // 1-based
    int FieldPos(const QString &name) const; // 1-based; 0 when there is none
    char FieldType(int position) const;
    int FieldLen(int position) const;
    int FieldDec(int position) const;
    // Values: C and M as QString, N as double, D as QDate (null when empty),
    // L as bool. An unknown field gives an invalid QVariant and a status.
    QVariant FieldGet(int position) const;
    QVariant FieldGet(const QString &name) const;
    bool FieldPut(int position, const QVariant &value);
    bool FieldPut(const QString &name, const QVariant &value);

    // --- records ---
    bool Append(bool releaseLocks = true); // the new record is current and locked for us
    // Fields by name and their values, in the order FieldPut would take them.
    using FieldValues = QList<QPair<QString, QVariant>>;
    // Appends a record holding `values` (its other fields blank) as one
    // change: it reaches the table with its keys, and is current and locked
    // for us after, as after Append. A value FieldPut would refuse leaves
    // its field blank and sets the status; the record is still appended.
    bool AppendRecord(const FieldValues &values, bool releaseLocks = true);
    // Appends one record per entry of `records`, in order, as one change:
    // after a failure (or a crash) none of them is in the table, and other
    // stations see them all at once. The last is current and locked for us
    // after, as after AppendRecord. Refused values leave their fields blank
    // and set the status, as in AppendRecord.
    bool AppendRecords(const QList<FieldValues> &records, bool releaseLocks = true);
    // What field `name` holds after FieldPut(name, value): a number rounded
    // as the field stores it (0 for a value the field refuses); other
    // values as given.
    QVariant StoredValue(const QString &name, const QVariant &value) const;
    // True when every value would be stored by FieldPut: each names a field
    // of the table and fits it (a number within its width, a date a date).
    bool ValuesFit(const FieldValues &values) const;
    bool Delete();
    bool Recall();
    bool Deleted() const;
    bool Commit();
    bool Close();
    bool Pack();
    // Packs a shared table when no other station has it open: the table is
    // closed, opened exclusively for the pack and opened shared again, with
    // its file lock, deleted-record switch and filter expression as they
    // were (a filter compiled into the program and index files other than
    // the table's own index are let go; without index files before, none is
    // attached after). Another opener leaves the table unpacked and in its
    // shared state; the result is then false, as after a failed pack. An
    // exclusive table is packed as by Pack(). The position is the first
    // record afterwards.
    bool PackAlone();
    bool Zap();

    // --- locks ---
    bool RLock(quint32 recno = 0); // 0: the current record
    bool FLock();
    bool Unlock(quint32 recno = 0); // 0: every lock
    bool RecordLocked(quint32 recno = 0) const;
    bool FileLocked() const;

    // --- notices ---
    void SuspendNotification();
    void ResetNotification();
    DBSERVER *ENABLENOTIFICATION();
    bool NotificationsSuspended() const { return suspended_ > 0; }

    // The damage check and the general services every table object has
    // (their bodies are in damagecheck.cpp).
    struct DamagedRecord {
        quint32 recno = 0;
        QList<int> badFields;   // 1-based field numbers, in field order
        QStringList fieldTexts; // one slot per field: the raw text of a bad field, else empty
    };
    QList<DamagedRecord> VALIDATEDATARECORDS();
    int FILEPTR() const;
    bool FIND(const QString &text, bool caseFlag = true);
    bool HASOLEFIELD() const;
    bool ISANSI() const;
    bool ISFIELDININDEX(const QVariant &field) const;
    bool ISFILTERSET() const;

    // The engine objects underneath, for the routines that work on raw files.
    xbase::Workarea &workarea() { return wa_; }
    const xbase::Workarea &workarea() const { return wa_; }

    // Record classes: the fields and index files they describe.
    virtual QList<FIELDSPEC> FIELDDESC() const { return {}; }
    virtual QList<INDEXENTRY> INDEXLIST() const { return {}; }

  signals:
    // Sent to the windows bound to the table: NoticeIntentToMove before
    // every GoTop, GoBottom, GoTo and Skip (a page writes what was typed
    // into the record it is about to leave), the other codes after a change.
    void notice(int code, const QVariant &description);

  protected:
    // Construction values of record classes.
    QString CDBFPATH;
    QString CNAME;
    QString XDRIVER = QStringLiteral("DBFCDX");
    bool LREADONLYMODE = false;
    std::optional<bool> LSHAREDMODE;
    int NORDER = 0;
    // The record class's label of the whole server.
    HYPERLABEL serverLabel_;
    // True for classes that keep a network path ("\\server\share\..." or
    // "//server/share/...") named as their file whole as their folder; the
    // other classes take it as a folder of the current drive.
    bool keepsNetworkPaths_ = false;

    // The record-class construction steps; derived constructors call it last.
    // A file named without a folder is completed with the current folder.
    void init(const QString &file = {}, std::optional<bool> shared = std::nullopt,
              std::optional<bool> readOnly = std::nullopt);
    virtual void PREINIT() {}
    virtual void POSTINIT() {}

    bool openTable(const QString &path, bool shared, bool readOnly);
    bool note(const xbase::Status &s) const;
    void setStatus(const QString &text, xbase::ErrorCode code) const;
    xbase::Status engineValue(int i, const QVariant &value, xbase::Value &out) const;
    void notify(int code, const QVariant &description = {});

  private:
    // Writes the appends that opening the table or an index file finished
    // to the audit log, each once.
    void logFinishedAppends();

    xbase::Workarea wa_;
    size_t appendsLogged_ = 0;
    QString path_;
    mutable QString status_;
    mutable xbase::ErrorCode statusCode_ = xbase::ErrorCode::None;
    bool found_ = false;
    int suspended_ = 0;
};
