#include "xbase/dbf.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "xbase/byteorder.h"
#include "xbase/engineclock.h"

namespace xbase
{

namespace
{

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr size_t kBacklinkSize = 263; // Visual FoxPro's database link after the field list
// The header's table flags, and the one that tells xBase programs that the
// table has a structural index (FoxPro's opens it only when the flag is set).
constexpr uint64_t kTableFlagsOffset = 28;
constexpr unsigned char kStructuralIndexFlag = 0x01;
constexpr char kTerminator = 0x0D;
constexpr char kEndMarker = 0x1A;
constexpr size_t kMaxFields = 2046; // what a 16-bit header length can describe

// Lock bytes in the .DBF, far beyond any data so that they never block reads.
// Record r locks kAppendLock - r; the file lock covers every record byte and
// the append (header) byte; the open mode is held on the byte after them.
constexpr uint64_t kOpenModeLock = 0x7FFFFFFF;
constexpr uint64_t kAppendLock = 0x7FFFFFFE;
constexpr uint64_t kFileLockStart = 0x78000000;
constexpr uint64_t kFileLockLength = kAppendLock - kFileLockStart + 1;
constexpr uint32_t kMaxLockableRecord = uint32_t(kAppendLock - kFileLockStart);

// Other stations hold the append lock only while they write one record.
constexpr double kAppendLockWaitSeconds = 1;
// A reader that finds a unit still live and the commit lock busy tries the
// lock again (a wait of kAppendLockWaitSeconds each time) for this long:
// a writer's unit takes a moment, and another opener settling what a
// stopped writer left holds the lock through its check of the orders, some
// seconds for a large unit on a slow network folder.
constexpr double kLeftChangeWaitSeconds = 30;

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

bool isBlankByte(char c)
{
    return c == ' ' || c == '\0';
}

std::string_view trimBlanks(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlankByte(s[b]))
        ++b;
    while (e > b && isBlankByte(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string_view trimTrailingBlanks(std::string_view s)
{
    size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ')
        --e;
    return s.substr(0, e);
}

// Version bytes of the dBASE and FoxPro families that share the 32-byte
// header and 32-byte field descriptors.
bool knownVersion(uint8_t v)
{
    switch (v) {
    case 0x02:
    case 0x03:
    case 0x05:
    case 0x07:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x7B:
    case 0x83:
    case 0x87:
    case 0x8B:
    case 0x8E:
    case 0xB3:
    case 0xCB:
    case 0xE5:
    case 0xF5:
    case 0xFB:
        return true;
    default:
        return false;
    }
}

bool isVisualFoxPro(uint8_t v)
{
    return v == 0x30 || v == 0x31 || v == 0x32;
}

// A table whose name has an extension other than DBF (a station's own
// table such as suspend.001): tables that differ only in their extension
// must not share one memo file, so such a table makes its memo under its
// whole name ("suspend.001.fpt"); one made elsewhere under the base name is
// still found when the table is opened.
bool keepsWholeName(const std::string &table)
{
    const size_t slash = table.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = table.find_last_of('.');
    if (dot == std::string::npos || dot < start || dot + 1 == table.size())
        return false;
    std::string ext = table.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext != "dbf";
}

std::string wholeNameMemoPath(const std::string &table)
{
    const size_t dot = table.find_last_of('.');
    const std::string_view ext(table.data() + dot + 1, table.size() - dot - 1);
    const bool upperCase =
        std::any_of(ext.begin(), ext.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
        std::none_of(ext.begin(), ext.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return table + (upperCase ? ".FPT" : ".fpt");
}

// The memo file beside a table: same base name, extension "FPT" in the
// letter case of the table's extension.
std::string memoPathFor(const std::string &table)
{
    const size_t slash = table.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = table.find_last_of('.');
    std::string fpt = "fpt";
    if (dot == std::string::npos || dot < start) {
        std::string_view name(table.data() + start, table.size() - start);
        bool anyLower =
            std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        bool anyUpper =
            std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if (anyUpper && !anyLower)
            fpt = "FPT";
        return table + "." + fpt;
    }
    std::string_view ext(table.data() + dot + 1, table.size() - dot - 1);
    if (!ext.empty())
        for (size_t i = 0; i < 3; ++i) {
            char c = ext[std::min(i, ext.size() - 1)];
            if (c >= 'A' && c <= 'Z')
                fpt[i] = upper(fpt[i]);
        }
    return table.substr(0, dot + 1) + fpt;
}

std::string hex2(unsigned v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
    return buf;
}

// Parses the stored text of a number field. Blank is 0.
bool parseStoredNumber(std::string_view raw, double &out)
{
    std::string_view t = trimBlanks(raw);
    out = 0;
    if (t.empty())
        return true;
    if (t.front() == '+')
        t.remove_prefix(1);
    bool digit = false;
    for (char c : t) {
        if (isDigit(c))
            digit = true;
        else if (c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+')
            return false;
    }
    if (!digit)
        return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

// Splits a plain decimal ("-12.345", "7", ".5") into sign, integer and
// fraction digits. False when it is anything else.
bool splitDecimal(std::string_view t, bool &negative, std::string &whole, std::string &fraction)
{
    negative = false;
    whole.clear();
    fraction.clear();
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    const size_t dot = t.find('.');
    std::string_view w = t.substr(0, dot);
    std::string_view f = dot == std::string_view::npos ? std::string_view() : t.substr(dot + 1);
    if (w.empty() && f.empty())
        return false;
    for (char c : w)
        if (!isDigit(c))
            return false;
    for (char c : f)
        if (!isDigit(c))
            return false;
    whole.assign(w);
    fraction.assign(f);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction, status

Table::Table() = default;

Table::~Table()
{
    (void)close(); // a destructor cannot report; callers that need the result close first
}

uint32_t Table::recno() const
{
    if (eof_)
        return recordCount_ == 0 ? 0 : recordCount_ + 1;
    return recno_;
}

void Table::resetState()
{
    (void)memo_.close(); // closing a memo file only lets go of it and cannot fail
    (void)journal_.close(false);
    journal_.setPath({});
    journal_.setCommitLock(nullptr, 0, 0);
    file_.close();
    dropReadAhead();
    pendingMemos_.clear();
    hasMemo_ = false;
    memoPath_.clear();
    path_.clear();
    options_ = {};
    open_ = false;
    version_ = 0;
    lastUpdate_ = {};
    recordCount_ = 0;
    headerLength_ = 0;
    recordLength_ = 0;
    fields_.clear();
    blank_.clear();
    buffer_.clear();
    recno_ = 0;
    bof_ = eof_ = true;
    loaded_ = dirty_ = announced_ = headerDirty_ = newRecord_ = false;
    headKnown_ = storedKnown_ = false;
    headQueuedLength_ = 0;
    ownAppend_ = 0;
    markerAt_ = 0;
    locks_.clear();
    fileLocked_ = false;
    recoveredAtOpen_ = false;
    tableFlags_ = 0;
    settle_ = {};
    commitHeld_ = false;
    journalLocked_ = false;
    settledHow_ = Journal::Settled::None;
    settledRecords_.clear();
}

// ---------------------------------------------------------------------------
// Creating

Status Table::create(const std::string &path, const std::vector<FieldDef> &defs)
{
    auto invalid = [&](const std::string &what) {
        return Status::error(ErrorCode::InvalidArgument, "Cannot create " + path + ": " + what);
    };
    if (defs.empty())
        return invalid("a table needs at least one field");
    if (defs.size() > kMaxFields)
        return invalid("a table can have at most " + std::to_string(kMaxFields) + " fields");

    std::vector<FieldInfo> fields;
    uint64_t offset = 0;
    bool hasMemo = false;
    for (const FieldDef &d : defs) {
        const std::string quoted = "field \"" + d.name + "\"";
        if (d.name.empty())
            return invalid("a field has no name");
        if (!isAsciiLetter(d.name[0]))
            return invalid(quoted + " must start with a letter");
        for (char c : d.name)
            if (!isAsciiLetter(c) && !isDigit(c) && c != '_')
                return invalid(quoted + " may hold only letters, digits and \"_\"");
        FieldInfo f;
        for (size_t i = 0; i < d.name.size() && i < 10; ++i)
            f.name += upper(d.name[i]);
        for (const FieldInfo &other : fields)
            if (other.name == f.name)
                return invalid(quoted + " has the same first ten characters as another field (" +
                               f.name + ")");
        f.type = upper(d.type);
        f.width = d.width;
        f.decimals = 0;
        switch (f.type) {
        case 'C':
            if (d.width < 1 || d.width > 65535)
                return invalid(quoted + " has the width " + std::to_string(d.width) +
                               "; C fields are 1 to 65535 wide");
            break;
        case 'N':
            if (d.width < 1 || d.width > 19)
                return invalid(quoted + " has the width " + std::to_string(d.width) +
                               "; N fields are 1 to 19 wide");
            if (d.decimals > 0 && uint32_t(d.decimals) + 1 >= d.width)
                return invalid(quoted + " has " + std::to_string(d.decimals) +
                               " decimals; at most " +
                               std::to_string(d.width >= 3 ? d.width - 2 : 0) + " fit its width " +
                               std::to_string(d.width));
            f.decimals = d.decimals;
            break;
        case 'D':
            f.width = 8;
            break;
        case 'L':
            if (d.width > 1)
                return invalid(quoted + " has the width " + std::to_string(d.width) +
                               "; L fields are 1 wide");
            f.width = 1;
            break;
        case 'M':
            f.width = 10;
            hasMemo = true;
            break;
        default:
            return invalid(quoted + " has the type \"" + std::string(1, d.type) +
                           "\"; fields are C, N, D, L or M");
        }
        f.offset = uint32_t(offset);
        offset += f.width;
        fields.push_back(f);
    }
    const uint64_t recordLength = offset + 1;
    if (recordLength > 65535)
        return invalid("a record of " + std::to_string(recordLength) +
                       " bytes is longer than the 65535 bytes a table can hold");
    const size_t headerLength = kHeaderSize + kDescriptorSize * fields.size() + 1;

    std::string bytes(headerLength + 1, '\0');
    auto *h = reinterpret_cast<unsigned char *>(bytes.data());
    h[0] = hasMemo ? 0xF5 : 0x03;
    Ymd today = ymdFromJulian(service<EngineClock>().julianToday());
    h[1] = static_cast<unsigned char>(today.year - 1900);
    h[2] = static_cast<unsigned char>(today.month);
    h[3] = static_cast<unsigned char>(today.day);
    putLe32(h + 4, 0);
    putLe16(h + 8, uint16_t(headerLength));
    putLe16(h + 10, uint16_t(recordLength));
    h[29] = 0x03; // code page: Windows ANSI
    for (size_t i = 0; i < fields.size(); ++i) {
        unsigned char *d = h + kHeaderSize + kDescriptorSize * i;
        const FieldInfo &f = fields[i];
        std::memcpy(d, f.name.data(), f.name.size());
        d[11] = static_cast<unsigned char>(f.type);
        putLe32(d + 12, f.offset + 1);
        d[16] = static_cast<unsigned char>(f.width & 0xFF);
        d[17] = f.type == 'C' ? static_cast<unsigned char>(f.width >> 8) : f.decimals;
    }
    bytes[headerLength - 1] = kTerminator;
    bytes[headerLength] = kEndMarker;

    // A table of the same name that someone has open is left alone.
    File file;
    Status s;
    if (fileExists(path)) {
        s = file.open(path, File::Access::ReadWrite);
        if (s)
            s = file.tryLock(kOpenModeLock, 1, File::LockKind::Exclusive);
        if (!s && s.code() == ErrorCode::Busy)
            s = Status::error(ErrorCode::Busy,
                              "Cannot create " + path + ": the table is in use by another user");
        if (s)
            s = file.truncate(0);
    } else {
        s = file.create(path);
    }
    // What belonged to the table replaced goes with it: its journal (which
    // would put old bytes into the new file) and its structural index.
    if (s)
        s = removeFile(Journal::pathFor(path));
    if (s) {
        std::string base = path, index;
        const size_t slash = base.find_last_of('/'), dot = base.find_last_of('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            base.resize(dot);
        if (findFileCaseFree(base + ".cdx", index))
            s = removeFile(index);
    }
    if (s)
        s = file.writeAt(0, bytes.data(), bytes.size());
    if (!s)
        return s;
    if (hasMemo) {
        MemoFile memo;
        s = memo.create(keepsWholeName(path) ? wholeNameMemoPath(path) : memoPathFor(path), 64);
        (void)memo.close(); // cannot fail: the header is already written
        if (!s) {
            file.close();
            // Best effort: the memo failure is the one to report.
            (void)removeFile(path);
            return s;
        }
    }
    file.close();
    return {};
}

// ---------------------------------------------------------------------------
// Opening and closing

Status Table::open(const std::string &path, OpenOptions options)
{
    return openImpl(path, options);
}

Status Table::openImpl(const std::string &path, OpenOptions options)
{
    // The table open before is let go; callers that need to know whether it
    // was written back close it before opening another.
    (void)close();
    leftUnfinished_ = false;
    path_ = path;
    options_ = options;

    // The exclusive open-mode lock needs a descriptor open for writing; a
    // read-only exclusive open of a file we may not write falls back to the
    // shared open mode.
    bool exclusiveLock = options.exclusive;
    auto openLocked = [&]() {
        Status o;
        if (options.readOnly && !options.exclusive) {
            o = file_.open(path, File::Access::ReadOnly);
        } else {
            o = file_.open(path, File::Access::ReadWrite);
            if (!o && o.code() == ErrorCode::ReadOnly && options.readOnly) {
                o = file_.open(path, File::Access::ReadOnly);
                exclusiveLock = false;
            }
        }
        if (o) {
            o = file_.tryLock(kOpenModeLock, 1,
                              exclusiveLock ? File::LockKind::Exclusive : File::LockKind::Shared);
            if (!o && o.code() == ErrorCode::Busy) {
                bool heldExclusively =
                    !exclusiveLock ||
                    file_.lockedByOthers(kOpenModeLock, 1, File::LockKind::Shared);
                o = Status::error(ErrorCode::Busy,
                                  "Table " + path +
                                      (heldExclusively ? " is opened exclusively by another user"
                                                       : " is in use by another user"));
            }
        }
        return o;
    };
    Status s = openLocked();
    // A unit another station (or an earlier run) left half done is undone
    // before anything is read. Shared: under the commit lock; when another
    // station holds that lock, the journal is its unit in the making. An
    // opener with the table's indexes keeps a shared unit's settling open
    // until it has checked the keys of what the unit wrote; a read-only one
    // settles nothing and refuses the table instead of reading a half change.
    if (s) {
        journal_.setPath(Journal::pathFor(path));
        journal_.setSettler([this] { return settleLeftChange(); });
        journal_.keepSettledLive(handler_ != nullptr);
        if (!options.exclusive)
            journal_.setCommitLock(&file_, kAppendLock, kAppendLockWaitSeconds);
        bool hot = false;
        s = journal_.isHot(hot);
        if (s.code() == ErrorCode::Corrupt && options.setAsideDamagedJournal && options.exclusive &&
            !options.readOnly && !file_.readOnly()) {
            hot = false;
            s = journal_.setAsideDamaged();
        }
        if (s && hot) {
            if (options.readOnly) {
                s = refuseLeftChange();
            } else {
                s = settleHere(hot);
                recoveredAtOpen_ = s.ok() && hot;
            }
            // A finished pack or zap put a new file under the table's name.
            if (s && !file_.isFile(path)) {
                file_.close();
                s = openLocked();
            }
        }
        // What a stopped opener left (its unit undone, or finished units
        // whose files it never flushed) is of no further use once the files
        // are flushed: the journal goes, whatever this opener does next,
        // unless another opener still works with it.
        if (s)
            eraseJournalIfLast();
    }
    if (s)
        s = readHeader();
    if (s)
        noteSettledRecords();
    if (s && std::any_of(fields_.begin(), fields_.end(),
                         [](const FieldInfo &f) { return f.type == 'M'; })) {
        std::string wanted = memoPathFor(path);
        if (keepsWholeName(path) && findFileCaseFree(wholeNameMemoPath(path), memoPath_))
            wanted = memoPath_;
        if (!findFileCaseFree(wanted, memoPath_))
            s = Status::error(ErrorCode::NotFound,
                              "Memo file " + wanted + " of table " + path + " does not exist");
        if (s)
            s = memo_.open(memoPath_, options.readOnly, !options.exclusive);
        hasMemo_ = s.ok();
    }
    if (!s) {
        resetState();
        return s;
    }
    // Nobody else writes a table held exclusively: its length follows our
    // own writes instead of being asked of the system at every unit.
    if (options.exclusive && exclusiveLock && !file_.readOnly())
        file_.setSoleWriter(true);
    open_ = true;
    blank_.assign(recordLength_, ' ');
    buffer_ = blank_;
    return goTopImpl();
}

Status Table::readHeader()
{
    auto bad = [&](const std::string &what) {
        return Status::error(ErrorCode::Corrupt, "Table " + path_ + " is damaged: " + what);
    };
    // The header first, then the size: appends write the record before the
    // count, so the file holds at least what the count read says.
    unsigned char h[kHeaderSize];
    size_t got = 0;
    uint64_t size = 0;
    Status s = file_.readSomeAt(0, h, sizeof h, got);
    if (s)
        s = file_.size(size);
    if (!s)
        return s;
    if (got < kHeaderSize)
        return Status::error(ErrorCode::Corrupt, "Table " + path_ + " is not a table file: it is " +
                                                     std::to_string(size) + " bytes long");
    std::memcpy(head_, h, sizeof head_);
    headKnown_ = options_.exclusive;
    const uint8_t version = h[0];
    if (!knownVersion(version))
        return Status::error(ErrorCode::Corrupt, "Table " + path_ +
                                                     " is not a table file (version byte " +
                                                     hex2(version) + ")");
    uint32_t count = getLe32(h + 4);
    const uint16_t headerLength = getLe16(h + 8);
    const uint16_t recordLength = getLe16(h + 10);
    if (headerLength < kHeaderSize + kDescriptorSize + 1)
        return bad("the header length " + std::to_string(headerLength) + " is too small");
    if (headerLength > size)
        return bad("the header (" + std::to_string(headerLength) +
                   " bytes) is longer than the file (" + std::to_string(size) + " bytes)");

    std::string header(headerLength, '\0');
    s = file_.readAt(0, header.data(), header.size());
    if (!s)
        return s;
    const auto *bytes = reinterpret_cast<const unsigned char *>(header.data());

    std::vector<FieldInfo> fields;
    uint32_t offset = 0;
    size_t pos = kHeaderSize;
    for (;;) {
        if (pos >= headerLength)
            return bad("the field list has no end mark");
        if (bytes[pos] == uint8_t(kTerminator))
            break;
        if (pos + kDescriptorSize > headerLength)
            return bad("the field list runs past the end of the header");
        const unsigned char *d = bytes + pos;
        FieldInfo f;
        for (size_t i = 0; i < 10 && d[i] != 0; ++i)
            f.name += upper(char(d[i]));
        const int number = int(fields.size()) + 1;
        if (f.name.empty())
            return bad("field " + std::to_string(number) + " has no name");
        f.type = upper(char(d[11]));
        if (f.type == 'C') {
            f.width = getLe16(d + 16);
        } else {
            f.width = d[16];
            f.decimals = d[17];
        }
        if (f.width == 0)
            return bad("field " + f.name + " has the width 0");
        f.offset = offset;
        offset += f.width;
        fields.push_back(std::move(f));
        pos += kDescriptorSize;
    }
    if (fields.empty())
        return bad("it has no fields");
    const size_t needed = pos + 1 + (isVisualFoxPro(version) ? kBacklinkSize : 0);
    if (headerLength < needed)
        return bad("the header length " + std::to_string(headerLength) + " is less than the " +
                   std::to_string(needed) + " bytes its field list needs");
    if (uint64_t(offset) + 1 != recordLength)
        return bad("the record length " + std::to_string(recordLength) +
                   " does not match its fields (" + std::to_string(uint64_t(offset) + 1) +
                   " bytes)");
    // Bytes between the field list (and Visual FoxPro's database link) and
    // the records are zero; a header length too long by a byte or more takes
    // in the first record's deletion flag and shifts every field.
    for (size_t i = needed; i < headerLength; ++i)
        if (bytes[i] != 0)
            return bad("the header length " + std::to_string(headerLength) +
                       " does not match its field list (" + std::to_string(needed) + " bytes)");

    uint64_t present = (size - headerLength) / recordLength;
    uint32_t usable = count;
    for (int attempt = 0; count > present && !options_.exclusive && attempt < 3; ++attempt) {
        // Another station may have undone a unfinished append in between:
        // the count and the size are read again.
        unsigned char c[8];
        s = file_.readAt(0, c, sizeof c);
        if (s)
            s = file_.size(size);
        if (!s)
            return s;
        usable = count = getLe32(c + 4);
        present = size >= headerLength ? (size - headerLength) / recordLength : 0;
    }
    if (count > present) {
        if (!options_.exclusive)
            return Status::error(ErrorCode::Corrupt,
                                 "Table " + path_ +
                                     " is shorter than its header says: " + std::to_string(count) +
                                     " records expected, " + std::to_string(present) + " present");
        // Opened exclusively to repair it: the records the file holds are
        // used, and the next commit writes the corrected count.
        usable = uint32_t(present);
        headerDirty_ = true;
    }

    if (usable > 0) {
        char flag = 0;
        s = file_.readAt(headerLength, &flag, 1);
        if (!s)
            return s;
        if (flag != ' ' && flag != '*')
            return bad("its first record does not start where the header says (header length " +
                       std::to_string(headerLength) + ")");
    }

    version_ = version;
    tableFlags_ = h[kTableFlagsOffset];
    lastUpdate_ = {1900 + h[1], h[2], h[3]};
    recordCount_ = usable;
    headerLength_ = headerLength;
    recordLength_ = recordLength;
    fields_ = std::move(fields);
    return {};
}

Status Table::close()
{
    if (!open_) {
        resetState();
        return {};
    }
    // A settling the open began and nobody finished (the open was refused):
    // the journal stays live for the next opener.
    abandonSettlingJournal();
    Status s = commitImpl();
    // What this opener committed reaches the files on the disk as it goes,
    // so that the journal can go too.
    if (s && !options_.readOnly && journal_.madeUnitsSinceCheckpoint())
        s = checkpoint();
    eraseJournalIfLast();
    resetState();
    return s;
}

// The last opener erases the journal: an exclusive one, or a shared one
// that finds no other opener while it holds the commit lock (the others
// look the journal up by name at every unit), once the journal holds no
// unit left unfinished. First images left in it are of units whose openers
// are gone (each flushes its own at close): the files are flushed as they
// stand, which lets them go. A reader takes the commit lock shared, which
// keeps writers out as well. Best effort: a journal left (one this opener
// may not erase, or a flush that failed) is the next last opener's to
// erase.
//
// Under the commit lock no opener is in the middle of a unit: a unit the
// journal still holds unfinished is one whose writer stopped. A close does
// not settle it, as it cannot check the keys of what the unit wrote: the
// journal stays for the next opener (leftUnfinishedAtClose), and an opener
// with the table's indexes that closes settles it with a new open.
void Table::eraseJournalIfLast()
{
    if (journal_.settling() || !fileExists(journal_.path()))
        return;
    bool erase = options_.exclusive && !file_.readOnly();
    bool unlockAfter = false;
    const File::LockKind kind =
        file_.readOnly() ? File::LockKind::Shared : File::LockKind::Exclusive;
    bool hot = false, images = false;
    if (!erase && (fileLocked_ || file_.tryLock(kAppendLock, 1, kind))) {
        unlockAfter = !fileLocked_;
        if (journal_.isHot(hot).ok() && hot)
            leftUnfinished_ = true;
        erase = !file_.lockedByOthers(kOpenModeLock, 1, File::LockKind::Exclusive);
    }
    erase = erase && journal_.isHot(hot).ok() && !hot && journal_.holdsImages(images).ok();
    if (erase && images)
        erase = journal_.checkpoint().ok() && journal_.holdsImages(images).ok();
    if (erase && !images)
        (void)journal_.close(true);
    if (unlockAfter)
        (void)file_.unlock(kAppendLock, 1);
}

// ---------------------------------------------------------------------------
// Header

Status Table::readCountFromFile(uint32_t &count, Ymd &updated, uint64_t *sizeOut,
                                unsigned char *head) const
{
    // Appends write the record before the count, so the count is read first:
    // the file then holds at least what it says. A unit rolled back by
    // another station in between can cut the file; a fresh read then agrees.
    uint64_t present = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        unsigned char h[8];
        Status s = file_.readAt(0, h, sizeof h);
        uint64_t size = 0;
        if (s)
            s = file_.size(size);
        if (!s)
            return s;
        count = getLe32(h + 4);
        updated = {1900 + h[1], h[2], h[3]};
        present = size >= headerLength_ ? (size - headerLength_) / recordLength_ : 0;
        if (count <= present) {
            if (sizeOut)
                *sizeOut = size;
            if (head)
                std::memcpy(head, h, sizeof h);
            return {};
        }
    }
    return Status::error(ErrorCode::Corrupt,
                         "Table " + path_ +
                             " is shorter than its header says: " + std::to_string(count) +
                             " records expected, " + std::to_string(present) + " present");
}

Status Table::refreshRecordCount()
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    // An exclusive opener is the only writer: its own count is the truth;
    // so is the count a settling raised, under the append lock.
    if (options_.exclusive || settle_.pending)
        return {};
    uint32_t count = 0;
    Ymd updated;
    Status s = readCountFromFile(count, updated);
    if (!s)
        return s;
    recordCount_ = count;
    lastUpdate_ = updated;
    return {};
}

// ---------------------------------------------------------------------------
// Fields

int Table::fieldIndex(std::string_view name) const
{
    if (name.size() > 10)
        name = name.substr(0, 10);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const std::string &n = fields_[i].name;
        if (n.size() != name.size())
            continue;
        size_t k = 0;
        while (k < n.size() && upper(name[k]) == n[k])
            ++k;
        if (k == n.size())
            return int(i);
    }
    return -1;
}

Status Table::fieldByName(std::string_view name, int &index) const
{
    index = open_ ? fieldIndex(name) : -1;
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (index < 0)
        return Status::error(ErrorCode::NotFound,
                             "Field " + std::string(name) + " does not exist in " + path_);
    return {};
}

Status Table::checkField(int field) const
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (field < 0 || size_t(field) >= fields_.size())
        return Status::error(ErrorCode::InvalidArgument, "Field number " +
                                                             std::to_string(field + 1) +
                                                             " does not exist in " + path_);
    return {};
}

Status Table::loadRecord() const
{
    if (loaded_)
        return {};
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (eof_ || recno_ == 0 || recno_ > recordCount_) {
        buffer_ = blank_;
        loaded_ = true;
        return {};
    }
    if (readAheadRuns_ > 0 && loadFromReadAhead()) {
        loaded_ = true;
        return {};
    }
    size_t got = 0;
    Status s = file_.readSomeAt(headerLength_ + uint64_t(recno_ - 1) * recordLength_,
                                buffer_.data(), recordLength_, got);
    if (s && got != recordLength_)
        s = Status::error(ErrorCode::Corrupt, "Record " + std::to_string(recno_) + " of " + path_ +
                                                  " cannot be read: the file ends inside it");
    if (!s) {
        buffer_ = blank_;
        return s;
    }
    loaded_ = true;
    return {};
}

void Table::endReadAhead()
{
    if (readAheadRuns_ > 0 && --readAheadRuns_ == 0)
        dropReadAhead();
}

void Table::dropReadAhead() const
{
    ahead_.clear();
    aheadFirst_ = aheadCount_ = 0;
}

// Copies the current record from the block read ahead, reading a new block
// (forward from the record, or backward to it when the walk goes that way)
// when the block does not hold it. False when no whole record could be read
// that way; the caller then reads the record on its own.
bool Table::loadFromReadAhead() const
{
    if (recordLength_ == 0)
        return false;
    if (recno_ < aheadFirst_ || recno_ >= aheadFirst_ + aheadCount_) {
        constexpr size_t kBlockBytes = 64 * 1024;
        const uint32_t per = uint32_t(std::max<size_t>(1, kBlockBytes / recordLength_));
        const bool backward = aheadCount_ > 0 && recno_ < aheadFirst_;
        uint32_t first = recno_;
        if (backward)
            first = recno_ > per ? recno_ - per + 1 : 1;
        const uint32_t last = std::min<uint64_t>(uint64_t(first) + per - 1, recordCount_);
        dropReadAhead();
        if (last < recno_)
            return false;
        ahead_.resize(size_t(last - first + 1) * recordLength_);
        size_t got = 0;
        Status s = file_.readSomeAt(headerLength_ + uint64_t(first - 1) * recordLength_,
                                    ahead_.data(), ahead_.size(), got);
        const uint32_t whole = s ? uint32_t(got / recordLength_) : 0;
        if (whole == 0 || first + whole <= recno_) {
            dropReadAhead();
            return false;
        }
        aheadFirst_ = first;
        aheadCount_ = whole;
    }
    buffer_.assign(ahead_, size_t(recno_ - aheadFirst_) * recordLength_, recordLength_);
    return true;
}

std::string_view Table::rawField(int index) const
{
    if (!checkField(index).ok())
        return {};
    (void)loadRecord(); // a failed read is not reported here
    const FieldInfo &f = fields_[size_t(index)];
    return std::string_view(buffer_).substr(1 + f.offset, f.width);
}

std::string Table::memoText(int index) const
{
    std::string text;
    if (!getMemoImpl(index, text).ok())
        text.clear();
    return text;
}

bool Table::isDeleted() const
{
    if (!open_ || eof_)
        return false;
    (void)loadRecord(); // a failed read is not reported here
    return buffer_[0] == '*';
}

namespace
{
// The memo block number field `f` of `record` holds; false when it holds
// none.
bool memoBlockIn(std::string_view record, const FieldInfo &f, uint32_t &block)
{
    block = 0;
    const std::string_view raw = record.substr(1 + f.offset, f.width);
    if (f.width == 4) {
        // Visual FoxPro keeps the block number as a binary integer.
        block = getLe32(reinterpret_cast<const unsigned char *>(raw.data()));
        return true;
    }
    uint64_t v = 0;
    for (char c : trimBlanks(raw))
        if (!isDigit(c) || (v = v * 10 + uint64_t(c - '0')) > UINT32_MAX)
            return false;
    block = uint32_t(v);
    return true;
}
} // namespace

Status Table::memoBlock(int field, uint32_t &block) const
{
    const FieldInfo &f = fields_[size_t(field)];
    if (!memoBlockIn(buffer_, f, block))
        return Status::error(ErrorCode::Corrupt, "Memo field " + f.name + " of record " +
                                                     std::to_string(recno()) + " in " + path_ +
                                                     " holds no block number");
    return {};
}

Status Table::requireWritable(const char *what) const
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (options_.readOnly)
        return Status::error(ErrorCode::ReadOnly, std::string("Cannot ") + what + ": table " +
                                                      path_ + " is open read-only");
    return {};
}

Status Table::requireExclusive(const char *what) const
{
    Status s = requireWritable(what);
    if (s && !options_.exclusive)
        s = Status::error(ErrorCode::InvalidArgument, std::string("Cannot ") + what + " " + path_ +
                                                          ": it must be opened exclusively");
    return s;
}

// Checks that the current record may be changed, reads it and tells the
// change handler before its first change.
Status Table::prepareRecordWrite()
{
    Status s = requireWritable("change a record");
    if (!s)
        return s;
    if (eof_)
        return Status::error(ErrorCode::NotPositioned, "No current record in " + path_);
    if (!options_.exclusive && !fileLocked_ && locks_.count(recno_) == 0)
        return Status::error(ErrorCode::Busy, "Record " + std::to_string(recno_) + " of " + path_ +
                                                  " is not locked");
    s = loadRecord();
    if (!s)
        return s;
    if (!announced_) {
        storedKnown_ = !newRecord_ && (options_.exclusive || ownAppend_ == recno_);
        if (storedKnown_)
            stored_ = buffer_;
    }
    if (!announced_ && handler_) {
        s = handler_->beforeRecordChange(*this);
        if (!s)
            return s;
    }
    announced_ = true;
    return {};
}

Status Table::prepareWrite(int field)
{
    Status s = checkField(field);
    return s ? prepareRecordWrite() : s;
}

void Table::setField(int field, std::string_view bytes)
{
    const FieldInfo &f = fields_[size_t(field)];
    std::memcpy(buffer_.data() + 1 + f.offset, bytes.data(), f.width);
    dirty_ = true;
}

// Shared tables: every unit is made under the commit lock (the append lock
// byte, which other xBase programs take while they append), and a unit
// another station left half done is undone first. The file lock covers it.
Status Table::lockForUnit(bool &taken)
{
    taken = false;
    if (options_.exclusive || fileLocked_ || settle_.locked || commitHeld_ || journalLocked_)
        return {};
    Status s = takeCommitLock("Cannot write to " + path_ + ": another user holds its header lock");
    taken = s.ok();
    return s;
}

Status Table::takeCommitLock(const std::string &busy)
{
    // Settled once, the unit is gone; another writer that stops just then
    // leaves one more, and a third is taken as the lock staying busy.
    constexpr int kSettlings = 2;
    for (int settled = 0;; ++settled) {
        Status s =
            file_.lockWithin(kAppendLock, 1, File::LockKind::Exclusive, kAppendLockWaitSeconds);
        if (s.code() == ErrorCode::Busy)
            return Status::error(ErrorCode::Busy, busy);
        if (!s)
            return s;
        bool hot = false;
        s = journal_.isHot(hot);
        if (s && !hot)
            return {};
        unlockAfterUnit(true);
        if (s && settled == kSettlings)
            s = Status::error(ErrorCode::Busy, busy);
        if (s)
            s = settleLeftChange();
        if (!s)
            return s;
    }
}

// A unit left unfinished by a program that stopped, met by a unit or a read
// of this opener: the layer with the indexes settles it as an opener does;
// an opener without one (no orders of its own to check) puts it back here.
Status Table::settleLeftChange()
{
    if (options_.readOnly || file_.readOnly())
        return leftChangeRefused();
    if (handler_)
        return handler_->settleLeftChange(*this);
    bool done = false;
    return settleHere(done);
}

// The settling of a unit left unfinished, under the commit lock (shared);
// one another station holds past the wait is its unit in the making (or
// its settling). A settling kept open for the check keeps the lock.
Status Table::settleHere(bool &settled)
{
    settled = false;
    bool locked = false;
    if (!options_.exclusive) {
        Status s =
            file_.lockWithin(kAppendLock, 1, File::LockKind::Exclusive, kAppendLockWaitSeconds);
        if (s.code() == ErrorCode::Busy)
            return {};
        if (!s)
            return s;
        locked = true;
    }
    Status s = journal_.recover(settled);
    settledHow_ = s ? journal_.settled() : Journal::Settled::None;
    if (s && journal_.settling() && locked) {
        journalLocked_ = true;
        return s;
    }
    unlockAfterUnit(locked);
    return s;
}

// A read-only opener that finds a unit left unfinished: under the commit
// lock (shared, so no writer is in the middle of a unit) one still live is a
// stopped writer's, and the table is refused. A busy lock says nothing of
// the unit: it may be a writer's in the making, or a stopped writer's that
// another opener is settling, or one that nobody settles while another
// holds the lock for something else. So the reader looks again until it has
// the lock or the unit is no longer live (settled, or finished by its
// writer: what an open that finds no live unit reads on at once); a lock
// that stays busy past kLeftChangeWaitSeconds refuses the table, as the
// reader cannot tell.
Status Table::refuseLeftChange()
{
    const bool alone = options_.exclusive && !file_.readOnly(); // nobody else has the table open
    EngineClock &clock = service<EngineClock>();
    const double start = clock.elapsed();
    for (;;) {
        Status s;
        if (!alone) {
            s = file_.lockWithin(kAppendLock, 1, File::LockKind::Shared, kAppendLockWaitSeconds);
            if (!s && s.code() != ErrorCode::Busy)
                return s;
        }
        const bool locked = s.ok() && !alone;
        bool hot = false;
        Status h = journal_.isHot(hot);
        unlockAfterUnit(locked);
        if (!h || !hot)
            return h;
        if (s)
            return leftChangeRefused();
        if (clock.elapsed() - start >= kLeftChangeWaitSeconds)
            return Status::error(ErrorCode::Busy,
                                 "Table " + path_ + " cannot be read now: its journal " +
                                     journal_.path() +
                                     " holds a change not yet finished, and another user has "
                                     "held its header lock for " +
                                     std::to_string(int(kLeftChangeWaitSeconds)) +
                                     " seconds. Try again once that user's work is done.");
    }
}

// The reader cannot put the change right: an opener that may write to the
// table does, at its open, and that is who the text sends the user to.
Status Table::leftChangeRefused() const
{
    return Status::error(ErrorCode::Corrupt,
                         "Table " + path_ +
                             " holds a change left unfinished by a program that stopped (its "
                             "journal " +
                             journal_.path() +
                             "), and is not read half made. It is put right when the table is "
                             "opened by a user or station that may write to it: have it opened "
                             "there once, then open it here again.");
}

Status Table::finishSettlingJournal()
{
    Status s = journal_.finishSettling();
    unlockAfterUnit(std::exchange(journalLocked_, false));
    if (s)
        eraseJournalIfLast();
    return s;
}

void Table::abandonSettlingJournal()
{
    journal_.abandonSettling();
    unlockAfterUnit(std::exchange(journalLocked_, false));
}

// The records the unit settled at open wrote, from the places it wrote in
// this table's file (a record it appended that putting it back cut off is
// gone).
void Table::noteSettledRecords()
{
    settledRecords_.clear();
    if (settledHow_ == Journal::Settled::None || recordLength_ == 0)
        return;
    for (const Journal::Place &place : journal_.settledPlaces()) {
        const uint64_t end = place.offset + place.length;
        if (end <= headerLength_ || !file_.isFile(place.path))
            continue;
        const uint64_t first =
            (std::max<uint64_t>(place.offset, headerLength_) - headerLength_) / recordLength_ + 1;
        uint64_t last = (end - 1 - headerLength_) / recordLength_ + 1;
        if (settledHow_ == Journal::Settled::Undone)
            last = std::min<uint64_t>(last, recordCount_);
        for (uint64_t r = first; r <= last && r <= UINT32_MAX; ++r)
            settledRecords_.push_back(uint32_t(r));
    }
    std::sort(settledRecords_.begin(), settledRecords_.end());
    settledRecords_.erase(std::unique(settledRecords_.begin(), settledRecords_.end()),
                          settledRecords_.end());
}

void Table::unlockAfterUnit(bool taken)
{
    if (taken)
        (void)file_.unlock(kAppendLock, 1); // the lock also ends when the table closes
}

// The header's date (and, with `withCount`, the record count) joins the
// unit; the date only when it is not today's already.
void Table::queueHeader(bool withCount)
{
    const Ymd today = ymdFromJulian(service<EngineClock>().julianToday());
    if (!withCount && today.year == lastUpdate_.year && today.month == lastUpdate_.month &&
        today.day == lastUpdate_.day)
        return;
    unsigned char b[7];
    b[0] = static_cast<unsigned char>(today.year - 1900);
    b[1] = static_cast<unsigned char>(today.month);
    b[2] = static_cast<unsigned char>(today.day);
    putLe32(b + 3, recordCount_);
    const size_t length = withCount ? 7 : 3;
    dropReadAhead();
    journal_.write(file_, 1, std::string_view(reinterpret_cast<const char *>(b), length),
                   headKnown_ ? std::string_view(reinterpret_cast<const char *>(head_) + 1, length)
                              : std::string_view());
    std::memcpy(headQueued_, b, length);
    headQueuedLength_ = length;
}

// After a unit: what it wrote of the header is what the file holds (an
// exclusive opener keeps it); a shared opener knows the header again only
// when it next reads it under the append lock.
void Table::unitMade(bool made)
{
    if (made && headKnown_ && options_.exclusive)
        std::memcpy(head_ + 1, headQueued_, headQueuedLength_);
    else
        headKnown_ = false;
    headQueuedLength_ = 0;
}

// Makes the unit when every step of it went well (the header queued first
// when `withHeader`), else lets it go; the table learns which.
Status Table::finishUnit(Status s, bool withHeader)
{
    if (s) {
        if (withHeader)
            queueHeader(true);
        s = journal_.commit();
    } else {
        journal_.abandon();
    }
    unitMade(s.ok());
    return s;
}

// Gives the memo texts of the current record their blocks (queued in the
// unit) and puts the block numbers in the record. `saved` keeps the fields'
// old bytes, to put back when the unit is not made.
Status Table::placePendingMemos(std::vector<std::pair<int, std::string>> &saved)
{
    for (const auto &[field, text] : pendingMemos_) {
        const FieldInfo &f = fields_[size_t(field)];
        saved.emplace_back(field, buffer_.substr(1 + f.offset, f.width));
        uint32_t oldBlock = 0;
        if (!memoBlock(field, oldBlock))
            oldBlock = 0; // an unreadable block number: the text goes to new blocks
        uint32_t block = 0;
        Status s = memo_.queueWrite(journal_, text, oldBlock, block);
        if (!s)
            return s;
        std::string bytes(f.width, ' ');
        if (f.width == 4) {
            putLe32(reinterpret_cast<unsigned char *>(bytes.data()), block);
        } else if (block != 0) {
            std::string digits = std::to_string(block);
            bytes.replace(f.width - digits.size(), digits.size(), digits);
        }
        std::memcpy(buffer_.data() + 1 + f.offset, bytes.data(), f.width);
    }
    return {};
}

// The record, its memos and its keys as one unit: the memo blocks are placed
// first (the record holds their numbers), the index layer computes the keys,
// and the record is queued before its keys; a new record is counted in the
// header after them.
Status Table::writeRecordInUnit()
{
    dropReadAhead();
    const uint64_t at = headerLength_ + uint64_t(recno_ - 1) * recordLength_;
    if (newRecord_) {
        // A record appended in exclusive mode goes out with the end marker
        // after it.
        std::string bytes = buffer_;
        bytes += kEndMarker;
        static const char marker = kEndMarker;
        journal_.write(file_, at, bytes,
                       markerAt_ == at ? std::string_view(&marker, 1) : std::string_view());
    } else {
        journal_.write(file_, at, buffer_,
                       storedKnown_ && announced_ ? std::string_view(stored_) : std::string_view());
    }
    if (handler_) {
        Status s = handler_->beforeRecordWrite(*this);
        if (!s)
            return s;
    }
    Status s = journal_.gather();
    if (!s)
        return s;
    // A new record is counted in the same unit (on a table opened
    // exclusively: shared, the append counted it).
    queueHeader(options_.exclusive || newRecord_);
    return {};
}

Status Table::writeRecord()
{
    bool locked = false;
    Status s = lockForUnit(locked);
    if (!s)
        return s;
    s = writeRecordLocked();
    unlockAfterUnit(locked);
    return s;
}

// The unit that writes the current record, under the commit lock already
// taken.
Status Table::writeRecordLocked()
{
    journal_.begin();
    journal_.join(std::exchange(nextJoiner_, nullptr));
    std::vector<std::pair<int, std::string>> saved;
    Status s = placePendingMemos(saved);
    if (s)
        s = writeRecordInUnit();
    s = finishUnit(s, false);
    if (handler_)
        handler_->unitEnded(*this, s.ok(), false);
    if (!s) {
        markerAt_ = 0;
        for (const auto &[field, bytes] : saved) {
            const FieldInfo &f = fields_[size_t(field)];
            std::memcpy(buffer_.data() + 1 + f.offset, bytes.data(), f.width);
        }
        return s;
    }
    lastUpdate_ = ymdFromJulian(service<EngineClock>().julianToday());
    pendingMemos_.clear();
    if (newRecord_ && options_.exclusive)
        markerAt_ = headerLength_ + uint64_t(recno_) * recordLength_;
    newRecord_ = false;
    dirty_ = false;
    announced_ = false;
    headerDirty_ = false;
    return {};
}

Status Table::markStructuralIndex(bool present)
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    bool locked = false;
    Status s = lockForUnit(locked);
    if (!s)
        return s;
    unsigned char flags = 0;
    s = file_.readAt(kTableFlagsOffset, &flags, 1);
    const unsigned char wanted =
        present ? flags | kStructuralIndexFlag : flags & ~kStructuralIndexFlag;
    if (s && wanted != flags) {
        dropReadAhead();
        journal_.begin();
        journal_.write(file_, kTableFlagsOffset,
                       std::string_view(reinterpret_cast<const char *>(&wanted), 1),
                       std::string_view(reinterpret_cast<const char *>(&flags), 1));
        s = journal_.commit();
        unitMade(s.ok());
        if (s)
            tableFlags_ = wanted;
    }
    unlockAfterUnit(locked);
    return s;
}

namespace
{
// A record left entirely blank: every byte a blank, or every byte zero.
bool blankRecord(std::string_view record)
{
    const char first = record.empty() ? ' ' : record.front();
    return (first == ' ' || first == '\0') &&
           std::all_of(record.begin(), record.end(), [first](char c) { return c == first; });
}
} // namespace

Status Table::beginSettlingCount()
{
    if (!open_ || options_.readOnly || file_.readOnly() || settle_.pending ||
        !(tableFlags_ & kStructuralIndexFlag))
        return {};
    // A first look without the lock: a file that ends with the counted
    // records (and its end-of-file byte) has nothing to settle.
    auto lookPast = [&](uint32_t count, uint64_t &size, bool &past) -> Status {
        past = false;
        Status r = file_.size(size);
        const uint64_t end = headerLength_ + uint64_t(count) * recordLength_;
        if (!r || size <= end)
            return r;
        char last = 0;
        if (size == end + 1)
            r = file_.readAt(end, &last, 1);
        past = r.ok() && (size > end + 1 || last != kEndMarker);
        return r;
    };
    uint64_t size = 0;
    bool past = false;
    Status s = lookPast(recordCount_, size, past);
    if (!s || !past)
        return s;
    // Under the append lock, exclusive too: another program that knows
    // nothing of the open mode appends under it alone.
    bool locked = false;
    if (options_.exclusive && !fileLocked_) {
        s = file_.lockWithin(kAppendLock, 1, File::LockKind::Exclusive, kAppendLockWaitSeconds);
        locked = s.ok();
    } else {
        s = lockForUnit(locked);
    }
    if (s.code() == ErrorCode::Busy)
        return {}; // another station appends: what lies past the count may be its
    if (!s)
        return s;
    auto leave = [&](Status result) {
        unlockAfterUnit(locked);
        return result;
    };
    uint32_t count = recordCount_;
    if (!options_.exclusive) {
        Ymd updated;
        s = readCountFromFile(count, updated, nullptr, head_);
        if (!s)
            return leave(s);
        headKnown_ = true;
        lastUpdate_ = updated;
        recordCount_ = count;
    }
    s = lookPast(count, size, past);
    if (!s || !past)
        return leave(s);
    const uint64_t present = (size - headerLength_) / recordLength_;
    const auto heldElsewhere = lockedElsewhereNow();
    for (uint64_t r = uint64_t(count) + 1; r <= present; ++r)
        if (r > kMaxLockableRecord || heldElsewhere(uint32_t(r)))
            return leave({}); // another's record: not ours to settle

    // The records past the count, a block at a time: the last that holds
    // data ends what is counted, and every record up to it must be one.
    uint64_t memoSize = 0;
    if (hasMemo_) {
        s = memo_.file().size(memoSize);
        if (!s)
            return leave(s);
    }
    auto damaged = [&](uint64_t r, const std::string &what) {
        return Status::error(ErrorCode::Corrupt, "Table " + path_ + " is damaged: record " +
                                                     std::to_string(r) +
                                                     ", past its header's count of " +
                                                     std::to_string(count) + " records, " + what);
    };
    uint64_t lastData = count;
    std::vector<uint64_t> blankZero; // records of zero bytes before a record with data
    std::string block;
    const uint64_t perBlock = std::max<uint64_t>(1, (64 * 1024) / recordLength_);
    for (uint64_t first = uint64_t(count) + 1; first <= present; first += perBlock) {
        const uint64_t n = std::min(perBlock, present - first + 1);
        block.resize(size_t(n * recordLength_));
        s = file_.readAt(headerLength_ + (first - 1) * recordLength_, block.data(), block.size());
        if (!s)
            return leave(s);
        for (uint64_t i = 0; i < n; ++i) {
            const std::string_view record(block.data() + i * recordLength_, recordLength_);
            const uint64_t r = first + i;
            if (blankRecord(record)) {
                if (record.front() == '\0')
                    blankZero.push_back(r);
                continue;
            }
            if (record.front() != ' ' && record.front() != '*')
                return leave(damaged(r, "has the deletion flag " + hex2(uint8_t(record.front()))));
            for (const FieldInfo &f : fields_) {
                if (f.type != 'M')
                    continue;
                uint32_t memo = 0;
                if (!memoBlockIn(record, f, memo))
                    return leave(damaged(r, "holds no memo block number in field " + f.name));
                if (memo != 0 && uint64_t(memo) * memo_.blockSize() >= memoSize)
                    return leave(damaged(r, "names memo block " + std::to_string(memo) +
                                                " past the end of " + memoPath_));
            }
            lastData = r;
        }
    }
    for (uint64_t r : blankZero)
        if (r < lastData)
            return leave(damaged(r, "is all zero bytes before records that hold data"));
    // Where the file ends: after the records counted, with its end-of-file
    // byte; a lone end-of-file byte after them stays as it is.
    const uint64_t end = headerLength_ + lastData * recordLength_;
    uint64_t cutTo = 0;
    if (size > end) {
        char last = 0;
        if (size == end + 1)
            s = file_.readAt(end, &last, 1);
        if (!s)
            return leave(s);
        if (size > end + 1 || last != kEndMarker)
            cutTo = end;
    }
    settle_.pending = true;
    settle_.locked = locked;
    settle_.oldCount = count;
    settle_.count = uint32_t(lastData);
    settle_.size = size;
    settle_.cutTo = cutTo;
    settle_.blankCut = uint32_t(present - lastData);
    recordCount_ = settle_.count;
    return {};
}

Status Table::finishSettlingCount(std::string &text)
{
    text.clear();
    if (!settle_.pending)
        return {};
    const Settle settle = settle_;
    // The unit of an index file's repair, when one is being made, takes the
    // settling in: the count is written after the keys it adds.
    if (!journal_.active())
        journal_.begin();
    if (!options_.exclusive)
        journal_.lengthNow(file_, settle.size);
    dropReadAhead();
    if (settle.cutTo != 0) {
        static const char marker = kEndMarker;
        journal_.write(file_, settle.cutTo, std::string_view(&marker, 1));
        journal_.resize(file_, settle.cutTo + 1);
    }
    Status s = journal_.gather();
    if (s && settle.count != settle.oldCount)
        queueHeader(true);
    if (s)
        s = journal_.commit();
    else
        journal_.abandon();
    unitMade(s.ok());
    settle_ = {};
    unlockAfterUnit(settle.locked);
    if (!s) {
        recordCount_ = settle.oldCount;
        setEofPosition();
        return s;
    }
    if (settle.count != settle.oldCount)
        lastUpdate_ = ymdFromJulian(service<EngineClock>().julianToday());
    if (options_.exclusive && settle.cutTo != 0)
        markerAt_ = settle.cutTo;
    text = "Table " + path_ + ": past its header's count of " + std::to_string(settle.oldCount) +
           " records, left by a program that stopped,";
    if (settle.count != settle.oldCount)
        text += settle.count == settle.oldCount + 1
                    ? " record " + std::to_string(settle.count) + " was counted"
                    : " records " + std::to_string(settle.oldCount + 1) + " to " +
                          std::to_string(settle.count) + " were counted";
    if (settle.count != settle.oldCount && settle.cutTo != 0)
        text += " and";
    if (settle.cutTo != 0)
        text += settle.blankCut == 0 ? " part of a record was cut off"
                : settle.blankCut == 1
                    ? " a blank record was cut off"
                    : " " + std::to_string(settle.blankCut) + " blank records were cut off";
    return {};
}

Status Table::holdCommitLock(bool atOnce)
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (options_.exclusive || fileLocked_ || settle_.locked || commitHeld_ || journalLocked_)
        return {};
    if (!atOnce)
        return lockForUnit(commitHeld_);
    // A unit left unfinished is not put back here: that locks the index
    // file, whose lock the caller holds.
    Status s = file_.tryLock(kAppendLock, 1, File::LockKind::Exclusive);
    if (!s)
        return s;
    bool hot = false;
    s = journal_.isHot(hot);
    if (s && hot)
        s = Status::error(ErrorCode::Busy, "Table " + path_ + " holds a unit left unfinished");
    if (!s) {
        unlockAfterUnit(true);
        return s;
    }
    commitHeld_ = true;
    return {};
}

void Table::releaseCommitLock()
{
    unlockAfterUnit(std::exchange(commitHeld_, false));
}

void Table::abandonSettlingCount()
{
    if (!settle_.pending)
        return;
    recordCount_ = settle_.oldCount;
    unlockAfterUnit(settle_.locked);
    settle_ = {};
    setEofPosition();
}

// The header alone as a unit (the date, and for an exclusive opener the
// count it corrected).
Status Table::writeHeaderOnly()
{
    bool locked = false;
    Status s = lockForUnit(locked);
    if (!s)
        return s;
    journal_.begin();
    queueHeader(options_.exclusive);
    s = journal_.commit();
    unitMade(s.ok());
    unlockAfterUnit(locked);
    if (s) {
        lastUpdate_ = ymdFromJulian(service<EngineClock>().julianToday());
        headerDirty_ = false;
    }
    return s;
}

// Writes a changed record before the position moves; the next access reads
// the new record.
Status Table::leaveRecord()
{
    if (dirty_) {
        Status s = writeRecord();
        if (!s)
            return s;
    }
    loaded_ = false;
    announced_ = false;
    ownAppend_ = 0;
    return {};
}

// Right-aligns the decimal `text` in the field with its number of decimals,
// rounding half away from zero on the decimal digits themselves.
Status Table::formatNumber(int field, std::string_view text, std::string &out) const
{
    const FieldInfo &f = fields_[size_t(field)];
    bool negative = false;
    std::string whole, fraction;
    if (!splitDecimal(text, negative, whole, fraction))
        return Status::error(ErrorCode::InvalidArgument, "\"" + std::string(text) +
                                                             "\" is not a number for field " +
                                                             f.name + " of " + path_);
    const size_t decimals = f.decimals;
    if (fraction.size() > decimals) {
        const bool up = fraction[decimals] >= '5';
        fraction.resize(decimals);
        if (up) {
            std::string digits = whole + fraction;
            size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0)
                digits.insert(digits.begin(), '1');
            else
                ++digits[i - 1];
            whole = digits.substr(0, digits.size() - decimals);
            fraction = digits.substr(digits.size() - decimals);
        }
    } else {
        fraction.append(decimals - fraction.size(), '0');
    }
    size_t lead = 0;
    while (lead + 1 < whole.size() && whole[lead] == '0')
        ++lead;
    whole.erase(0, lead);
    if (whole.empty())
        whole = "0";
    const bool zero =
        std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; }) &&
        std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    std::string result = (negative && !zero ? "-" : "") + whole;
    if (decimals > 0)
        result += "." + fraction;
    if (result.size() > f.width)
        return Status::error(ErrorCode::Overflow, "The number " + result + " does not fit field " +
                                                      f.name + " (" + std::to_string(f.width) +
                                                      "," + std::to_string(f.decimals) + ") of " +
                                                      path_);
    out.assign(f.width - result.size(), ' ');
    out += result;
    return {};
}

