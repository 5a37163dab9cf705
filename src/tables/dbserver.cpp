#include "tables/dbserver.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "common/globals.h"
#include "common/variants.h"
#include "platform/paths.h"
#include "tables/auditlog.h"
#include "tables/locks.h"
#include "xbase/codepage.h"
#include "xbase/file.h"

namespace
{

bool gExclusiveDefault = false;

QString fromTable(std::string_view bytes)
{
    return QString::fromStdString(xbase::cp1252ToUtf8(bytes));
}

std::string toTable(const QString &text)
{
    return xbase::utf8ToCp1252(text.toStdString());
}

QDate toQDate(xbase::JulianDay day)
{
    return day > 0 ? QDate::fromJulianDay(day) : QDate();
}

xbase::JulianDay toJulian(const QDate &date)
{
    return date.isValid() ? xbase::JulianDay(date.toJulianDay()) : 0;
}

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

DBSERVER::DBSERVER(const QString &file, std::optional<bool> shared, bool readOnly)
{
    if (!file.isEmpty())
        openTable(file, shared.value_or(!exclusiveDefault()), readOnly);
}

DBSERVER::~DBSERVER()
{
    if (wa_.isOpen())
        Close();
}

void DBSERVER::setExclusiveDefault(bool exclusive)
{
    gExclusiveDefault = exclusive;
}

bool DBSERVER::exclusiveDefault()
{
    return gExclusiveDefault;
}

bool DBSERVER::note(const xbase::Status &s) const
{
    if (s.ok()) {
        status_.clear();
        statusCode_ = xbase::ErrorCode::None;
        return true;
    }
    status_ = QString::fromStdString(s.text());
    statusCode_ = s.code();
    return false;
}

void DBSERVER::notify(int code, const QVariant &description)
{
    if (suspended_ == 0)
        emit notice(code, description);
}

bool DBSERVER::openTable(const QString &path, bool shared, bool readOnly)
{
    if (wa_.isOpen())
        Close();
    const QString local = platform::localPath(path);
    std::string found;
    std::string wanted = local.toStdString();
    if (xbase::findFileCaseFree(wanted, found))
        wanted = found;
    path_ = QString::fromStdString(wanted);
    xbase::OpenOptions o;
    o.exclusive = !shared;
    o.readOnly = readOnly;
    appendsLogged_ = 0;
    if (!note(wa_.open(wanted, o)))
        return false;
    logFinishedAppends();
    // Every table opens under the run's default for deleted records (hidden
    // from start-up); a caller that must see them says so with SetDeleted.
    wa_.setShowDeleted(!DeletedRecordsHidden);
    registerOpenServer(this);
    return true;
}

void DBSERVER::init(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly)
{
    // Open modes: a shared mode given here wins, then one set before, then the
    // program-wide default.
    if (shared.has_value())
        LSHAREDMODE = shared;
    else if (!LSHAREDMODE.has_value())
        LSHAREDMODE = !exclusiveDefault();
    if (readOnly.has_value())
        LREADONLYMODE = *readOnly;
    PREINIT();

    // The file to open. The flag first says that the class's default file was
    // named; once an index file has been opened it holds that result.
    bool flag = false;
    QString opened;
    if (!file.isEmpty()) {
        // A name without a folder is completed with the current folder. A
        // network path ("\\server\share\...", here "//server/share/...")
        // is complete as written.
        auto isNetwork = [](const QString &path) { return path.startsWith(QLatin1String("//")); };
        auto fullPath = [&](const QString &path) {
            return isNetwork(path) ? path : QFileInfo(path).absoluteFilePath();
        };
        QString arg = platform::localPath(file);
        if (QFileInfo(arg).fileName().isEmpty())
            arg = withSlash(arg) + CNAME;
        if (fullPath(arg) == fullPath(platform::localPath(CDBFPATH + CNAME))) {
            flag = true;
            // The class's own file, opened by the full path both name: a
            // bare name would be taken again from whatever folder is
            // current when the table is reopened or its path is shown.
            opened = fullPath(arg);
        } else if (isNetwork(arg) && keepsNetworkPaths_) {
            // A network path has no drive: its folder is kept whole.
            const qsizetype cut = platform::lastSeparator(arg);
            CDBFPATH = arg.left(cut + 1);
            CNAME = arg.mid(cut + 1);
        } else {
            QFileInfo fi(QFileInfo(arg).absoluteFilePath());
            CDBFPATH = withSlash(fi.path());
            CNAME = fi.fileName();
        }
    }
    const QString spec = opened.isEmpty() ? CDBFPATH + CNAME : opened;

    // Open the table, then its listed index files, then the class's order.
    if (openTable(spec, *LSHAREDMODE, LREADONLYMODE)) {
        // A table opened by its bare name has its index files named bare
        // too, as its structural index was opened: so that one is found
        // already open and is not attached a second time.
        const bool bare = platform::lastSeparator(path_) < 0;
        const QString folder = bare ? QString() : withSlash(QFileInfo(path_).path());
        for (const INDEXENTRY &entry : INDEXLIST()) {
            QString name = entry.file;
            if (QFileInfo(name).suffix().isEmpty())
                name += QStringLiteral(".CDX");
            QString where = folder;
            if (flag && !entry.folder.isEmpty())
                where = withSlash(platform::localPath(entry.folder));
            std::string found;
            if (xbase::findFileCaseFree((where + name).toStdString(), found))
                flag = SetIndex(QString::fromStdString(found));
        }
        if (flag && NORDER > 0)
            SetOrder(NORDER);
        GoTop();
    }
    POSTINIT();
}

bool DBSERVER::Used() const
{
    return wa_.isOpen();
}

QString DBSERVER::PATH() const
{
    return path_.isEmpty() ? QString() : withSlash(QFileInfo(path_).path());
}

bool DBSERVER::Shared() const
{
    return wa_.isOpen() && !wa_.table().options().exclusive;
}

bool DBSERVER::ReadOnly() const
{
    return wa_.isOpen() && wa_.table().options().readOnly;
}

QString DBSERVER::Status() const
{
    return status_;
}

QString DBSERVER::StatusCaption() const
{
    if (status_.isEmpty())
        return {};
    switch (statusCode_) {
    case xbase::ErrorCode::NotFound:
        return QStringLiteral("NOT FOUND");
    case xbase::ErrorCode::Busy:
        return QStringLiteral("FILE BUSY");
    case xbase::ErrorCode::ReadOnly:
        return QStringLiteral("READ ONLY");
    case xbase::ErrorCode::Corrupt:
        return QStringLiteral("DAMAGED FILE");
    case xbase::ErrorCode::Io:
        return QStringLiteral("FILE ERROR");
    case xbase::ErrorCode::InvalidArgument:
        return QStringLiteral("INVALID REQUEST");
    case xbase::ErrorCode::Overflow:
        return QStringLiteral("VALUE TOO LARGE");
    case xbase::ErrorCode::Expression:
        return QStringLiteral("EXPRESSION ERROR");
    case xbase::ErrorCode::NotPositioned:
        return QStringLiteral("NO CURRENT RECORD");
    case xbase::ErrorCode::None:
        break;
    }
    return QStringLiteral("SERVER STATUS");
}

void DBSERVER::setStatus(const QString &text, xbase::ErrorCode code) const
{
    status_ = text;
    statusCode_ = text.isEmpty() ? xbase::ErrorCode::None : code;
}

// --- navigation -------------------------------------------------------------

bool DBSERVER::GoTop()
{
    notify(NoticeIntentToMove);
    bool ok = note(wa_.goTop());
    notify(NoticeGoTop);
    return ok;
}

bool DBSERVER::GoBottom()
{
    notify(NoticeIntentToMove);
    bool ok = note(wa_.goBottom());
    notify(NoticeGoBottom);
    return ok;
}

bool DBSERVER::GoTo(quint32 recno)
{
    notify(NoticeIntentToMove);
    bool ok = note(wa_.goTo(recno));
    notify(NoticeRecordChange);
    return ok;
}

bool DBSERVER::Skip(qint64 n)
{
    notify(NoticeIntentToMove);
    bool ok = note(wa_.skip(n));
    notify(NoticeRecordChange);
    return ok;
}

bool DBSERVER::EOF_() const
{
    return !wa_.isOpen() || wa_.eof();
}

bool DBSERVER::BOF_() const
{
    return !wa_.isOpen() || wa_.bof();
}

quint32 DBSERVER::RecNo() const
{
    return wa_.recno();
}

quint32 DBSERVER::RecCount() const
{
    return wa_.isOpen() ? wa_.table().recordCount() : 0;
}

bool DBSERVER::Seek(const QVariant &key, bool soft, bool last)
{
    found_ = false;
    xbase::Value v;
    if (key.typeId() == QMetaType::QDate)
        v = xbase::Value::ofDate(toJulian(key.toDate()));
    else if (key.typeId() == QMetaType::Bool)
        v = xbase::Value::boolean(key.toBool());
    else if (isNumberVariant(key))
        v = xbase::Value::numeric(key.toDouble());
    else
        v = xbase::Value::character(toTable(key.toString()));
    bool found = false;
    bool ok = note(last ? wa_.seekLast(v, found) : wa_.seek(v, soft, found));
    found_ = ok && found;
    notify(NoticeRecordChange);
    return found_;
}

void DBSERVER::SetDeleted(bool hide)
{
    wa_.setShowDeleted(!hide);
}

bool DBSERVER::SetFilter(const QString &expression)
{
    return note(wa_.setFilter(toTable(expression)));
}

void DBSERVER::SetFilter(std::function<bool(const DBSERVER &)> keep)
{
    if (!keep) {
        wa_.clearFilter();
        return;
    }
    wa_.setFilter([this, keep = std::move(keep)](const xbase::Table &) { return keep(*this); });
}

void DBSERVER::ClearFilter()
{
    wa_.clearFilter();
}

// --- orders -----------------------------------------------------------------

bool DBSERVER::SetIndex(const QString &indexFile)
{
    const bool opened = note(wa_.openIndex(platform::localPath(indexFile).toStdString()));
    logFinishedAppends();
    return opened;
}

void DBSERVER::logFinishedAppends()
{
    const std::vector<std::string> &finished = wa_.finishedAppends();
    for (; appendsLogged_ < finished.size(); ++appendsLogged_)
        WRITEAUDITENTRY(QStringLiteral("  ") + QString::fromStdString(finished[appendsLogged_]) +
                        QStringLiteral("\r\n"));
}

bool DBSERVER::CreateIndex(const QString &indexFile, const QString &tag, const QString &key,
                           const QString &condition)
{
    bool ok = note(wa_.createOrder(platform::localPath(indexFile).toStdString(), tag.toStdString(),
                                   toTable(key), toTable(condition), true));
    notify(NoticeFileChange);
    return ok;
}

bool DBSERVER::CreateOrder(const QString &tag, const QString &indexFile, const QString &key,
                           const QString &condition)
{
    bool ok = note(wa_.createOrder(platform::localPath(indexFile).toStdString(), tag.toStdString(),
                                   toTable(key), toTable(condition), false));
    notify(NoticeFileChange);
    return ok;
}

bool DBSERVER::CreateOrders(const QString &indexFile, const QList<QPair<QString, QString>> &orders)
{
    std::vector<xbase::Workarea::OrderSpec> specs;
    for (const auto &order : orders)
        specs.push_back({order.first.toStdString(), toTable(order.second), {}});
    bool ok = note(wa_.createOrders(platform::localPath(indexFile).toStdString(), specs, true));
    notify(NoticeFileChange);
    return ok;
}

bool DBSERVER::ClearIndex()
{
    return note(wa_.closeIndexes());
}

bool DBSERVER::Reindex()
{
    bool ok = note(wa_.reindex());
    notify(NoticeFileChange);
    return ok;
}

bool DBSERVER::SetOrder(int order)
{
    bool ok = note(wa_.setOrder(order));
    notify(NoticeFileChange);
    return ok;
}

bool DBSERVER::SetOrder(const QString &tag)
{
    bool ok = note(wa_.setOrder(std::string_view(tag.toStdString())));
    notify(NoticeFileChange);
    return ok;
}

int DBSERVER::OrderNumber() const
{
    return wa_.order();
}

int DBSERVER::OrderCount() const
{
    return wa_.orderCount();
}

QString DBSERVER::OrderName(int order) const
{
    return QString::fromStdString(wa_.orderInfo(order).tag);
}

QString DBSERVER::OrderKey(int order) const
{
    return fromTable(wa_.orderInfo(order ? order : wa_.order()).keyExpr);
}

// --- fields -----------------------------------------------------------------

int DBSERVER::FCount() const
{
    return wa_.isOpen() ? wa_.table().fieldCount() : 0;
}

QString DBSERVER::FieldName(int position) const
{
    if (position < 1 || position > FCount())
        return {};
    return QString::fromStdString(wa_.table().fieldInfo(position - 1).name);
}

int DBSERVER::FieldPos(const QString &name) const
{
    if (!wa_.isOpen())
        return 0;
    return wa_.table().fieldIndex(name.trimmed().toStdString()) + 1;
}

char DBSERVER::FieldType(int position) const
{
    if (position < 1 || position > FCount())
        return 0;
    return wa_.table().fieldInfo(position - 1).type;
}

int DBSERVER::FieldLen(int position) const
{
    if (position < 1 || position > FCount())
        return 0;
    return int(wa_.table().fieldInfo(position - 1).width);
}

int DBSERVER::FieldDec(int position) const
{
    if (position < 1 || position > FCount())
        return 0;
    return wa_.table().fieldInfo(position - 1).decimals;
}

QVariant DBSERVER::FieldGet(int position) const
{
    if (position < 1 || position > FCount()) {
        setStatus(QStringLiteral("Field %1 does not exist in %2").arg(position).arg(path_),
                  xbase::ErrorCode::NotFound);
        return {};
    }
    const xbase::Table &t = wa_.table();
    const int i = position - 1;
    switch (t.fieldInfo(i).type) {
    case 'N':
    case 'F': {
        double n = 0;
        if (!note(t.getNumber(i, n)))
            return {};
        return n;
    }
    case 'D': {
        xbase::JulianDay d = 0;
        if (!note(t.getDate(i, d)))
            return {};
        return toQDate(d);
    }
    case 'L': {
        bool b = false;
        if (!note(t.getLogical(i, b)))
            return {};
        return b;
    }
    case 'M': {
        std::string text;
        if (!note(t.getMemo(i, text)))
            return {};
        return fromTable(text);
    }
    default: {
        std::string raw;
        if (!note(t.getRaw(i, raw)))
            return {};
        return fromTable(raw);
    }
    }
}

QVariant DBSERVER::FieldGet(const QString &name) const
{
    const int pos = FieldPos(name);
    if (pos == 0) {
        setStatus(QStringLiteral("Field %1 does not exist in %2").arg(name, path_),
                  xbase::ErrorCode::NotFound);
        return {};
    }
    return FieldGet(pos);
}

// The engine's value for `value` in field `i` (0-based), converted as
// FieldPut stores it: numbers for N and F fields, dates for D, text cut to
// the field's width for C.
xbase::Status DBSERVER::engineValue(int i, const QVariant &value, xbase::Value &out) const
{
    const xbase::Table &t = wa_.table();
    const xbase::FieldInfo &f = t.fieldInfo(i);
    switch (f.type) {
    case 'N':
    case 'F': {
        if (!isNumberVariant(value) && value.typeId() != QMetaType::Bool)
            return xbase::Status::error(xbase::ErrorCode::InvalidArgument,
                                        "Field " + f.name + " of " + path_.toStdString() +
                                            " takes a number");
        // A number the field cannot hold is refused here, as the write would
        // refuse it, so that an append leaves its field blank.
        double stored = 0;
        if (xbase::Status s = t.storedNumber(i, value.toDouble(), stored); !s)
            return s;
        out = xbase::Value::numeric(value.toDouble());
        return {};
    }
    case 'D':
        if (value.typeId() != QMetaType::QDate && value.isValid())
            return xbase::Status::error(xbase::ErrorCode::InvalidArgument,
                                        "Field " + f.name + " of " + path_.toStdString() +
                                            " takes a date");
        out = xbase::Value::ofDate(toJulian(value.toDate()));
        return {};
    case 'L':
        out = xbase::Value::boolean(value.toBool());
        return {};
    case 'M':
        out = xbase::Value::character(toTable(value.toString()));
        return {};
    default: {
        // Text longer than the field is cut to its width, as xBase does.
        std::string bytes = toTable(value.toString());
        if (bytes.size() > f.width)
            bytes.resize(f.width);
        out = xbase::Value::character(std::move(bytes));
        return {};
    }
    }
}

bool DBSERVER::FieldPut(int position, const QVariant &value)
{
    if (position < 1 || position > FCount()) {
        setStatus(QStringLiteral("Field %1 does not exist in %2").arg(position).arg(path_),
                  xbase::ErrorCode::NotFound);
        return false;
    }
    xbase::Value v;
    bool ok =
        note(engineValue(position - 1, value, v)) && note(wa_.table().putValue(position - 1, v));
    if (ok)
        notify(NoticeFieldChange, FieldName(position));
    return ok;
}

QVariant DBSERVER::StoredValue(const QString &name, const QVariant &value) const
{
    const int pos = FieldPos(name);
    if (pos == 0)
        return {};
    const char type = FieldType(pos);
    if (type != 'N' && type != 'F')
        return value;
    double stored = 0;
    if (!isNumberVariant(value) && value.typeId() != QMetaType::Bool)
        return 0.0; // refused by FieldPut: the field stays blank
    if (!wa_.table().storedNumber(pos - 1, value.toDouble(), stored))
        return 0.0;
    return stored;
}

bool DBSERVER::ValuesFit(const FieldValues &values) const
{
    for (const auto &[name, value] : values) {
        const int pos = FieldPos(name);
        xbase::Value stored;
        if (pos == 0 || !engineValue(pos - 1, value, stored))
            return false;
    }
    return true;
}

bool DBSERVER::FieldPut(const QString &name, const QVariant &value)
{
    const int pos = FieldPos(name);
    if (pos == 0) {
        setStatus(QStringLiteral("Field %1 does not exist in %2").arg(name, path_),
                  xbase::ErrorCode::NotFound);
        return false;
    }
    return FieldPut(pos, value);
}

// --- records ----------------------------------------------------------------

bool DBSERVER::Append(bool releaseLocks)
{
    if (releaseLocks && wa_.isOpen() && Shared() && !note(wa_.table().unlockAll()))
        return false;
    bool ok = note(wa_.appendBlank());
    if (ok)
        notify(NoticeAppend);
    return ok;
}

bool DBSERVER::AppendRecord(const FieldValues &values, bool releaseLocks)
{
    return AppendRecords({values}, releaseLocks);
}

bool DBSERVER::AppendRecords(const QList<FieldValues> &records, bool releaseLocks)
{
    if (!wa_.isOpen()) {
        setStatus(QStringLiteral("No table is open"), xbase::ErrorCode::NotFound);
        return false;
    }
    if (releaseLocks && Shared() && !note(wa_.table().unlockAll()))
        return false;
    // A value FieldPut would refuse leaves its field blank, as it would
    // after Append; the status says why.
    std::vector<xbase::Table::FieldValues> engineRecords;
    engineRecords.reserve(size_t(records.size()));
    QStringList written;
    QString refused;
    xbase::ErrorCode refusedCode = xbase::ErrorCode::None;
    // The records of a run name the same fields: each name is looked up once.
    QHash<QString, int> positions;
    for (const FieldValues &values : records) {
        xbase::Table::FieldValues &engine = engineRecords.emplace_back();
        for (const auto &[name, value] : values) {
            auto known = positions.constFind(name);
            if (known == positions.constEnd())
                known = positions.insert(name, FieldPos(name));
            const int pos = *known;
            if (pos == 0) {
                refused = QStringLiteral("Field %1 does not exist in %2").arg(name, path_);
                refusedCode = xbase::ErrorCode::NotFound;
                continue;
            }
            xbase::Value v;
            if (xbase::Status s = engineValue(pos - 1, value, v); !s) {
                refused = QString::fromStdString(s.text());
                refusedCode = s.code();
                continue;
            }
            auto same = std::find_if(engine.begin(), engine.end(),
                                     [&](const auto &e) { return e.first == pos - 1; });
            if (same != engine.end())
                same->second = std::move(v); // the last value for a field holds
            else
                engine.emplace_back(pos - 1, std::move(v));
            if (&values == &records.constLast()) // the fields of the current record
                written.append(FieldName(pos));
        }
    }
    if (engineRecords.empty())
        return true;
    if (!note(wa_.appendRecords(engineRecords)))
        return false;
    setStatus(refused, refusedCode);
    notify(NoticeAppend);
    for (const QString &field : written)
        notify(NoticeFieldChange, field);
    return true;
}

bool DBSERVER::Delete()
{
    bool ok = note(wa_.deleteRecord());
    if (ok)
        notify(NoticeDelete);
    return ok;
}

bool DBSERVER::Recall()
{
    bool ok = note(wa_.recall());
    if (ok)
        notify(NoticeRecordChange);
    return ok;
}

bool DBSERVER::Deleted() const
{
    return wa_.isOpen() && wa_.table().isDeleted();
}

bool DBSERVER::Commit()
{
    return note(wa_.commit());
}

bool DBSERVER::Close()
{
    if (!wa_.isOpen())
        return true;
    notify(NoticeClose);
    unregisterOpenServer(this);
    return note(wa_.close());
}

bool DBSERVER::Pack()
{
    bool ok = note(wa_.pack());
    notify(NoticeFileChange);
    return ok;
}

bool DBSERVER::PackAlone()
{
    if (!wa_.isOpen() || ReadOnly())
        return false;
    if (!Shared())
        return Pack();
    const std::string path = path_.toStdString();
    const bool fileLocked = FileLocked();
    const bool showDeleted = wa_.showDeleted();
    const bool indexed = wa_.orderCount() > 0;
    const std::string filter = wa_.filterText();
    // Opening exclusively fails while anyone else has the table open.
    (void)wa_.close();
    bool packed = false;
    xbase::OpenOptions alone;
    alone.exclusive = true;
    if (wa_.open(path, alone, indexed).ok()) {
        packed = note(wa_.pack());
        (void)wa_.close();
    }
    xbase::OpenOptions shared;
    bool reopened = note(wa_.open(path, shared, indexed));
    if (reopened) {
        wa_.setShowDeleted(showDeleted);
        if (!filter.empty())
            (void)wa_.setFilter(filter);
        if (fileLocked)
            reopened = note(wa_.table().lockFile());
        (void)wa_.goTop();
    }
    notify(NoticeFileChange);
    return packed && reopened;
}

bool DBSERVER::Zap()
{
    bool ok = note(wa_.zap());
    notify(NoticeFileChange);
    return ok;
}

// --- locks ------------------------------------------------------------------

bool DBSERVER::RLock(quint32 recno)
{
    if (!wa_.isOpen())
        return note(xbase::Status::error(xbase::ErrorCode::InvalidArgument, "No table is open"));
    return note(recno ? wa_.table().lockRecord(recno) : wa_.table().lockRecord());
}

bool DBSERVER::FLock()
{
    if (!wa_.isOpen())
        return note(xbase::Status::error(xbase::ErrorCode::InvalidArgument, "No table is open"));
    return note(wa_.table().lockFile());
}

bool DBSERVER::Unlock(quint32 recno)
{
    if (!wa_.isOpen())
        return true;
    return note(recno ? wa_.table().unlock(recno) : wa_.table().unlockAll());
}

bool DBSERVER::RecordLocked(quint32 recno) const
{
    return wa_.isOpen() && wa_.table().isRecordLocked(recno ? recno : wa_.recno());
}

bool DBSERVER::FileLocked() const
{
    return wa_.isOpen() && wa_.table().isFileLocked();
}

// --- notices ----------------------------------------------------------------

void DBSERVER::SuspendNotification()
{
    ++suspended_;
}

void DBSERVER::ResetNotification()
{
    if (suspended_ > 0)
        --suspended_;
}

DBSERVER *DBSERVER::ENABLENOTIFICATION()
{
    suspended_ = 0;
    return this;
}