Status Table::getRawImpl(int field, std::string &out) const
{
    out.clear();
    Status s = checkField(field);
    if (s)
        s = loadRecord();
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    out.assign(buffer_, 1 + f.offset, f.width);
    return {};
}

Status Table::getTextImpl(int field, std::string &out) const
{
    out.clear();
    Status s = checkField(field);
    if (!s)
        return s;
    const char type = fields_[size_t(field)].type;
    if (type == 'M')
        return getMemoImpl(field, out);
    std::string raw;
    s = getRawImpl(field, raw);
    if (!s)
        return s;
    out.assign(type == 'C' ? trimTrailingBlanks(raw) : trimBlanks(raw));
    return {};
}

Status Table::putTextImpl(int field, std::string_view text)
{
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    std::string bytes;
    switch (f.type) {
    case 'M':
        return putMemoImpl(field, text);
    case 'N':
    case 'F': {
        std::string_view t = trimBlanks(text);
        if (t.empty())
            bytes.assign(f.width, ' ');
        else if (!(s = formatNumber(field, t, bytes)))
            return s;
        break;
    }
    case 'D': {
        std::string_view t = trimBlanks(text);
        if (!t.empty() && (julianFromDtos(t) <= 0 || f.width != 8))
            return Status::error(ErrorCode::InvalidArgument,
                                 "\"" + std::string(text) +
                                     "\" is not a date (YYYYMMDD) for field " + f.name + " of " +
                                     path_);
        bytes.assign(f.width, ' ');
        bytes.replace(0, t.size(), t);
        break;
    }
    case 'L': {
        std::string_view t = trimBlanks(text);
        bytes.assign(f.width, ' ');
        if (t.size() == 1 && std::strchr("TtYy", t[0]))
            bytes[0] = 'T';
        else if (t.size() == 1 && std::strchr("FfNn", t[0]))
            bytes[0] = 'F';
        else if (!t.empty())
            return Status::error(ErrorCode::InvalidArgument,
                                 "\"" + std::string(text) + "\" is not a logical value for field " +
                                     f.name + " of " + path_);
        break;
    }
    default:
        if (text.size() > f.width)
            return Status::error(ErrorCode::Overflow, "A text of " + std::to_string(text.size()) +
                                                          " characters does not fit field " +
                                                          f.name + " (" + std::to_string(f.width) +
                                                          ") of " + path_);
        bytes.assign(text);
        bytes.append(f.width - text.size(), ' ');
        break;
    }
    s = prepareWrite(field);
    if (!s)
        return s;
    setField(field, bytes);
    return {};
}

Status Table::getNumberImpl(int field, double &out) const
{
    out = 0;
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (f.type != 'N' && f.type != 'F')
        return Status::error(ErrorCode::InvalidArgument,
                             "Field " + f.name + " of " + path_ + " is not a number field");
    s = loadRecord();
    if (!s)
        return s;
    std::string_view raw = std::string_view(buffer_).substr(1 + f.offset, f.width);
    if (!parseStoredNumber(raw, out)) {
        out = 0;
        return Status::error(ErrorCode::Corrupt, "Field " + f.name + " of record " +
                                                     std::to_string(recno()) + " in " + path_ +
                                                     " holds \"" + std::string(raw) +
                                                     "\", which is not a number");
    }
    return {};
}

// The bytes field `field` holds for `value`.
Status Table::numberBytes(int field, double value, std::string &bytes) const
{
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (f.type != 'N' && f.type != 'F')
        return Status::error(ErrorCode::InvalidArgument,
                             "Field " + f.name + " of " + path_ + " is not a number field");
    if (!std::isfinite(value))
        return Status::error(ErrorCode::Overflow,
                             "An infinite number does not fit field " + f.name + " of " + path_);
    // The shortest decimal that reads back as `value`: rounding works on
    // these digits, so 1.005 rounds up as written, not as its binary
    // neighbour 1.00499999....
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return Status::error(ErrorCode::Overflow,
                             "The number does not fit field " + f.name + " of " + path_);
    return formatNumber(field, std::string_view(buf, size_t(r.ptr - buf)), bytes);
}

Status Table::putNumberImpl(int field, double value)
{
    std::string bytes;
    Status s = numberBytes(field, value, bytes);
    if (s)
        s = prepareWrite(field);
    if (!s)
        return s;
    setField(field, bytes);
    return {};
}

Status Table::getDateImpl(int field, JulianDay &out) const
{
    out = 0;
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (f.type != 'D')
        return Status::error(ErrorCode::InvalidArgument,
                             "Field " + f.name + " of " + path_ + " is not a date field");
    s = loadRecord();
    if (!s)
        return s;
    std::string_view raw = std::string_view(buffer_).substr(1 + f.offset, f.width);
    JulianDay d = julianFromDtos(raw);
    if (d < 0)
        return Status::error(ErrorCode::Corrupt, "Field " + f.name + " of record " +
                                                     std::to_string(recno()) + " in " + path_ +
                                                     " holds \"" + std::string(raw) +
                                                     "\", which is not a date");
    out = d;
    return {};
}

Status Table::putDateImpl(int field, JulianDay day)
{
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (f.type != 'D')
        return Status::error(ErrorCode::InvalidArgument,
                             "Field " + f.name + " of " + path_ + " is not a date field");
    std::string bytes(f.width, ' ');
    if (day != 0) {
        Ymd ymd = ymdFromJulian(day);
        if (day < 0 || ymd.year < 1 || ymd.year > 9999 || f.width != 8)
            return Status::error(ErrorCode::InvalidArgument, "Day " + std::to_string(day) +
                                                                 " cannot be stored in field " +
                                                                 f.name + " of " + path_);
        bytes = dtosFromJulian(day);
    }
    s = prepareWrite(field);
    if (!s)
        return s;
    setField(field, bytes);
    return {};
}

Status Table::getLogicalImpl(int field, bool &out) const
{
    out = false;
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (f.type != 'L')
        return Status::error(ErrorCode::InvalidArgument,
                             "Field " + f.name + " of " + path_ + " is not a logical field");
    s = loadRecord();
    if (!s)
        return s;
    const char c = buffer_[1 + f.offset];
    out = c == 'T' || c == 't' || c == 'Y' || c == 'y';
    return {};
}

Status Table::putLogicalImpl(int field, bool value)
{
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (f.type != 'L')
        return Status::error(ErrorCode::InvalidArgument,
                             "Field " + f.name + " of " + path_ + " is not a logical field");
    s = prepareWrite(field);
    if (!s)
        return s;
    std::string bytes(f.width, ' ');
    bytes[0] = value ? 'T' : 'F';
    setField(field, bytes);
    return {};
}

Status Table::checkFlagField(int field) const
{
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (f.type != 'L' || f.width != 1)
        return Status::error(ErrorCode::InvalidArgument, "Field " + f.name + " of " + path_ +
                                                             " is not a one-byte logical field");
    return {};
}

Status Table::putLogicalInPlace(int field, const std::vector<std::pair<uint32_t, bool>> &changes)
{
    if (Status s = checkFlagField(field); !s)
        return s;
    std::vector<std::pair<uint32_t, std::string>> bytes;
    bytes.reserve(changes.size());
    for (const auto &[recno, value] : changes)
        bytes.emplace_back(recno, std::string(1, value ? 'T' : 'F'));
    return writeFieldInPlace(field, std::move(bytes));
}

Status Table::visitInPlace(
    int field, uint32_t first, uint32_t last,
    const std::function<std::optional<bool>(uint32_t recno, std::string_view record)> &visit)
{
    Status s = checkFlagField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (options_.readOnly)
        return Status::error(ErrorCode::ReadOnly, "Table " + path_ + " is open read-only");
    if (!options_.exclusive && !fileLocked_)
        return Status::error(ErrorCode::Busy, "Table " + path_ + " is not locked");
    // A change of the current record still in the buffer goes first.
    if (dirty_ && !(s = writeRecord()))
        return s;
    dropReadAhead();
    first = std::max<uint32_t>(first, 1);
    last = std::min(last, recordCount_);
    if (first > last || recordLength_ == 0)
        return {};
    constexpr size_t kBlockBytes = 256 * 1024;
    const uint32_t per = uint32_t(std::max<size_t>(1, kBlockBytes / recordLength_));
    const size_t at = 1 + size_t(f.offset);
    std::string block;
    bool changed = false;
    for (uint64_t from = first; from <= last;) {
        const uint32_t count = uint32_t(std::min<uint64_t>(per, last - from + 1));
        const uint64_t offset = headerLength_ + (from - 1) * recordLength_;
        block.resize(size_t(count) * recordLength_);
        if (!(s = file_.readAt(offset, block.data(), block.size())))
            return s;
        uint32_t low = count, high = 0;
        for (uint32_t k = 0; k < count; ++k) {
            char *record = block.data() + size_t(k) * recordLength_;
            const uint32_t recno = uint32_t(from + k);
            const std::optional<bool> value = visit(recno, std::string_view(record, recordLength_));
            const char byte = value && *value ? 'T' : 'F';
            if (!value || record[at] == byte)
                continue;
            record[at] = byte;
            low = std::min(low, k);
            high = k;
            if (recno == recno_) {
                if (buffer_.size() > at)
                    buffer_[at] = byte;
                if (stored_.size() > at)
                    stored_[at] = byte;
            }
        }
        if (low < count) {
            if (!(s = file_.writeAt(offset + uint64_t(low) * recordLength_,
                                    block.data() + size_t(low) * recordLength_,
                                    size_t(high - low + 1) * recordLength_)))
                return s;
            changed = true;
        }
        from += count;
    }
    if (changed)
        headerDirty_ = true; // the header's date of the last change
    return {};
}

Status Table::writeFieldInPlace(int field, std::vector<std::pair<uint32_t, std::string>> sorted)
{
    const FieldInfo &f = fields_[size_t(field)];
    Status s;
    if (options_.readOnly)
        return Status::error(ErrorCode::ReadOnly, "Table " + path_ + " is open read-only");
    if (!options_.exclusive && !fileLocked_)
        return Status::error(ErrorCode::Busy, "Table " + path_ + " is not locked");
    if (sorted.empty())
        return {};
    // A change of the current record still in the buffer goes first.
    if (dirty_ && !(s = writeRecord()))
        return s;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[recno, bytes] : sorted) {
        if (recno == 0 || recno > recordCount_)
            return Status::error(ErrorCode::InvalidArgument,
                                 "Record " + std::to_string(recno) + " is not in " + path_);
        if (bytes.size() != size_t(f.width))
            return Status::error(ErrorCode::InvalidArgument,
                                 "A value of " + std::to_string(bytes.size()) + " bytes for " +
                                     f.name + " of " + path_);
    }
    dropReadAhead();
    // Runs of records at most this many apart are read and written as one.
    constexpr uint32_t kRunRecords = 4096;
    std::string run;
    size_t i = 0;
    while (i < sorted.size()) {
        const uint32_t first = sorted[i].first;
        size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1].first - first < kRunRecords)
            ++j;
        const uint32_t last = sorted[j].first;
        const uint64_t at = headerLength_ + uint64_t(first - 1) * recordLength_;
        run.resize(size_t(last - first + 1) * recordLength_);
        s = file_.readAt(at, run.data(), run.size());
        if (!s)
            return s;
        for (size_t k = i; k <= j; ++k)
            run.replace(size_t(sorted[k].first - first) * recordLength_ + 1 + f.offset, f.width,
                        sorted[k].second);
        s = file_.writeAt(at, run.data(), run.size());
        if (!s)
            return s;
        i = j + 1;
    }
    // The current record shows its new value.
    const auto current =
        std::lower_bound(sorted.begin(), sorted.end(), recno_,
                         [](const auto &change, uint32_t recno) { return change.first < recno; });
    if (current != sorted.end() && current->first == recno_) {
        if (buffer_.size() >= 1 + f.offset + f.width)
            buffer_.replace(1 + f.offset, f.width, current->second);
        if (stored_.size() >= 1 + f.offset + f.width)
            stored_.replace(1 + f.offset, f.width, current->second);
    }
    headerDirty_ = true; // the header's date of the last change
    return {};
}

Status Table::getMemoImpl(int field, std::string &out) const
{
    out.clear();
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (f.type != 'M')
        return Status::error(ErrorCode::InvalidArgument,
                             "Field " + f.name + " of " + path_ + " is not a memo field");
    for (const auto &pending : pendingMemos_)
        if (pending.first == field) {
            out = pending.second; // written, not yet placed in the memo file
            return {};
        }
    uint32_t block = 0;
    s = loadRecord();
    if (s)
        s = memoBlock(field, block);
    if (!s || block == 0)
        return s;
    return memo_.read(block, out);
}

Status Table::putMemoImpl(int field, std::string_view text)
{
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    if (f.type != 'M')
        return Status::error(ErrorCode::InvalidArgument,
                             "Field " + f.name + " of " + path_ + " is not a memo field");
    if (f.width != 4 && f.width < 10)
        return Status::error(ErrorCode::InvalidArgument, "Memo field " + f.name + " of " + path_ +
                                                             " is too narrow to be written");
    if (!hasMemo_)
        return Status::error(ErrorCode::InvalidArgument, "Table " + path_ + " has no memo file");
    if (memo_.file().readOnly())
        return Status::error(ErrorCode::ReadOnly, "Memo file is open read-only: " + memoPath_);
    if (text.size() > UINT32_MAX - 8)
        return Status::error(ErrorCode::Overflow, "A memo of " + std::to_string(text.size()) +
                                                      " bytes is too long for " + memoPath_);
    s = prepareWrite(field);
    if (!s)
        return s;
    // The text goes to the memo file with the record, in one unit.
    for (auto &pending : pendingMemos_)
        if (pending.first == field) {
            pending.second.assign(text);
            dirty_ = true;
            return {};
        }
    pendingMemos_.emplace_back(field, std::string(text));
    dirty_ = true;
    return {};
}

Status Table::getValueImpl(int field, Value &out) const
{
    out = Value();
    Status s = checkField(field);
    if (!s)
        return s;
    switch (fields_[size_t(field)].type) {
    case 'N':
    case 'F': {
        double n = 0;
        s = getNumberImpl(field, n);
        out = Value::numeric(n);
        return s;
    }
    case 'D': {
        JulianDay d = 0;
        s = getDateImpl(field, d);
        out = Value::ofDate(d);
        return s;
    }
    case 'L': {
        bool b = false;
        s = getLogicalImpl(field, b);
        out = Value::boolean(b);
        return s;
    }
    case 'M': {
        std::string text;
        s = getMemoImpl(field, text);
        out = Value::character(std::move(text));
        return s;
    }
    default: {
        std::string raw;
        s = getRawImpl(field, raw);
        out = Value::character(std::move(raw));
        return s;
    }
    }
}

Status Table::putValueImpl(int field, const Value &v)
{
    Status s = checkField(field);
    if (!s)
        return s;
    const FieldInfo &f = fields_[size_t(field)];
    ValueType wanted = ValueType::Character;
    switch (f.type) {
    case 'N':
    case 'F':
        wanted = ValueType::Numeric;
        break;
    case 'D':
        wanted = ValueType::Date;
        break;
    case 'L':
        wanted = ValueType::Logical;
        break;
    default:
        break;
    }
    if (v.type != wanted) {
        static const char *const names[] = {"character", "numeric", "date", "logical"};
        return Status::error(ErrorCode::InvalidArgument,
                             std::string("A ") + names[int(v.type)] +
                                 " value cannot be stored in field " + f.name + " (" +
                                 std::string(1, f.type) + ") of " + path_);
    }
    switch (v.type) {
    case ValueType::Numeric:
        return putNumberImpl(field, v.number);
    case ValueType::Date:
        return putDateImpl(field, v.date);
    case ValueType::Logical:
        return putLogicalImpl(field, v.logical);
    case ValueType::Character:
        break;
    }
    if (f.type == 'M')
        return putMemoImpl(field, v.text);
    // Values padded longer than the field (results of expressions) fit when
    // the excess is blanks.
    std::string_view text = v.text;
    if (text.size() > f.width && trimTrailingBlanks(text).size() <= f.width)
        text = text.substr(0, f.width);
    return putTextImpl(field, text);
}

// Public field access: by position and by name.

Status Table::getRaw(int field, std::string &out) const
{
    return getRawImpl(field, out);
}

Status Table::putRaw(int field, std::string_view bytes)
{
    Status s = checkField(field);
    if (s && bytes.size() != fields_[size_t(field)].width)
        s = Status::error(ErrorCode::InvalidArgument,
                          std::to_string(bytes.size()) + " bytes do not match the width " +
                              std::to_string(fields_[size_t(field)].width) + " of field " +
                              fields_[size_t(field)].name + " of " + path_);
    if (s)
        s = prepareWrite(field);
    if (s)
        setField(field, bytes);
    return s;
}

Status Table::getText(int field, std::string &out) const
{
    return getTextImpl(field, out);
}
Status Table::putText(int field, std::string_view text)
{
    return putTextImpl(field, text);
}
Status Table::getNumber(int field, double &out) const
{
    return getNumberImpl(field, out);
}
Status Table::putNumber(int field, double value)
{
    return putNumberImpl(field, value);
}
Status Table::storedNumber(int field, double value, double &out) const
{
    out = 0;
    std::string bytes;
    Status s = numberBytes(field, value, bytes);
    if (!s)
        return s;
    if (!parseStoredNumber(bytes, out))
        out = 0;
    return {};
}
Status Table::getDate(int field, JulianDay &out) const
{
    return getDateImpl(field, out);
}
Status Table::putDate(int field, JulianDay day)
{
    return putDateImpl(field, day);
}
Status Table::getLogical(int field, bool &out) const
{
    return getLogicalImpl(field, out);
}
Status Table::putLogical(int field, bool value)
{
    return putLogicalImpl(field, value);
}
Status Table::getMemo(int field, std::string &out) const
{
    return getMemoImpl(field, out);
}
Status Table::putMemo(int field, std::string_view text)
{
    return putMemoImpl(field, text);
}
Status Table::getValue(int field, Value &out) const
{
    return getValueImpl(field, out);
}
Status Table::putValue(int field, const Value &v)
{
    return putValueImpl(field, v);
}

#define XBASE_BY_NAME(call)                                                                        \
    int index = -1;                                                                                \
    Status s = fieldByName(field, index);                                                          \
    return s ? call : s

Status Table::getRaw(std::string_view field, std::string &out) const
{
    XBASE_BY_NAME(getRaw(index, out));
}
Status Table::putRaw(std::string_view field, std::string_view bytes)
{
    XBASE_BY_NAME(putRaw(index, bytes));
}
Status Table::getText(std::string_view field, std::string &out) const
{
    XBASE_BY_NAME(getText(index, out));
}
Status Table::putText(std::string_view field, std::string_view text)
{
    XBASE_BY_NAME(putText(index, text));
}
Status Table::getNumber(std::string_view field, double &out) const
{
    XBASE_BY_NAME(getNumber(index, out));
}
Status Table::putNumber(std::string_view field, double value)
{
    XBASE_BY_NAME(putNumber(index, value));
}
Status Table::getDate(std::string_view field, JulianDay &out) const
{
    XBASE_BY_NAME(getDate(index, out));
}
Status Table::putDate(std::string_view field, JulianDay day)
{
    XBASE_BY_NAME(putDate(index, day));
}
Status Table::getLogical(std::string_view field, bool &out) const
{
    XBASE_BY_NAME(getLogical(index, out));
}
Status Table::putLogical(std::string_view field, bool value)
{
    XBASE_BY_NAME(putLogical(index, value));
}
Status Table::getMemo(std::string_view field, std::string &out) const
{
    XBASE_BY_NAME(getMemo(index, out));
}
Status Table::putMemo(std::string_view field, std::string_view text)
{
    XBASE_BY_NAME(putMemo(index, text));
}
Status Table::getValue(std::string_view field, Value &out) const
{
    XBASE_BY_NAME(getValue(index, out));
}
Status Table::putValue(std::string_view field, const Value &v)
{
    XBASE_BY_NAME(putValue(index, v));
}

#undef XBASE_BY_NAME

// ---------------------------------------------------------------------------
// Navigation

void Table::setEofPosition()
{
    recno_ = 0;
    eof_ = true;
    bof_ = recordCount_ == 0;
    loaded_ = false;
}

// Finds the first record from `r` on in `direction` that is shown (every
// record, or those not marked deleted); 0 when there is none. Leaves the
// buffer holding the last record it looked at.
Status Table::seekVisible(uint32_t r, int direction, uint32_t &found)
{
    found = 0;
    while (r >= 1 && r <= recordCount_) {
        if (showDeleted_) {
            found = r;
            return {};
        }
        recno_ = r;
        eof_ = false;
        loaded_ = false;
        Status s = loadRecord();
        if (!s)
            return s;
        if (buffer_[0] != '*') {
            found = r;
            return {};
        }
        r = direction > 0 ? r + 1 : r - 1;
    }
    return {};
}

Status Table::goTop()
{
    return goTopImpl();
}
Status Table::goBottom()
{
    return goBottomImpl();
}
Status Table::goTo(uint32_t recno)
{
    return goToImpl(recno);
}
Status Table::skip(int64_t n)
{
    return skipImpl(n);
}

Status Table::goTopImpl()
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    Status s = leaveRecord();
    if (s && !options_.exclusive)
        s = refreshRecordCount();
    if (!s)
        return s;
    uint32_t found = 0;
    s = seekVisible(1, 1, found);
    if (!s || found == 0) {
        setEofPosition();
        bof_ = true;
        return s;
    }
    if (recno_ != found)
        loaded_ = false;
    recno_ = found;
    bof_ = eof_ = false;
    return {};
}

Status Table::goBottomImpl()
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    Status s = leaveRecord();
    if (s && !options_.exclusive)
        s = refreshRecordCount();
    if (!s)
        return s;
    uint32_t found = 0;
    s = seekVisible(recordCount_, -1, found);
    if (!s || found == 0) {
        setEofPosition();
        bof_ = true;
        return s;
    }
    if (recno_ != found)
        loaded_ = false;
    recno_ = found;
    bof_ = eof_ = false;
    return {};
}

Status Table::goToImpl(uint32_t r)
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    Status s = leaveRecord();
    if (!s)
        return s;
    // Another station may have appended the record asked for.
    if (r > recordCount_ && !options_.exclusive) {
        s = refreshRecordCount();
        if (!s)
            return s;
    }
    if (r == 0 || r > recordCount_) {
        setEofPosition();
        return {};
    }
    recno_ = r;
    bof_ = eof_ = false;
    return {};
}

Status Table::skipImpl(int64_t n)
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    Status s = leaveRecord();
    if (!s || n == 0)
        return s;
    const bool shared = !options_.exclusive;
    const uint64_t steps = n > 0 ? uint64_t(n) : uint64_t(-(n + 1)) + 1;
    uint64_t cur = 0;

    if (n > 0) {
        if (eof_)
            return {};
        bof_ = false;
        cur = recno_;
        if (showDeleted_) {
            // Every record is shown: no record needs to be looked at.
            if (cur + steps > recordCount_ && shared && !(s = refreshRecordCount()))
                return s;
            if (cur + steps > recordCount_) {
                setEofPosition();
                return {};
            }
            cur += steps;
        } else {
            for (uint64_t i = 0; i < steps; ++i) {
                uint32_t found = 0;
                s = seekVisible(uint32_t(cur + 1), 1, found);
                if (s && found == 0 && shared) {
                    // At the end: other stations may have appended since.
                    s = refreshRecordCount();
                    if (s)
                        s = seekVisible(uint32_t(cur + 1), 1, found);
                }
                if (!s)
                    return s;
                if (found == 0) {
                    setEofPosition();
                    return {};
                }
                cur = found;
            }
        }
        if (recno_ != cur)
            loaded_ = false;
        recno_ = uint32_t(cur);
        return {};
    }

    if (eof_ && shared && !(s = refreshRecordCount()))
        return s;
    if (recordCount_ == 0) {
        setEofPosition();
        return {};
    }
    cur = eof_ ? uint64_t(recordCount_) + 1 : recno_;
    bool hitTop = false;
    if (showDeleted_) {
        if (steps < cur) {
            cur -= steps;
        } else {
            cur = 1;
            hitTop = true;
        }
    } else {
        for (uint64_t i = 0; i < steps; ++i) {
            uint32_t found = 0;
            s = seekVisible(uint32_t(cur - 1), -1, found);
            if (!s)
                return s;
            if (found == 0) {
                hitTop = true;
                break;
            }
            cur = found;
        }
        if (cur > recordCount_) {
            // No record is shown at all.
            setEofPosition();
            bof_ = true;
            return {};
        }
    }
    // Passing the first shown record leaves the position on it with BOF set.
    if (recno_ != cur)
        loaded_ = false;
    recno_ = uint32_t(cur);
    eof_ = false;
    bof_ = hitTop;
    return {};
}

// ---------------------------------------------------------------------------
// Records

Status Table::deleteRecord()
{
    return setDeleted(true);
}
Status Table::recall()
{
    return setDeleted(false);
}

// The table stands on a new blank record numbered `recno`, counted in the
// header, whose fields and keys are still to be written.
void Table::standOnNewRecord(std::uint32_t recno)
{
    recordCount_ = recno;
    recno_ = recno;
    bof_ = eof_ = false;
    buffer_ = blank_;
    loaded_ = true;
    dirty_ = true;
    newRecord_ = true;
    announced_ = false;
    headerDirty_ = true;
}

Status Table::setDeleted(bool deleted)
{
    Status s = prepareRecordWrite();
    if (!s)
        return s;
    const char flag = deleted ? '*' : ' ';
    if (buffer_[0] != flag) {
        buffer_[0] = flag;
        dirty_ = true;
    }
    return {};
}

Status Table::appendBlank()
{
    return appendImpl();
}

Status Table::appendImpl()
{
    Status s = requireWritable("append a record");
    if (s)
        s = leaveRecord();
    if (!s)
        return s;
    const bool shared = !options_.exclusive;
    uint32_t count = recordCount_;
    if (!shared) {
        // Nobody else reads a table opened exclusively: the new record goes
        // to the file with its fields and keys, at commit or when the
        // position moves, and the header counts it in the same unit.
        if (count == UINT32_MAX)
            return Status::error(ErrorCode::Overflow, "Table " + path_ + " is full");
        standOnNewRecord(count + 1);
        if (handler_)
            return handler_->afterAppend(*this, false);
        return {};
    }

    // Shared: the blank record, its keys and the count that makes it
    // visible are one unit, made under the append lock.
    const bool takeAppendLock = !fileLocked_;
    if (takeAppendLock) {
        s = takeCommitLock("Cannot append to " + path_ + ": another user holds its header lock");
        if (!s)
            return s;
    }
    Ymd updated;
    uint64_t size = 0;
    s = readCountFromFile(count, updated, &size, head_);
    if (s && count >= kMaxLockableRecord)
        s = Status::error(ErrorCode::Overflow, "Table " + path_ + " is full");
    if (!s) {
        unlockAfterUnit(takeAppendLock);
        return s;
    }
    lastUpdate_ = updated;
    const uint32_t recno = count + 1;
    recordCount_ = recno;
    recno_ = recno;
    bof_ = eof_ = false;
    buffer_ = blank_;
    loaded_ = true;
    dirty_ = false;
    announced_ = false;
    pendingMemos_.clear();

    journal_.begin();
    journal_.join(std::exchange(nextJoiner_, nullptr));
    // Read under the append lock just now: the file's length and header
    // bytes for this unit's journal.
    journal_.lengthNow(file_, size);
    headKnown_ = true;
    std::string bytes = blank_;
    bytes += kEndMarker;
    dropReadAhead();
    journal_.write(file_, headerLength_ + uint64_t(count) * recordLength_, bytes);
    if (handler_)
        s = handler_->afterAppend(*this, true);
    if (s)
        s = journal_.gather();
    s = finishUnit(s, true);
    if (handler_)
        handler_->unitEnded(*this, s.ok(), true);
    if (!s) {
        unlockAfterUnit(takeAppendLock);
        recordCount_ = count;
        setEofPosition();
        return s;
    }
    lastUpdate_ = ymdFromJulian(service<EngineClock>().julianToday());
    headerDirty_ = false;
    // The new record is locked before the append lock goes, so no other
    // station can take it first.
    Status lockStatus;
    if (!fileLocked_) {
        lockStatus = file_.tryLock(kAppendLock - recno, 1, File::LockKind::Exclusive);
        if (lockStatus)
            locks_.insert(recno);
    }
    if (lockStatus)
        ownAppend_ = recno;
    unlockAfterUnit(takeAppendLock);
    if (!lockStatus)
        return Status::error(ErrorCode::Busy, "Record " + std::to_string(recno) + " of " + path_ +
                                                  " was appended but is locked by another user");
    return {};
}

// Takes the unit lock and, on a shared table, reads the record count (and
// the file's size) as the other stations left it. `count` and `size` are
// left as they came where the lock is not taken.
Status Table::startAppendUnit(bool &locked, uint32_t &count, uint64_t &size)
{
    Status s = lockForUnit(locked);
    if (!s || options_.exclusive)
        return s;
    Ymd updated;
    s = readCountFromFile(count, updated, &size, head_);
    if (s)
        lastUpdate_ = updated;
    return s;
}

// Locks a record about to be appended, before it is counted, so that no
// other station can take it first.
Status Table::lockAppendedRecord(uint32_t recno)
{
    Status s = file_.tryLock(kAppendLock - recno, 1, File::LockKind::Exclusive);
    if (!s)
        return Status::error(ErrorCode::Busy, "Record " + std::to_string(recno) + " of " + path_ +
                                                  " is locked by another user");
    locks_.insert(recno);
    return s;
}

// Puts the count and the record state back as they were before an append
// none of which reached the files.
void Table::forgetAppended(uint32_t count, bool headerWasDirty)
{
    recordCount_ = count;
    newRecord_ = false;
    dirty_ = false;
    announced_ = false;
    headerDirty_ = headerWasDirty;
    pendingMemos_.clear();
}

Status Table::appendRecords(const std::vector<FieldValues> &records)
{
    return appendRecordsImpl(records);
}

Status Table::appendRecordsImpl(const std::vector<FieldValues> &records)
{
    Status s = requireWritable("append records");
    if (s)
        s = leaveRecord();
    if (!s || records.empty())
        return s;
    const bool shared = !options_.exclusive;
    bool locked = false;
    uint32_t count = recordCount_;
    uint64_t size = 0;
    s = startAppendUnit(locked, count, size);
    const uint32_t limit = shared ? kMaxLockableRecord : UINT32_MAX;
    if (s && (count >= limit || records.size() > size_t(limit - count)))
        s = Status::error(ErrorCode::Overflow, "Table " + path_ + " is full");
    const uint32_t first = count + 1;
    const uint32_t last = count + uint32_t(records.size());
    // Each record is locked before it is counted, so that no other station
    // can take it first.
    std::vector<uint32_t> recordLocks;
    auto releaseRecordLocks = [&](uint32_t keep) {
        for (uint32_t r : recordLocks) {
            if (r == keep)
                continue;
            (void)file_.unlock(kAppendLock - r, 1);
            locks_.erase(r);
        }
    };
    if (s && shared && !fileLocked_) {
        recordLocks.reserve(records.size());
        for (uint32_t r = first; s && r <= last; ++r) {
            s = lockAppendedRecord(r);
            if (s)
                recordLocks.push_back(r);
        }
    }
    if (!s) {
        releaseRecordLocks(0);
        unlockAfterUnit(locked);
        return s;
    }

    const bool headerWasDirty = headerDirty_;
    dropReadAhead();
    journal_.begin();
    journal_.join(std::exchange(nextJoiner_, nullptr));
    if (shared) {
        // Read under the commit lock just now.
        journal_.lengthNow(file_, size);
        headKnown_ = true;
    }
    // The records go out as one run from the old end marker on, with the
    // marker after the last; each record's memos are placed and its keys
    // given as it is filled in, and the count follows them all.
    const uint64_t at = headerLength_ + uint64_t(count) * recordLength_;
    std::string bytes;
    bytes.reserve(records.size() * recordLength_ + 1);
    std::vector<std::pair<int, std::string>> saved;
    for (size_t i = 0; s && i < records.size(); ++i) {
        standOnNewRecord(first + uint32_t(i));
        pendingMemos_.clear();
        if (handler_)
            s = handler_->afterAppend(*this, false);
        for (size_t v = 0; s && v < records[i].size(); ++v)
            s = putValueImpl(records[i][v].first, records[i][v].second);
        if (s)
            s = placePendingMemos(saved);
        if (s) {
            bytes += buffer_;
            if (handler_)
                s = handler_->beforeRecordWrite(*this);
        }
    }
    if (s) {
        bytes += kEndMarker;
        static const char marker = kEndMarker;
        journal_.write(file_, at, bytes,
                       markerAt_ == at ? std::string_view(&marker, 1) : std::string_view());
        s = journal_.gather();
    }
    s = finishUnit(s, true);
    if (handler_)
        handler_->unitEnded(*this, s.ok(), !s.ok());
    if (!s) {
        // Nothing of the records reached the files.
        markerAt_ = 0;
        releaseRecordLocks(0);
        forgetAppended(count, headerWasDirty);
        setEofPosition();
        unlockAfterUnit(locked);
        return s;
    }
    lastUpdate_ = ymdFromJulian(service<EngineClock>().julianToday());
    pendingMemos_.clear();
    if (!shared)
        markerAt_ = headerLength_ + uint64_t(last) * recordLength_;
    newRecord_ = false;
    dirty_ = false;
    announced_ = false;
    headerDirty_ = false;
    if (shared) {
        releaseRecordLocks(last);
        ownAppend_ = last;
    }
    unlockAfterUnit(locked);
    return {};
}

Status Table::commit()
{
    return commitImpl();
}

Status Table::commitImpl()
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (dirty_) {
        Status s = writeRecord();
        if (!s)
            return s;
    }
    if (headerDirty_ && !options_.readOnly) {
        // Shared: the count belongs to whoever holds the append lock; only
        // the date is ours to write.
        Status s = writeHeaderOnly();
        if (!s)
            return s;
    }
    return {};
}

// Shared, with units made here since the last checkpoint: the journal holds
// the frame of every unit since then (each station's, in the order they were
// made), and one flush of it makes them all durable: after a power cut the
// next opener puts the files back as they were at the checkpoint and makes
// those units again. The files themselves reach the disk at the next
// checkpoint (a close, or the journal's bound). Otherwise the files with
// writes not yet flushed are flushed side by side. Exclusive, the journal's
// checkpoint writes and flushes the units' files. Once a sync returns, every
// unit committed before it survives a power cut.
Status Table::sync(const std::vector<File *> &indexFiles)
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    // Opened exclusively, the units' writes wait in the files for this.
    if (journal_.holdsWrites())
        return journal_.checkpoint();
    if (!journal_.madeUnitsSinceCheckpoint())
        return checkpoint(indexFiles);
    std::vector<File *> files = indexFiles;
    files.push_back(&file_);
    if (hasMemo_)
        files.push_back(&memo_.file());
    return underCommitLock([&] { return journal_.markSynced(files); }, files);
}

// The files reach the disk and the journal lets its images and frames go.
Status Table::checkpoint(const std::vector<File *> &indexFiles)
{
    if (journal_.holdsWrites())
        return journal_.checkpoint();
    std::vector<File *> files = indexFiles;
    files.push_back(&file_);
    if (hasMemo_)
        files.push_back(&memo_.file());
    if (journal_.madeUnitsSinceCheckpoint())
        return checkpointUnits(files);
    std::erase_if(files, [](File *f) { return !f->isOpen() || !f->changedSinceSync(); });
    return syncSideBySide(files);
}

int Table::fileDescriptor() const
{
    if (journal_.holdsWrites())
        // The file is read as it stands: a failed sync is not this reader's
        // to report.
        (void)const_cast<Table *>(this)->sync();
    return file_.descriptor();
}

Status Table::imageAhead(const std::vector<uint32_t> &recnos)
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (options_.exclusive || options_.readOnly || recnos.empty())
        return {};
    std::vector<std::pair<uint64_t, uint64_t>> ranges{{0, headerLength_}};
    for (uint32_t r : recnos)
        if (r >= 1)
            ranges.emplace_back(headerLength_ + uint64_t(r - 1) * recordLength_,
                                headerLength_ + uint64_t(r) * recordLength_);
    bool locked = false;
    Status s = lockForUnit(locked);
    if (s)
        s = journal_.imageAhead(file_, ranges);
    unlockAfterUnit(locked);
    return s;
}

// Shared: under the commit lock, so that no unit is half written meanwhile.
// A commit lock that stays busy (another station's unit, sync or checkpoint)
// is tried again a few times; then the files are flushed as they stand and
// the checkpoint is left to the next one, by this opener or any other: the
// data is written, which is no failure. Until then the journal keeps its
// first images, and a power cut takes the table back to its last sync.
Status Table::checkpointUnits(const std::vector<File *> &files)
{
    return underCommitLock([&] { return journal_.checkpoint(files); }, files);
}

Status Table::underCommitLock(const std::function<Status()> &step, const std::vector<File *> &files)
{
    constexpr int kCheckpointLockAttempts = 3;
    for (int attempt = 0; attempt < kCheckpointLockAttempts; ++attempt) {
        bool locked = false;
        Status s = lockForUnit(locked);
        if (s)
            s = step();
        unlockAfterUnit(locked);
        if (s.code() != ErrorCode::Busy)
            return s;
    }
    std::vector<File *> changed = files;
    std::erase_if(changed, [](File *f) { return !f->isOpen() || !f->changedSinceSync(); });
    return syncSideBySide(changed);
}

Status Table::pack()
{
    return packImpl();
}

// Pack and zap write the table as it will be beside it (".new" after its
// name), locked as an exclusive opener locks it; the index layer builds the
// index files anew from it beside theirs; then the new files are renamed into
// place as one unit (a rename journal makes an interrupted run finish) and
// the table goes on with the new file.
Status Table::replaceWith(File &fresh, uint32_t count, const std::string &freshMemo)
{
    std::vector<std::pair<std::string, std::string>> moves{{fresh.path(), path_}};
    if (!freshMemo.empty())
        moves.emplace_back(freshMemo, memoPath_);
    Status s = fresh.tryLock(kOpenModeLock, 1, File::LockKind::Exclusive);
    if (s && handler_)
        s = handler_->buildIndexesFor(*this, fresh, count, moves);
    if (s)
        s = fresh.sync();
    if (!s) {
        for (const auto &m : moves)
            (void)removeFile(m.first); // best effort: the old files are untouched
        return s;
    }
    s = journal_.renames(moves);
    if (!s)
        return s;
    file_ = std::move(fresh);
    file_.setPath(path_); // units name it by the table's name from now on
    file_.setSoleWriter(true);
    headKnown_ = storedKnown_ = false;
    markerAt_ = 0;
    recordCount_ = count;
    lastUpdate_ = ymdFromJulian(service<EngineClock>().julianToday());
    headerDirty_ = dirty_ = newRecord_ = announced_ = false;
    pendingMemos_.clear();
    if (!freshMemo.empty()) {
        s = memo_.open(memoPath_, false, false);
        hasMemo_ = s.ok();
    }
    if (s && handler_)
        s = handler_->indexFilesReplaced(*this);
    return s;
}

// The table's header as the new file starts: the stored one with today's
// date and `count` records.
std::string Table::headerFor(uint32_t count, Status &status) const
{
    std::string header(headerLength_, '\0');
    status = file_.readAt(0, header.data(), header.size());
    const Ymd today = ymdFromJulian(service<EngineClock>().julianToday());
    auto *h = reinterpret_cast<unsigned char *>(header.data());
    h[1] = static_cast<unsigned char>(today.year - 1900);
    h[2] = static_cast<unsigned char>(today.month);
    h[3] = static_cast<unsigned char>(today.day);
    putLe32(h + 4, count);
    return header;
}

Status Table::packImpl()
{
    dropReadAhead();
    Status s = requireExclusive("pack");
    if (s)
        s = leaveRecord();
    if (!s)
        return s;
    File fresh;
    s = fresh.create(path_ + ".new");
    if (!s)
        return s;
    const uint64_t recordLength = recordLength_;
    const uint64_t batch = std::max<uint64_t>(1, (uint64_t(1) << 20) / recordLength);
    std::string in, out;
    uint64_t kept = 0;
    for (uint64_t first = 1; s && first <= recordCount_; first += batch) {
        const uint64_t n = std::min<uint64_t>(batch, recordCount_ - first + 1);
        in.resize(n * recordLength);
        s = file_.readAt(headerLength_ + (first - 1) * recordLength, in.data(), in.size());
        if (!s)
            break;
        out.clear();
        for (uint64_t i = 0; i < n; ++i)
            if (in[i * recordLength] != '*')
                out.append(in, i * recordLength, recordLength);
        s = fresh.writeAt(headerLength_ + kept * recordLength, out.data(), out.size());
        kept += out.size() / recordLength;
    }
    std::string header;
    if (s)
        header = headerFor(uint32_t(kept), s);
    if (s)
        s = fresh.writeAt(0, header.data(), header.size());
    if (s)
        s = fresh.writeAt(headerLength_ + kept * recordLength, &kEndMarker, 1);
    if (s)
        s = replaceWith(fresh, uint32_t(kept), {});
    if (!s) {
        if (fresh.isOpen()) {
            fresh.close();
            (void)removeFile(path_ + ".new");
        }
        return s;
    }
    return goTopImpl();
}

Status Table::zap()
{
    return zapImpl();
}

Status Table::zapImpl()
{
    dropReadAhead();
    Status s = requireExclusive("zap");
    if (!s)
        return s;
    File fresh;
    s = fresh.create(path_ + ".new");
    std::string header;
    if (s)
        header = headerFor(0, s);
    if (s) {
        header += kEndMarker;
        s = fresh.writeAt(0, header.data(), header.size());
    }
    // No record refers to a memo any more: the memo file starts afresh.
    std::string freshMemo;
    if (s && hasMemo_) {
        freshMemo = memoPath_ + ".new";
        MemoFile memo;
        s = memo.create(freshMemo, memo_.blockSize());
        (void)memo.close(); // cannot fail: the header is written
    }
    if (s)
        s = replaceWith(fresh, 0, freshMemo);
    if (!s) {
        if (fresh.isOpen()) {
            fresh.close();
            (void)removeFile(path_ + ".new");
        }
        if (!freshMemo.empty())
            (void)removeFile(freshMemo);
        return s;
    }
    setEofPosition();
    return {};
}

// ---------------------------------------------------------------------------
// Locks

Status Table::lockRecord(uint32_t recno)
{
    return lockRecordImpl(recno);
}

Status Table::lockRecord()
{
    if (open_ && eof_)
        return Status::error(ErrorCode::NotPositioned, "No current record in " + path_);
    return lockRecordImpl(recno_);
}

Status Table::lockRecordImpl(uint32_t r)
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (options_.readOnly && !options_.exclusive)
        return Status::error(ErrorCode::ReadOnly,
                             "Cannot lock a record: table " + path_ + " is open read-only");
    if (r > recordCount_ && !options_.exclusive) {
        Status s = refreshRecordCount();
        if (!s)
            return s;
    }
    if (r == 0 || r > recordCount_)
        return Status::error(ErrorCode::NotFound,
                             "Record " + std::to_string(r) + " does not exist in " + path_);
    // Exclusive: the whole table is this object's already.
    if (options_.exclusive || fileLocked_ || locks_.count(r))
        return {};
    {
        if (r > kMaxLockableRecord)
            return Status::error(ErrorCode::InvalidArgument, "Record " + std::to_string(r) +
                                                                 " of " + path_ +
                                                                 " lies beyond the lockable range");
        Status s = file_.tryLock(kAppendLock - r, 1, File::LockKind::Exclusive);
        if (!s)
            return s.code() == ErrorCode::Busy
                       ? Status::error(ErrorCode::Busy, "Record " + std::to_string(r) + " of " +
                                                            path_ + " is locked by another user")
                       : s;
        // The record may have changed since it was read: read it again.
        if (r == recno_ && !eof_ && !dirty_)
            loaded_ = false;
    }
    locks_.insert(r);
    return {};
}

Status Table::lockFile()
{
    return lockFileImpl();
}

Status Table::lockFileImpl()
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (fileLocked_)
        return {};
    if (!options_.exclusive) {
        if (options_.readOnly)
            return Status::error(ErrorCode::ReadOnly,
                                 "Cannot lock table " + path_ + ": it is open read-only");
        auto take = [&] {
            Status t = file_.tryLock(kFileLockStart, kFileLockLength, File::LockKind::Exclusive);
            return t.code() == ErrorCode::Busy
                       ? Status::error(ErrorCode::Busy,
                                       "Table " + path_ + " is locked by another user")
                       : t;
        };
        Status s = take();
        if (!s)
            return s;
        // The file lock covers the commit lock, so the units made under it
        // take no other: a unit a writer that stopped left unfinished is
        // settled first, as a unit's commit lock settles it, else the next
        // unit's frame would take the place of its frame.
        bool hot = false;
        s = journal_.isHot(hot);
        if (!s || hot) {
            (void)file_.unlock(kFileLockStart, kFileLockLength);
            if (s)
                s = settleLeftChange();
            if (s)
                s = take();
            if (!s)
                return s;
        }
        if (!dirty_)
            loaded_ = false;
    }
    // The file lock covers the record locks held before it.
    locks_.clear();
    fileLocked_ = true;
    return {};
}

Status Table::unlock(uint32_t recno)
{
    return unlockImpl(recno);
}

Status Table::unlockImpl(uint32_t r)
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (dirty_) {
        Status s = writeRecord();
        if (!s)
            return s;
    }
    if (r == ownAppend_)
        ownAppend_ = 0;
    if (fileLocked_ || locks_.count(r) == 0)
        return {};
    if (!options_.exclusive) {
        Status s = file_.unlock(kAppendLock - r, 1);
        if (!s)
            return s;
    }
    locks_.erase(r);
    return {};
}

Status Table::unlockAll()
{
    return unlockAllImpl();
}

Status Table::unlockAllImpl()
{
    if (!open_)
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (dirty_) {
        Status s = writeRecord();
        if (!s)
            return s;
    }
    if (!options_.exclusive && (fileLocked_ || !locks_.empty())) {
        // Every record lock lies inside the file lock's range.
        Status s = file_.unlock(kFileLockStart, kFileLockLength);
        if (!s)
            return s;
    }
    locks_.clear();
    fileLocked_ = false;
    ownAppend_ = 0;
    return {};
}

bool Table::isRecordLocked(uint32_t recno) const
{
    return open_ && (options_.exclusive || fileLocked_ || locks_.count(recno) != 0);
}

std::function<bool(uint32_t)> Table::lockedElsewhereNow() const
{
    if (!open_)
        return [](uint32_t) { return false; };
    // The record bytes, kAppendLock - recno for records 1 .. kMaxLockableRecord.
    auto held = file_.rangesLockedByOthers(kFileLockStart, kAppendLock - kFileLockStart,
                                           File::LockKind::Shared);
    return [held = std::move(held)](uint32_t recno) {
        if (recno == 0 || recno > kMaxLockableRecord)
            return false;
        const uint64_t at = kAppendLock - recno;
        auto after = std::upper_bound(
            held.begin(), held.end(), at,
            [](uint64_t byte, const std::pair<uint64_t, uint64_t> &r) { return byte < r.first; });
        return after != held.begin() && at < std::prev(after)->second;
    };
}

bool Table::lockedElsewhere(uint32_t recno) const
{
    // Exclusive too: other xBase programs append to a table whatever its
    // open mode says, and this object holds no record locks then.
    if (!open_ || recno == 0 || recno > kMaxLockableRecord)
        return false;
    return file_.lockedByOthers(kAppendLock - recno, 1, File::LockKind::Shared);
}

} // namespace xbase
