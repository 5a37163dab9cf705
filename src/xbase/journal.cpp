#include "xbase/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "xbase/byteorder.h"

namespace xbase
{

namespace
{

// Journal file: a 32-byte header (magic, kind, body length, body checksum)
// and the body. A journal whose magic is gone, or whose body does not match
// its checksum (it was cut short while being written, before any file of its
// unit was touched), is not live.
constexpr char kMagic[8] = {'X', 'B', 'J', 'R', 'N', 'L', '1', '\0'};
constexpr size_t kJournalHeader = 32;
constexpr uint32_t kRollback = 1;
// Where a unit of a table opened shared wrote: its files, and the place and
// length of each write. It lies in front of the unit's frame; once the files
// are written, the header moves past it, and the next unit's images or
// record take the place of the frame. The records of the units since the
// last sync stay one after another, with the first images between them.
constexpr uint32_t kRanges = 4;
// A sync of a table opened shared: the bytes every unit since the last one
// wrote, as the files hold them now, and the files' lengths. After a power
// cut the files go back to the checkpoint and these are written in turn.
constexpr uint32_t kSynced = 6;
// The frame of a shared unit (as kRollback), behind its record of where it
// writes: live only while that record lies where the header says the
// journal ends; once the header has moved past the record, it is left over.
constexpr uint32_t kSharedFrame = 5;
// The frame of a shared unit as it is written now: as kSharedFrame, and with
// what the unit leaves (each file's length after it, and the length and
// checksum of what each write puts in place), so that recovery can tell
// whether the files are as the unit left them.
constexpr uint32_t kSharedUnit = 7;
constexpr uint32_t kRenames = 2;
// A unit of a table opened exclusively: its writes (which the files receive
// at the next checkpoint), for finishing it when the process stops first.
constexpr uint32_t kRedo = 3;
// As kRedo, written now: each file also with its length and first bytes as
// the checkpoint left them, so that recovery writes the units only to files
// nobody else changed since.
constexpr uint32_t kRedoChecked = 8;
// A file's header, the bytes every writer of it rewrites with its changes: a
// table's date and count, an index's root, free list and change counter, a
// memo file's next block.
constexpr size_t kFileHead = 32;
// Exclusive: the journal's length at which the held writes go to the files
// (the files keep only where each held write lies in the journal, so this
// bounds the journal rather than memory: fewer checkpoints write each page
// fewer times), and the size of each block of first images the checkpoint
// writes.
constexpr uint64_t kCheckpointBytes = 512u << 20;
constexpr size_t kImagesBlockBytes = size_t(4) << 20;
constexpr uint64_t kIndexLock = 0x7FFFFFFEu;
constexpr double kIndexLockWaitSeconds = 2;
constexpr uint8_t kFlagIndex = 1;
// Shared: a unit that overwrites an index page the journal holds no image of
// yet images the whole extent around it (unless it is the opener's first
// since the checkpoint), so that the units after it that touch pages nearby
// need no flush. The extent is kIndexExtent, or as large as what the journal
// holds of the file already when that is more, so that the images of an
// index a run of units touches all over are whole after a few flushes. The
// images hold each byte of the files once at most; once the records of the
// units and syncs behind them pass kBoundBytes, a checkpoint lets them go.
constexpr uint64_t kIndexExtent = 64u << 10;
constexpr uint64_t kBoundBytes = 96u << 20;

// A journal that keeps first images starts with a 64-byte header (magic,
// generation, where the images end, the machine and start that wrote them,
// checksum); the images follow in blocks (magic, generation, body length,
// checksum, body), and a unit's frame (as above, with the low half of the
// generation at byte 12) lies where they end. A frame or block of another
// generation is left over from before a checkpoint and means nothing.
constexpr char kHeadMagic[8] = {'X', 'B', 'J', 'R', 'N', 'L', '2', '\0'};
constexpr char kImagesMagic[8] = {'X', 'B', 'J', 'I', 'M', 'G', '1', '\0'};
constexpr size_t kHead = 64;
constexpr size_t kImagesHeader = 32;

uint64_t checksum(std::string_view body)
{
    uint64_t h = 0x243F6A8885A308D3ull ^ body.size();
    size_t i = 0;
    for (; i + 8 <= body.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, body.data() + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; i < body.size(); ++i) {
        h = (h ^ uint8_t(body[i])) * 0x100000001B3ull;
        h ^= h >> 31;
    }
    return h;
}

void put32(std::string &out, uint32_t v)
{
    unsigned char b[4];
    putLe32(b, v);
    out.append(reinterpret_cast<const char *>(b), 4);
}

void put64(std::string &out, uint64_t v)
{
    put32(out, uint32_t(v));
    put32(out, uint32_t(v >> 32));
}

void putText(std::string &out, std::string_view text)
{
    put32(out, uint32_t(text.size()));
    out.append(text);
}

// Reads the body back; every read is checked against the end.
class BodyReader
{
  public:
    explicit BodyReader(const std::string &body) : b_(body) {}
    bool u8(uint8_t &v)
    {
        if (pos_ + 1 > b_.size())
            return false;
        v = uint8_t(b_[pos_++]);
        return true;
    }
    bool u32(uint32_t &v)
    {
        if (pos_ + 4 > b_.size())
            return false;
        v = getLe32(reinterpret_cast<const unsigned char *>(b_.data() + pos_));
        pos_ += 4;
        return true;
    }
    bool u64(uint64_t &v)
    {
        uint32_t lo = 0, hi = 0;
        if (!u32(lo) || !u32(hi))
            return false;
        v = uint64_t(lo) | uint64_t(hi) << 32;
        return true;
    }
    bool bytes(size_t n, std::string_view &out)
    {
        if (n > b_.size() - pos_)
            return false;
        out = std::string_view(b_).substr(pos_, n);
        pos_ += n;
        return true;
    }
    // One write as the journal keeps it: the file's number, the place, the
    // length and the bytes.
    bool piece(uint32_t &file, uint64_t &offset, std::string_view &bytes)
    {
        uint32_t n = 0;
        return u32(file) && u64(offset) && u32(n) && this->bytes(n, bytes);
    }
    bool text(std::string &out)
    {
        uint32_t n = 0;
        std::string_view v;
        if (!u32(n) || !bytes(n, v))
            return false;
        out.assign(v);
        return true;
    }

  private:
    const std::string &b_;
    size_t pos_ = 0;
};

// The journal may hold the only undo of a change its table holds half made,
// and the open's check sees keys and orders, not what the fields hold: the
// table stays refused, and the text says what can be done.
Status damagedJournal(const std::string &path)
{
    return Status::error(ErrorCode::Corrupt,
                         "Journal " + path +
                             " is damaged: its table may hold a change left half made, which the "
                             "journal can no longer undo. Rebuild the table's index (Tools, Backup "
                             "/ Rebuild), or restore the last backup; the journal is kept.");
}

uint64_t get64(const unsigned char *p)
{
    return uint64_t(getLe32(p)) | uint64_t(getLe32(p + 4)) << 32;
}

void set64(unsigned char *p, uint64_t v)
{
    putLe32(p, uint32_t(v));
    putLe32(p + 4, uint32_t(v >> 32));
}

uint64_t identity(const std::string &text)
{
    return text.empty() ? 0 : checksum(text) | 1; // 0 stands for unknown
}

uint64_t ourMachine()
{
    return identity(service<SystemStart>().machine());
}

uint64_t ourBoot()
{
    return identity(service<SystemStart>().boot());
}

uint64_t imagesSum(std::string_view body, uint64_t generation)
{
    return checksum(body) ^ (generation * 0x9E3779B97F4A7C15ull);
}

// Fills the header of a block of images (room for it, then the body): its
// magic, generation, length and checksum.
void sealImages(std::string &block, uint64_t generation)
{
    const std::string_view body = std::string_view(block).substr(kImagesHeader);
    auto *h = reinterpret_cast<unsigned char *>(block.data());
    std::memcpy(h, kImagesMagic, sizeof kImagesMagic);
    set64(h + 8, generation);
    set64(h + 16, body.size());
    set64(h + 24, imagesSum(body, generation));
}

// Blocks of first images, written one after another from `at` on, each of
// about kImagesBlockBytes at most: the first names the files new to the
// images (`files` of them, described by `fileList`), the others go on
// counting them. Each block is built in place: the caller puts a piece's
// bytes where piece() says. `through`: each block is written through.
class ImagesWriter
{
  public:
    ImagesWriter(File &journal, uint64_t at, uint64_t generation, bool through, uint32_t files,
                 std::string_view fileList)
        : journal_(journal), at_(at), generation_(generation), through_(through)
    {
        start(files, fileList);
    }
    // Room for up to `size` bytes of file `file` at `offset`: `n` of them go
    // at `out` (the rest in the next piece).
    Status piece(uint32_t file, uint64_t offset, uint64_t size, char *&out, uint64_t &n)
    {
        constexpr size_t kPieceHead = 16;
        if (block_.size() + kPieceHead + 512 > kImagesBlockBytes) {
            if (Status w = write(); !w)
                return w;
            start(0, {});
        }
        n = std::min<uint64_t>(size, kImagesBlockBytes - block_.size() - kPieceHead);
        put32(block_, file);
        put64(block_, offset);
        put32(block_, uint32_t(n));
        const size_t place = block_.size();
        block_.resize(place + n);
        out = block_.data() + place;
        ++pieces_;
        return {};
    }
    // Writes the last block; end() is then where the blocks end.
    Status finish()
    {
        Status w = write();
        block_ = std::string();
        return w;
    }
    uint64_t end() const { return at_; }

  private:
    void start(uint32_t files, std::string_view fileList)
    {
        block_.assign(kImagesHeader, '\0');
        put32(block_, files);
        block_ += fileList;
        countAt_ = block_.size();
        put32(block_, 0);
        pieces_ = 0;
    }
    Status write()
    {
        putLe32(reinterpret_cast<unsigned char *>(block_.data() + countAt_), pieces_);
        sealImages(block_, generation_);
        Status w = through_ ? journal_.writeThrough(at_, block_.data(), block_.size())
                            : journal_.writeAt(at_, block_.data(), block_.size());
        if (w)
            at_ += block_.size();
        return w;
    }

    File &journal_;
    uint64_t at_;
    uint64_t generation_;
    bool through_;
    std::string block_;
    uint32_t pieces_ = 0;
    size_t countAt_ = 0;
};

// Adds [a, b) to the ranges held and gives the parts of it not held before.
void hold(std::map<uint64_t, uint64_t> &held, uint64_t a, uint64_t b,
          std::vector<std::pair<uint64_t, uint64_t>> &gaps)
{
    if (a >= b)
        return;
    auto it = held.upper_bound(a);
    if (it != held.begin() && std::prev(it)->second >= a)
        --it;
    uint64_t pos = a, start = a, end = b;
    while (it != held.end() && it->first <= b) {
        if (it->first > pos)
            gaps.emplace_back(pos, it->first);
        pos = std::max(pos, it->second);
        start = std::min(start, it->first);
        end = std::max(end, it->second);
        it = held.erase(it);
    }
    if (pos < b)
        gaps.emplace_back(pos, b);
    held[start] = end;
}

// Makes the names in a folder durable (after renames).
void syncFolderOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void Journal::holdIn(Cover &cover, uint64_t a, uint64_t b,
                     std::vector<std::pair<uint64_t, uint64_t>> &gaps)
{
    const size_t first = gaps.size();
    hold(cover.held, a, b, gaps);
    for (size_t i = first; i < gaps.size(); ++i)
        cover.imaged += gaps[i].second - gaps[i].first;
}

uint64_t Journal::imagedBytes() const
{
    uint64_t n = 0;
    for (const Cover &c : covers_)
        n += c.imaged;
    return n;
}

Journal::~Journal()
{
    abandon();
    dropHolders();
    file_.close();
}

std::string Journal::pathFor(const std::string &tablePath)
{
    const size_t slash = tablePath.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = tablePath.find_last_of('.');
    std::string ext = "jnl";
    auto hasUpper = [](std::string_view s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    auto hasLower = [](std::string_view s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    if (dot == std::string::npos || dot < start) {
        std::string_view name(tablePath.data() + start, tablePath.size() - start);
        if (hasUpper(name) && !hasLower(name))
            ext = "JNL";
        return tablePath + "." + ext;
    }
    std::string_view oldExt(tablePath.data() + dot + 1, tablePath.size() - dot - 1);
    if (hasUpper(oldExt) && !hasLower(oldExt))
        ext = "JNL";
    // Tables that differ only in an extension other than DBF (suspend.001,
    // suspend.002) each keep a journal of their own, under the whole name.
    const bool dbf = oldExt.size() == 3 && (oldExt[0] == 'd' || oldExt[0] == 'D') &&
                     (oldExt[1] == 'b' || oldExt[1] == 'B') &&
                     (oldExt[2] == 'f' || oldExt[2] == 'F');
    if (!dbf && !oldExt.empty())
        return tablePath + "." + ext;
    return tablePath.substr(0, dot + 1) + ext;
}

void Journal::setPath(const std::string &path)
{
    if (path == path_)
        return;
    file_.close();
    imagesLoaded_ = false;
    covers_.clear();
    ownUnits_ = false;
    pending_ = {};
    path_ = path;
    const size_t slash = path.find_last_of('/');
    folder_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Journal::nameOf(const std::string &path) const
{
    if (path.compare(0, folder_.size(), folder_) == 0 &&
        path.find('/', folder_.size()) == std::string::npos)
        return path.substr(folder_.size());
    // Written another way (a relative folder, "..", a doubled slash), or in another folder.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::absolute(folder_.empty() ? fs::path(".") : fs::path(folder_), ec);
    const fs::path file = fs::absolute(path, ec);
    const std::string relative =
        file.lexically_normal().lexically_relative(folder.lexically_normal()).string();
    return relative.empty() ? path : relative;
}

bool Journal::localPath(const std::string &name, std::string &path) const
{
    if (!name.empty() && name.front() == '/') {
        path = folder_ + name.substr(name.find_last_of('/') + 1);
        return true;
    }
    if (name.empty())
        return false;
    if (name.find('/') == std::string::npos) {
        path = folder_ + name;
        return true;
    }
    // A file of the unit in a folder beside the journal's (a sale's pending
    // file in the data folder, marked with a change of a table in the program
    // folder): named from the journal's folder, so that folders copied
    // together put back the copies. Whether it is as the unit left it is
    // checked before anything is put back, as for the files beside it.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::absolute(folder_.empty() ? fs::path(".") : fs::path(folder_), ec);
    path = (folder / name).lexically_normal().string();
    return true;
}

void Journal::begin()
{
    abandon();
    active_ = true;
}

void Journal::join(JournalParticipant *participant)
{
    if (!active_ || !participant)
        return;
    if (std::find(participants_.begin(), participants_.end(), participant) == participants_.end())
        participants_.push_back(participant);
}

size_t Journal::fileIndex(File &file)
{
    for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i].file == &file)
            return i;
    files_.push_back({&file});
    return files_.size() - 1;
}

void Journal::write(File &file, uint64_t offset, std::string_view bytes, std::string_view before)
{
    const size_t f = fileIndex(file);
    Write w{f, offset, std::string(bytes), {}};
    if (before.size() <= bytes.size())
        w.before.assign(before);
    writes_.push_back(std::move(w));
}

void Journal::resize(File &file, uint64_t length)
{
    FileEntry &e = files_[fileIndex(file)];
    e.resized = true;
    e.newLength = length;
}

void Journal::markIndex(File &file)
{
    files_[fileIndex(file)].index = true;
}

void Journal::lengthNow(File &file, uint64_t length)
{
    FileEntry &e = files_[fileIndex(file)];
    e.lengthKnown = true;
    e.oldLength = length;
}

void Journal::endUnit(bool made)
{
    std::vector<JournalParticipant *> told;
    told.swap(participants_);
    active_ = false;
    asked_ = 0;
    files_.clear();
    writes_.clear();
    cuts_.clear();
    body_.clear();
    for (JournalParticipant *p : told)
        p->unitEnded(made);
}

void Journal::abandon()
{
    if (active_)
        endUnit(false);
}

Status Journal::openFile(bool create)
{
    // Shared: the last opener erases the journal when it finds no other, and
    // one that was still opening the table then may hold the erased file.
    // The journal is the one under the name.
    if (file_.isOpen() && lockFile_ && !file_.isFile(path_)) {
        file_.close();
        imagesLoaded_ = false;
        covers_.clear();
    }
    if (file_.isOpen())
        return {};
    Status s = file_.open(path_, File::Access::ReadWrite);
    if (s.code() == ErrorCode::NotFound && create)
        s = file_.create(path_);
    else if (s.code() == ErrorCode::ReadOnly && !create)
        s = file_.open(path_, File::Access::ReadOnly); // enough to see whether it is live
    return s;
}

// `frame` is the journal as it will be: room for the header, then the body.
// It goes at `at`: 0 in a journal of the first kind, where the images end in
// one that keeps them.
Status Journal::writeJournal(uint32_t kind, std::string &frame, uint64_t at)
{
    Status s = openFile(true);
    if (!s)
        return s;
    seal(kind, frame);
    s = file_.writeAt(at, frame.data(), frame.size());
    if (s)
        dirty_ = true;
    return s;
}

// Fills the header of `frame` (its kind, generation, length and checksum).
void Journal::seal(uint32_t kind, std::string &frame) const
{
    const std::string_view body = std::string_view(frame).substr(kJournalHeader);
    std::memset(frame.data(), 0, kJournalHeader);
    std::memcpy(frame.data(), kMagic, sizeof kMagic);
    auto *h = reinterpret_cast<unsigned char *>(frame.data());
    putLe32(h + 8, kind);
    putLe32(h + 12, uint32_t(generation_));
    putLe32(h + 16, uint32_t(body.size()));
    putLe32(h + 20, uint32_t(uint64_t(body.size()) >> 32));
    const uint64_t sum = checksum(body);
    putLe32(h + 24, uint32_t(sum));
    putLe32(h + 28, uint32_t(sum >> 32));
}

Status Journal::markDone(uint64_t at)
{
    static const char zeros[sizeof kMagic] = {};
    Status s = file_.writeAt(at, zeros, sizeof zeros);
    if (s)
        dirty_ = true;
    return s;
}

// `legacy`: the file holds a live frame at its start, as journals did before
// they kept first images. A header of neither kind whose magic is gone is no
// header; any other is damage.
Status Journal::readHead(Head &head, bool &legacy)
{
    head = {};
    legacy = false;
    unsigned char h[kHead] = {};
    size_t got = 0;
    Status s = file_.readSomeAt(0, h, sizeof h, got);
    if (!s)
        return s;
    if (got >= sizeof kMagic && std::memcmp(h, kMagic, sizeof kMagic) == 0) {
        legacy = true;
        return {};
    }
    static const unsigned char none[sizeof kHeadMagic] = {};
    if (got < sizeof kHeadMagic || std::memcmp(h, none, sizeof none) == 0)
        return {};
    if (got < kHead || std::memcmp(h, kHeadMagic, sizeof kHeadMagic) != 0 ||
        get64(h + 56) != checksum(std::string_view(reinterpret_cast<const char *>(h), 56)))
        return damagedJournal(path_);
    head.present = true;
    head.generation = get64(h + 8);
    head.regionEnd = get64(h + 16);
    head.machine = get64(h + 24);
    head.boot = get64(h + 32);
    head.imagesAt = get64(h + 40);
    head.syncedEnd = get64(h + 48);
    if (head.regionEnd < kHead)
        return damagedJournal(path_);
    return {};
}

// The header fits in one sector of the disk: it is written whole or not.
// `through`: it is on the disk when this returns.
Status Journal::writeHead(uint64_t generation, uint64_t regionEnd, uint64_t imagesAt, bool through)
{
    unsigned char h[kHead] = {};
    std::memcpy(h, kHeadMagic, sizeof kHeadMagic);
    set64(h + 8, generation);
    set64(h + 16, regionEnd);
    set64(h + 24, machine_);
    set64(h + 32, bootOfImages_);
    set64(h + 40, imagesAt);
    set64(h + 48, syncedEnd_);
    set64(h + 56, checksum(std::string_view(reinterpret_cast<const char *>(h), 56)));
    Status s = through ? file_.writeThrough(0, h, sizeof h) : file_.writeAt(0, h, sizeof h);
    if (s)
        dirty_ = true;
    return s;
}

// The blocks of images from `from` on, of the header's generation, up to
// where the header says they end; the records of units and syncs between
// them are passed over (with `frames`, the syncs' up to the last sync are
// kept). A block cut short (or not there)
// ends them: the flush that would have made it durable never returned, so
// nothing it protects was written. With `beyond`, what follows the header's
// end is read too, as long as it is whole: the header is written with each
// unit but reaches the disk only with the next flush.
Status Journal::readImageBlocks(const Head &head, uint64_t from, const BlockSink &onBlock,
                                std::vector<std::string> *frames, bool beyond)
{
    uint64_t end = head.regionEnd;
    if (beyond) {
        Status s = file_.size(end);
        if (!s)
            return s;
    }
    for (uint64_t at = from; at + kImagesHeader <= end;) {
        unsigned char h[kImagesHeader];
        size_t got = 0;
        Status s = file_.readSomeAt(at, h, sizeof h, got);
        if (!s)
            return s;
        if (got != sizeof h)
            break;
        const uint64_t length = get64(h + 16);
        const bool images = std::memcmp(h, kImagesMagic, sizeof kImagesMagic) == 0 &&
                            get64(h + 8) == head.generation;
        const uint32_t kind = getLe32(h + 8);
        const bool frame = std::memcmp(h, kMagic, sizeof kMagic) == 0 &&
                           (kind == kRanges || kind == kSynced) &&
                           getLe32(h + 12) == uint32_t(head.generation);
        if ((!images && !frame) || length > end - at - kImagesHeader)
            break;
        if (frame && !beyond && (!frames || kind == kRanges)) {
            at += kJournalHeader + length; // known whole: the header counts it
            continue;
        }
        std::string body(length, '\0');
        s = file_.readSomeAt(at + kImagesHeader, body.data(), body.size(), got);
        if (!s)
            return s;
        if (got != length ||
            (images ? imagesSum(body, head.generation) : checksum(body)) != get64(h + 24))
            break;
        at += kImagesHeader + length;
        if (images) {
            s = onBlock(body);
            if (!s)
                return s;
        } else if (frames && kind == kSynced && at <= head.syncedEnd)
            frames->push_back(std::move(body));
    }
    return {};
}

// Reads a block into `covers` (files are numbered across the blocks in the
// order they first appear); the pieces go to `pieces` when asked for.
Status Journal::decodeImages(const std::string &block, std::vector<Cover> &covers,
                             std::vector<Piece> *pieces) const
{
    BodyReader r(block);
    uint32_t files = 0;
    if (!r.u32(files) || files > 4096)
        return damagedJournal(path_);
    for (uint32_t i = 0; i < files; ++i) {
        Cover c;
        uint8_t flags = 0;
        if (!r.text(c.path) || !r.u64(c.baseLength) || !r.u8(flags))
            return damagedJournal(path_);
        if (!c.path.empty() && c.path.front() == '/') // a full path: the file of that name here
            c.path.erase(0, c.path.find_last_of('/') + 1);
        c.index = flags & kFlagIndex;
        covers.push_back(std::move(c));
    }
    uint32_t count = 0;
    if (!r.u32(count))
        return damagedJournal(path_);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t f = 0;
        uint64_t offset = 0;
        std::string_view bytes;
        if (!r.piece(f, offset, bytes) || f >= covers.size())
            return damagedJournal(path_);
        std::vector<std::pair<uint64_t, uint64_t>> gaps;
        holdIn(covers[f], offset, offset + bytes.size(), gaps);
        if (pieces)
            pieces->push_back({f, offset, bytes});
    }
    return {};
}

// Brings what this object knows of the images in line with the file.
Status Journal::loadImages(const Head &head)
{
    syncedEnd_ = head.syncedEnd;
    if (!head.present) {
        covers_.clear();
        generation_ = std::max<uint64_t>(generation_, 0) + 1;
        regionEnd_ = kHead;
        machine_ = ourMachine();
        bootOfImages_ = ourBoot();
        imagesLoaded_ = true;
        return {};
    }
    if (imagesLoaded_ && head.generation == generation_ && head.regionEnd == regionEnd_)
        return {};
    uint64_t from = kHead;
    if (imagesLoaded_ && head.generation == generation_ && head.regionEnd > regionEnd_)
        from = regionEnd_;
    else
        covers_.clear();
    imagesLoaded_ = false;
    // Block by block: only what they hold is kept, not their bytes.
    Status s = readImageBlocks(
        head, from, [this](std::string &block) { return decodeImages(block, covers_, nullptr); });
    if (!s) {
        covers_.clear();
        return s;
    }
    generation_ = head.generation;
    regionEnd_ = head.regionEnd;
    machine_ = head.machine;
    bootOfImages_ = head.boot;
    imagesLoaded_ = true;
    return {};
}

bool Journal::fromEarlierStart(const Head &head) const
{
    const uint64_t boot = ourBoot();
    return head.present && head.regionEnd > kHead && head.machine != 0 &&
           head.machine == ourMachine() && boot != 0 && head.boot != boot;
}

// Before the unit's files are written: the first images of the bytes it
// overwrites that the journal does not hold yet, and the lengths of files it
// has not touched before, go to the journal; `flush` tells that they did and
// must reach the disk before the files are written.
Status Journal::imageUnit(bool &flush)
{
    flush = false;
    const bool shared = lockFile_ != nullptr;
    if (!imagesLoaded_ || shared) {
        Head head;
        bool legacy = false;
        Status s = readHead(head, legacy);
        if (s)
            s = loadImages(head);
        if (!s)
            return s;
    }
    if (regionEnd_ > kHead && (machine_ != ourMachine() || bootOfImages_ != ourBoot())) {
        // Images another machine (or start) keeps: its files are made durable
        // as far as this one can, and this one starts afresh.
        Status s = flushImaged({});
        if (s)
            s = resetImages();
        if (!s)
            return s;
    }
    std::vector<size_t> coverOf(files_.size());
    std::string fileList;
    uint32_t newFiles = 0;
    for (size_t i = 0; i < files_.size(); ++i) {
        const FileEntry &e = files_[i];
        const std::string path = nameOf(e.file->path());
        size_t c = 0;
        while (c < covers_.size() && covers_[c].path != path)
            ++c;
        if (c == covers_.size()) {
            Cover cover;
            cover.path = path;
            cover.baseLength = e.oldLength;
            cover.index = e.index;
            covers_.push_back(std::move(cover));
            putText(fileList, path);
            put64(fileList, e.oldLength);
            fileList += char(e.index ? kFlagIndex : 0);
            ++newFiles;
        }
        coverOf[i] = c;
    }
    // The images go in blocks, one after another from where the journal ends.
    Status s = openFile(true);
    ImagesWriter images(file_, regionEnd_, generation_, false, newFiles, fileList);
    bool any = newFiles > 0;
    // A piece of `size` bytes of file `c` at `offset`; `fill` puts its bytes
    // in place (a piece cut in two, in two calls).
    auto addPiece = [&](size_t c, uint64_t offset, uint64_t size, auto &&fill) -> Status {
        while (size > 0) {
            char *out = nullptr;
            uint64_t n = 0;
            if (Status p = images.piece(uint32_t(c), offset, size, out, n); !p)
                return p;
            if (Status f = fill(offset, out, n); !f)
                return f;
            any = true;
            offset += n;
            size -= n;
        }
        return {};
    };
    std::vector<std::pair<uint64_t, uint64_t>> gaps;
    for (size_t wi = 0; s && wi < writes_.size(); ++wi) {
        const Write &w = writes_[wi];
        const FileEntry &e = files_[w.file];
        Cover &cover = covers_[coverOf[w.file]];
        const uint64_t end = std::min<uint64_t>(
            {w.offset + w.bytes.size(), w.offset + w.before.size(), cover.baseLength});
        gaps.clear();
        if (!cover.index || !ownUnits_ || w.offset >= end) {
            holdIn(cover, w.offset, end, gaps);
            for (const auto &g : gaps) {
                s = addPiece(coverOf[w.file], g.first, g.second - g.first,
                             [&](uint64_t from, char *out, uint64_t n) {
                                 std::memcpy(out, w.before.data() + (from - w.offset), n);
                                 return Status();
                             });
                if (!s)
                    break;
            }
            continue;
        }
        // An index page, and units of this opener came before this one since
        // the checkpoint (more are likely to follow before the next): the
        // whole extent around it, as the file holds it now (no unit changed
        // what the journal does not hold yet). The extent is at least as
        // large as what the journal holds of the file already, so that each
        // flush at least doubles it: after a few, the file is held whole and
        // the units need no flush until the next checkpoint, however large
        // the file is.
        uint64_t extent = kIndexExtent;
        while (extent < cover.imaged)
            extent <<= 1;
        const uint64_t from = w.offset / extent * extent;
        const uint64_t to = std::min<uint64_t>(
            {(end + extent - 1) / extent * extent, cover.baseLength, e.oldLength});
        holdIn(cover, from, to, gaps);
        for (const auto &g : gaps) {
            s = addPiece(coverOf[w.file], g.first, g.second - g.first,
                         [&](uint64_t place, char *out, uint64_t n) {
                             return e.file->readAt(place, out, n);
                         });
            if (!s)
                break;
        }
    }
    for (size_t i = 0; s && i < files_.size(); ++i) {
        const FileEntry &e = files_[i];
        Cover &cover = covers_[coverOf[i]];
        if (!e.resized)
            continue;
        gaps.clear();
        holdIn(cover, e.newLength, std::min(cover.baseLength, e.oldLength), gaps);
        for (const auto &g : gaps) {
            s = addPiece(coverOf[i], g.first, g.second - g.first,
                         [&](uint64_t place, char *out, uint64_t n) {
                             return e.file->readAt(place, out, n);
                         });
            if (!s)
                break;
        }
    }
    if (s && !any)
        return {};
    if (s)
        s = images.finish();
    if (s)
        s = writeHead(generation_, images.end());
    if (!s) {
        imagesLoaded_ = false; // read again from the file at the next unit
        return s;
    }
    regionEnd_ = images.end();
    dirty_ = true;
    flush = true;
    return {};
}

// Every file the images name reaches the disk as it is now, and every file of
// `open` with writes not yet flushed; side by side, so that the flushes
// overlap. A file of `open` is flushed through that object (it then knows it
// has nothing left unflushed); the others are opened by name.
Status Journal::flushImaged(const std::vector<File *> &open)
{
    std::vector<File *> through;
    std::vector<std::string> byName;
    for (const Cover &c : covers_) {
        auto f = std::find_if(open.begin(), open.end(), [&](File *o) {
            return o && o->isOpen() && nameOf(o->path()) == c.path;
        });
        std::string path;
        if (f != open.end())
            through.push_back(*f);
        else if (localPath(c.path, path))
            byName.push_back(path);
    }
    for (File *o : open)
        if (o && o->isOpen() && o->changedSinceSync() &&
            std::find(through.begin(), through.end(), o) == through.end())
            through.push_back(o);
    std::vector<File> named(byName.size());
    for (size_t i = 0; i < byName.size(); ++i) {
        Status s = named[i].open(byName[i], File::Access::ReadOnly);
        if (s.code() == ErrorCode::NotFound)
            continue;
        if (!s)
            return s;
        through.push_back(&named[i]);
    }
    return syncSideBySide(through);
}

// A new generation without images; the slot of the next frame is cleared.
Status Journal::resetImages()
{
    Status s = openFile(true);
    if (!s)
        return s;
    machine_ = ourMachine();
    bootOfImages_ = ourBoot();
    ++generation_;
    syncedEnd_ = 0;
    s = writeHead(generation_, kHead, 0, true);
    if (s) // a frame of the last generation there means nothing now, but is cleared
        s = markDone(kHead);
    if (!s) {
        imagesLoaded_ = false;
        return s;
    }
    regionEnd_ = kHead;
    syncedEnd_ = 0;
    covers_.clear();
    imagesLoaded_ = true;
    ownUnits_ = false;
    dirty_ = false;
    return {};
}

Status Journal::checkpoint(const std::vector<File *> &open)
{
    if (!holders_.empty())
        return checkpointHeld();
    // No images to let go: what was written to the open files is flushed.
    auto openOnly = [&] {
        std::vector<File *> changed;
        for (File *o : open)
            if (o && o->isOpen() && o->changedSinceSync())
                changed.push_back(o);
        Status s = syncSideBySide(changed);
        if (s && !path_.empty())
            ownUnits_ = false;
        return s;
    };
    if (path_.empty() || (!file_.isOpen() && !fileExists(path_)))
        return openOnly();
    Status s = openFile(false);
    if (s.code() == ErrorCode::NotFound)
        return openOnly();
    if (!s)
        return s;
    if (file_.readOnly())
        return openOnly();
    Head head;
    bool legacy = false;
    s = readHead(head, legacy);
    if (s)
        s = loadImages(head);
    if (!s)
        return s;
    if (regionEnd_ <= kHead)
        return openOnly();
    s = flushImaged(open);
    return s ? resetImages() : s;
}

Status Journal::holdsImages(bool &any)
{
    any = false;
    if (path_.empty() || (!file_.isOpen() && !fileExists(path_)))
        return {};
    Status s = openFile(false);
    if (s.code() == ErrorCode::NotFound)
        return {};
    if (!s)
        return s;
    Head head;
    bool legacy = false;
    s = readHead(head, legacy);
    any = s && head.present && head.regionEnd > kHead;
    return s;
}

// After a power cut: every file goes back to what it held at the last
// checkpoint (the earliest image of each byte wins), its length too; then
// what each sync since wrote down goes back in turn, so nothing a sync
// returned from is lost.
Status Journal::undoImages(const Head &head)
{
    std::vector<std::string> blocks, syncs;
    Status s = readImageBlocks(
        head, kHead,
        [&blocks](std::string &block) {
            blocks.push_back(std::move(block));
            return Status();
        },
        &syncs, true);
    if (s)
        s = restoreAndReplay(blocks, {}, syncs);
    return s;
}

// Puts back the first images of `blocks` (the files as they were at the
// checkpoint), then writes every unit of `frames` (exclusive) in turn, then
// the bytes and lengths of each sync of `syncs` (shared) in turn; then a new
// generation begins. Index files are locked as their writers lock them and
// their change counters move on.
Status Journal::restoreAndReplay(const std::vector<std::string> &blocks,
                                 const std::vector<Frame> &frames,
                                 const std::vector<std::string> &syncs)
{
    std::vector<Cover> covers;
    std::vector<Piece> pieces;
    for (const std::string &b : blocks) {
        Status s = decodeImages(b, covers, &pieces);
        if (!s)
            return s;
    }
    struct Target {
        File file;
        bool index = false;
        bool present = false;
        uint32_t counter = 0;
    };
    std::map<std::string, Target> targets;
    auto target = [&](const std::string &name, bool index, Target *&out) -> Status {
        out = nullptr;
        std::string path;
        const bool here = localPath(name, path);
        auto it = targets.find(path);
        if (it == targets.end()) {
            it = targets.emplace(path, Target()).first;
            Target &t = it->second;
            if (!here)
                return {}; // a name that stands for no file
            Status o = t.file.open(path, File::Access::ReadWrite);
            if (o.code() == ErrorCode::NotFound)
                return {}; // erased since: nothing to put back
            if (!o)
                return o;
            t.present = true;
        }
        Target &t = it->second;
        if (t.present && index && !t.index) {
            t.index = true;
            Status s =
                t.file.lockWithin(kIndexLock, 1, File::LockKind::Exclusive, kIndexLockWaitSeconds);
            unsigned char c[4] = {};
            size_t got = 0;
            if (s)
                s = t.file.readSomeAt(8, c, 4, got);
            if (!s)
                return s;
            t.counter = getLe32(c);
        }
        if (t.present)
            out = &t;
        return {};
    };
    // A count of writes, then each write (file, place, length, bytes), each
    // put where it goes in a file still there.
    auto writeBack = [&](BodyReader &r, const std::vector<Target *> &files) -> Status {
        uint32_t writes = 0;
        if (!r.u32(writes))
            return damagedJournal(path_);
        for (uint32_t i = 0; i < writes; ++i) {
            uint32_t f = 0;
            uint64_t offset = 0;
            std::string_view bytes;
            if (!r.piece(f, offset, bytes) || f >= files.size())
                return damagedJournal(path_);
            if (!files[f])
                continue;
            Status s = files[f]->file.writeAt(offset, bytes.data(), bytes.size());
            if (!s)
                return s;
        }
        return {};
    };
    std::vector<Target *> coverTargets(covers.size());
    for (size_t i = 0; i < covers.size(); ++i) {
        Status s = target(covers[i].path, covers[i].index, coverTargets[i]);
        if (!s)
            return s;
    }
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
        if (!coverTargets[p->file])
            continue;
        Status s = coverTargets[p->file]->file.writeAt(p->offset, p->bytes.data(), p->bytes.size());
        if (!s)
            return s;
    }
    for (size_t i = covers.size(); i-- > 0;) {
        Target *t = coverTargets[i];
        uint64_t now = 0;
        Status s = t ? t->file.size(now) : Status();
        if (s && t && now != covers[i].baseLength)
            s = t->file.truncate(covers[i].baseLength);
        if (!s)
            return s;
    }
    for (const auto &[kind, frame] : frames) {
        BodyReader r(frame);
        uint32_t fileCount = 0;
        if (!r.u32(fileCount) || fileCount > 4096)
            return damagedJournal(path_);
        std::vector<Target *> files(fileCount);
        std::vector<std::pair<bool, uint64_t>> lengths(fileCount);
        for (uint32_t i = 0; i < fileCount; ++i) {
            std::string path, head;
            uint8_t flags = 0, resized = 0;
            uint64_t length = 0, base = 0;
            if (!r.text(path) || !r.u8(flags) || !r.u8(resized) || !r.u64(length) ||
                (kind == kRedoChecked && (!r.u64(base) || !r.text(head))))
                return damagedJournal(path_);
            Status s = target(path, flags & kFlagIndex, files[i]);
            if (!s)
                return s;
            lengths[i] = {resized != 0, length};
        }
        if (Status s = writeBack(r, files); !s)
            return s;
        for (uint32_t i = 0; i < fileCount; ++i) {
            if (!files[i] || !lengths[i].first)
                continue;
            Status s = files[i]->file.truncate(lengths[i].second);
            if (!s)
                return s;
        }
    }
    // A sync's bytes go back where they were, and each file gets the length
    // it had then.
    for (const std::string &sync : syncs) {
        BodyReader r(sync);
        uint32_t fileCount = 0;
        if (!r.u32(fileCount) || fileCount > 4096)
            return damagedJournal(path_);
        std::vector<Target *> files(fileCount);
        std::vector<uint64_t> lengths(fileCount);
        for (uint32_t i = 0; i < fileCount; ++i) {
            std::string path;
            uint8_t flags = 0;
            if (!r.text(path) || !r.u8(flags) || !r.u64(lengths[i]))
                return damagedJournal(path_);
            Status s = target(path, flags & kFlagIndex, files[i]);
            if (!s)
                return s;
        }
        if (Status s = writeBack(r, files); !s)
            return s;
        for (uint32_t i = 0; i < fileCount; ++i) {
            uint64_t now = 0;
            Status s = files[i] ? files[i]->file.size(now) : Status();
            if (s && files[i] && now != lengths[i])
                s = files[i]->file.truncate(lengths[i]);
            if (!s)
                return s;
        }
    }
    for (auto &[path, t] : targets) {
        if (!t.present)
            continue;
        uint64_t now = 0;
        Status s;
        if (t.index && t.file.size(now) && now >= 12) {
            unsigned char c[4];
            putLe32(c, t.counter + 1);
            s = t.file.writeAt(8, c, 4);
        }
        if (s)
            s = t.file.sync();
        if (t.index)
            (void)t.file.unlock(kIndexLock, 1);
        if (!s)
            return s;
    }
    return resetImages();
}

// Exclusive: the unit's writes are held in its files (their readers see
// them) and its frame goes to the journal, with no flush: a process that
// stops leaves the frame in the system's cache, and the next opener writes
// the unit; a power cut leaves the files as they were at the checkpoint
// (they were not written since) and, at most, some of the frames.
Status Journal::commitHeld()
{
    Status s = openFile(true);
    if (s && !imagesLoaded_) {
        Head head;
        bool legacy = false;
        s = readHead(head, legacy);
        if (s)
            s = loadImages(head);
        if (s && regionEnd_ > kHead)
            s = flushImaged({}); // images a shared opener left: those files are made durable
        if (s && (regionEnd_ > kHead || !head.present)) {
            machine_ = ourMachine();
            bootOfImages_ = ourBoot();
            if (head.present)
                ++generation_;
            covers_.clear();
            regionEnd_ = kHead;
            syncedEnd_ = 0;
            s = writeHead(generation_, kHead);
        }
        if (s)
            s = markDone(kHead);
        logEnd_ = kHead;
    }
    if (!s) {
        imagesLoaded_ = false;
        endUnit(false);
        return s;
    }
    // Each write the unit holds counts as one for those who watch them
    // (crash tests end the process there: the unit is then wholly absent).
    WriteObserver &watcher = service<WriteObserver>();
    for (const Write &w : writes_)
        watcher.beforeWrite(files_[w.file].file->path(), w.offset, w.bytes.size());
    for (const FileEntry &e : files_)
        if (e.resized)
            watcher.beforeWrite(e.file->path(), e.newLength, 0);
    // What the disk side of each file held at the checkpoint: read when the file first holds a
    // unit's writes, and kept with every frame that names the file.
    std::vector<Holder> bases(files_.size());
    for (size_t i = 0; i < files_.size(); ++i) {
        const FileEntry &e = files_[i];
        auto held = std::find_if(holders_.begin(), holders_.end(),
                                 [&](const Holder &h) { return h.file == e.file; });
        if (held != holders_.end()) {
            bases[i] = *held;
            continue;
        }
        Holder &b = bases[i];
        b.file = e.file;
        b.index = e.index;
        if (e.file->holding()) {
            b.baseLength = e.file->lengthBeforeHeld();
        } else if (Status l = e.file->size(b.baseLength); !l) {
            endUnit(false);
            return l;
        }
        b.baseHead.resize(size_t(std::min<uint64_t>(kFileHead, b.baseLength)));
        size_t got = 0;
        while (got < b.baseHead.size()) {
            const ssize_t r = ::pread(e.file->descriptor(), b.baseHead.data() + got,
                                      b.baseHead.size() - got, off_t(got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                endUnit(false);
                return Status::error(ErrorCode::Io, "Cannot read " + e.file->path());
            }
            got += size_t(r);
        }
    }
    body_.assign(kJournalHeader, '\0');
    put32(body_, uint32_t(files_.size()));
    for (size_t i = 0; i < files_.size(); ++i) {
        const FileEntry &e = files_[i];
        putText(body_, nameOf(e.file->path()));
        body_ += char(e.index ? kFlagIndex : 0);
        body_ += char(e.resized ? 1 : 0);
        put64(body_, e.newLength);
        put64(body_, bases[i].baseLength);
        putText(body_, bases[i].baseHead);
    }
    put32(body_, uint32_t(writes_.size()));
    std::vector<uint64_t> at(writes_.size());
    for (size_t i = 0; i < writes_.size(); ++i) {
        const Write &w = writes_[i];
        put32(body_, uint32_t(w.file));
        put64(body_, w.offset);
        put32(body_, uint32_t(w.bytes.size()));
        at[i] = logEnd_ + body_.size();
        body_ += w.bytes;
    }
    // What follows the frame is of an earlier generation or not there: it
    // reads as no frame.
    s = writeJournal(kRedoChecked, body_, logEnd_);
    if (!s) {
        endUnit(false);
        return s;
    }
    logEnd_ += body_.size();
    // The files keep only where their held bytes lie in the journal: the
    // frames stay as they are until the checkpoint has written them.
    for (size_t i = 0; i < writes_.size(); ++i)
        files_[writes_[i].file].file->holdFrom(writes_[i].offset, writes_[i].bytes, file_, at[i]);
    for (size_t i = 0; i < files_.size(); ++i) {
        const FileEntry &e = files_[i];
        if (e.resized)
            e.file->holdLength(e.newLength);
        auto held = std::find_if(holders_.begin(), holders_.end(),
                                 [&](const Holder &h) { return h.file == e.file; });
        if (held == holders_.end()) {
            holders_.push_back(std::move(bases[i]));
            e.file->setHoldWatcher(this);
        } else if (e.index) {
            held->index = true;
        }
    }
    ownUnits_ = true;
    endUnit(true);
    if (logEnd_ > kCheckpointBytes)
        return checkpoint();
    return {};
}

// Exclusive: the first images of what the held writes replace reach the
// disk (one flush per block of images), the files are written and flushed,
// and the journal starts a new generation (one flush more).
Status Journal::checkpointHeld()
{
    Status s = openFile(true);
    if (!s)
        return s;
    // The images go in blocks, one after another from `first` on; the old
    // bytes are read straight into them. Written through, they reach the
    // disk without the frames before them: those are for a process that
    // stops, and a power cut needs only the images.
    const uint64_t first = logEnd_;
    std::string fileList;
    for (const Holder &h : holders_) {
        putText(fileList, nameOf(h.file->path()));
        put64(fileList, h.file->lengthBeforeHeld());
        fileList += char(h.index ? kFlagIndex : 0);
    }
    ImagesWriter images(file_, first, generation_, true, uint32_t(holders_.size()), fileList);
    for (size_t i = 0; s && i < holders_.size(); ++i) {
        File &f = *holders_[i].file;
        for (const auto &[a, b] : f.heldOverwrites()) {
            for (uint64_t from = a; s && from < b;) {
                char *out = nullptr;
                uint64_t n = 0;
                s = images.piece(uint32_t(i), from, b - from, out, n);
                size_t got = 0;
                while (s && got < n) {
                    const ssize_t r =
                        ::pread(f.descriptor(), out + got, n - got, off_t(from + got));
                    if (r < 0 && errno == EINTR)
                        continue;
                    if (r <= 0)
                        s = Status::error(ErrorCode::Io, "Cannot read " + f.path());
                    else
                        got += size_t(r);
                }
                from += n;
            }
        }
    }
    if (s)
        s = images.finish();
    // The header that points to the images, through as well.
    if (s)
        s = writeHead(generation_, kHead, first, true);
    for (size_t i = 0; s && i < holders_.size(); ++i)
        s = holders_[i].file->release();
    if (!s)
        return s; // what is held stays; the next opener finishes what was written
    std::vector<File *> held;
    for (const Holder &h : holders_)
        held.push_back(h.file);
    s = syncSideBySide(held);
    if (!s)
        return s;
    dropHolders();
    s = resetImages();
    logEnd_ = kHead;
    return s;
}

void Journal::dropHolders()
{
    for (Holder &h : holders_)
        h.file->setHoldWatcher(nullptr);
    holders_.clear();
}

void Journal::fileClosing(File &file)
{
    (void)file;
    (void)checkpoint();
}

// The units of a table opened exclusively, from `at` on: put back what a
// checkpoint had begun to write (the header points to its images), and write
// every unit whose frame is whole, up to the first that is not.
Status Journal::recoverLog(uint64_t at, bool &done)
{
    done = false;
    Head head;
    bool legacy = false;
    Status s = readHead(head, legacy);
    if (!s)
        return s;
    generation_ = head.generation;
    uint32_t kind = 0;
    auto readRecord = [&](uint64_t where, bool &frame, std::string &body) -> bool {
        unsigned char h[kJournalHeader];
        size_t got = 0;
        if (!file_.readSomeAt(where, h, sizeof h, got) || got != sizeof h)
            return false;
        const uint64_t length = get64(h + 16);
        kind = getLe32(h + 8);
        frame = std::memcmp(h, kMagic, sizeof kMagic) == 0 &&
                (kind == kRedo || kind == kRedoChecked) && getLe32(h + 12) == uint32_t(generation_);
        const bool images =
            std::memcmp(h, kImagesMagic, sizeof kImagesMagic) == 0 && get64(h + 8) == generation_;
        if ((!frame && !images) || length > (uint64_t(1) << 40))
            return false;
        body.assign(length, '\0');
        if (!file_.readSomeAt(where + kJournalHeader, body.data(), body.size(), got) ||
            got != length)
            return false;
        return (frame ? checksum(body) : imagesSum(body, generation_)) == get64(h + 24);
    };
    std::vector<Frame> frames;
    std::vector<std::string> blocks;
    if (head.imagesAt != 0) {
        // The checkpoint's blocks of images, one after another: all of them
        // were on the disk before the header pointed to the first.
        bool frame = false;
        std::string body;
        if (!readRecord(head.imagesAt, frame, body) || frame)
            return damagedJournal(path_);
        for (uint64_t next = head.imagesAt; !frame;) {
            next += kImagesHeader + body.size();
            blocks.push_back(std::move(body));
            if (!readRecord(next, frame, body))
                break;
        }
    }
    for (;;) {
        bool frame = false;
        std::string body;
        if (!readRecord(at, frame, body) || !frame)
            break;
        at += kJournalHeader + body.size();
        frames.emplace_back(kind, std::move(body));
    }
    std::string why;
    s = heldFilesAsLeft(frames, head.imagesAt != 0, why);
    if (s && !why.empty()) // the frames and images go with the generation
        return setAside(
            why, [this] { return resetImages(); }, done);
    if (s)
        s = restoreAndReplay(blocks, frames);
    done = s.ok();
    return s;
}

// Each file the frames name: its length and first bytes now against what
// the checkpoint left (the frames keep both). Once a checkpoint had begun to
// write the units, the files hold part of them, and a power cut may have
// taken frames whose writes reached the files: the images put them back as
// they are. Frames of earlier versions keep neither and are taken as they
// are.
Status Journal::heldFilesAsLeft(const std::vector<Frame> &frames, bool begun,
                                std::string &why) const
{
    why.clear();
    if (begun)
        return {};
    std::map<std::string, std::pair<uint64_t, std::string>> bases;
    for (const auto &[kind, frame] : frames) {
        if (kind != kRedoChecked)
            continue;
        BodyReader r(frame);
        uint32_t fileCount = 0;
        if (!r.u32(fileCount) || fileCount > 4096)
            return damagedJournal(path_);
        for (uint32_t i = 0; i < fileCount; ++i) {
            std::string name, head;
            uint8_t flags = 0, resized = 0;
            uint64_t length = 0, base = 0;
            if (!r.text(name) || !r.u8(flags) || !r.u8(resized) || !r.u64(length) || !r.u64(base) ||
                !r.text(head))
                return damagedJournal(path_);
            bases.try_emplace(name, base, std::move(head));
        }
    }
    for (const auto &[name, base] : bases) {
        std::string path;
        if (!localPath(name, path))
            continue;
        File f;
        Status s = f.open(path, File::Access::ReadOnly);
        if (s.code() == ErrorCode::NotFound)
            continue; // erased since: nothing is written to it
        uint64_t length = 0;
        if (s)
            s = f.size(length);
        std::string head(size_t(std::min<uint64_t>(kFileHead, length)), '\0');
        if (s)
            s = f.readAt(0, head.data(), head.size());
        if (!s)
            return s;
        if (length != base.first || head != base.second) {
            why = path + " was changed after the changes held back from it were made";
            return {};
        }
    }
    return {};
}

// The table's files first (its memo, its records, then its header), its
// index files after them, as other xBase programs write an append: a process
// that stops on the way leaves the records it counted without some of their
// keys, which the next opener finishes, also once another program that knows
// nothing of the journal has written on (recovery then leaves the unit as it
// is).
Status Journal::applyWrites()
{
    for (const bool index : {false, true})
        for (const Write &w : writes_) {
            File &f = *files_[w.file].file;
            if (files_[w.file].index != index)
                continue;
            Status s = f.writeAt(w.offset, w.bytes.data(), w.bytes.size());
            if (!s)
                return s;
        }
    for (const FileEntry &e : files_) {
        if (!e.resized)
            continue;
        Status s = e.file->truncate(e.newLength);
        if (!s)
            return s;
    }
    return {};
}

// The unit failed while its files were being written: the old bytes go back
// from what was gathered for the journal.
Status Journal::rollBackInPlace()
{
    Status result;
    for (const std::vector<Write> *list : {&writes_, &cuts_})
        for (const Write &w : *list) {
            const FileEntry &e = files_[w.file];
            if (w.offset >= e.oldLength || w.before.empty())
                continue;
            Status s = e.file->writeAt(w.offset, w.before.data(), w.before.size());
            if (result && !s)
                result = s;
        }
    for (const FileEntry &e : files_) {
        uint64_t now = 0;
        if (e.file->size(now) && now != e.oldLength) {
            Status s = e.file->truncate(e.oldLength);
            if (result && !s)
                result = s;
        }
    }
    return result;
}

Status Journal::gather()
{
    for (; asked_ < participants_.size(); ++asked_) {
        Status s = participants_[asked_]->queueWrites(*this);
        if (!s)
            return s;
    }
    return {};
}

void Journal::setCommitLock(File *file, uint64_t offset, double seconds)
{
    lockFile_ = file;
    lockOffset_ = offset;
    lockSeconds_ = seconds;
}

Status Journal::recoverUnderLock(bool *recovered)
{
    bool done = false;
    if (recovered)
        *recovered = false;
    if (!lockFile_) {
        Status s = recover(done);
        if (recovered)
            *recovered = done;
        return s;
    }
    const File::LockKind kind =
        lockFile_->readOnly() ? File::LockKind::Shared : File::LockKind::Exclusive;
    Status s = lockFile_->lockWithin(lockOffset_, 1, kind, lockSeconds_);
    if (!s)
        return s;
    if (settler_) {
        // Under the lock no writer is in the middle of a unit: one still
        // live is a stopped writer's, for the settler (which takes the locks
        // it needs itself).
        bool hot = false;
        s = isHot(hot);
        Status u = lockFile_->unlock(lockOffset_, 1);
        if (s && !u)
            s = u;
        if (!s || !hot)
            return s;
        s = settler_();
        if (recovered)
            *recovered = s.ok();
        return s;
    }
    s = recover(done);
    if (recovered)
        *recovered = done;
    Status u = lockFile_->unlock(lockOffset_, 1);
    return s ? u : s;
}

// Where a shared unit writes: its files, then the place and length of each
// write (and of a file cut short, from its new end). It goes in front of the
// unit's frame; once the files are written, the header moves past it (over
// the frame, which the next unit's record or images then take the place
// of). A sync reads the bytes of these places back (markSynced).
void Journal::buildRanges()
{
    ranges_.assign(kJournalHeader, '\0');
    put32(ranges_, uint32_t(files_.size()));
    for (const FileEntry &e : files_) {
        putText(ranges_, nameOf(e.file->path()));
        ranges_ += char(e.index ? kFlagIndex : 0);
    }
    put32(ranges_, uint32_t(writes_.size()));
    for (const Write &w : writes_) {
        put32(ranges_, uint32_t(w.file));
        put64(ranges_, w.offset);
        put64(ranges_, w.bytes.size());
    }
    seal(kRanges, ranges_);
}

// Where the frame of the unit at `at` lies: past its record of where it
// writes, when there is one.
Status Journal::frameAfterRanges(uint64_t at, uint64_t generation, uint64_t &frame)
{
    frame = at;
    unsigned char h[kJournalHeader];
    size_t got = 0;
    Status s = file_.readSomeAt(at, h, sizeof h, got);
    if (s && got == sizeof h && std::memcmp(h, kMagic, sizeof kMagic) == 0 &&
        getLe32(h + 8) == kRanges && getLe32(h + 12) == uint32_t(generation))
        frame = at + kJournalHeader + get64(h + 16);
    return s;
}

Status Journal::commit()
{
    if (!active_)
        return {};
    // A unit left unfinished that this object settled is made final first:
    // this unit's frame takes the place of its frame.
    if (Status f = finishSettling(); !f) {
        endUnit(false);
        return f;
    }
    if (Status s = gather(); !s) {
        endUnit(false);
        return s;
    }
    const bool anyResize =
        std::any_of(files_.begin(), files_.end(), [](const FileEntry &e) { return e.resized; });
    if (writes_.empty() && !anyResize) {
        endUnit(true);
        return {};
    }
    if (path_.empty()) {
        Status s = applyWrites();
        endUnit(s.ok());
        return s;
    }
    if (!lockFile_)
        return commitHeld();

    // The journal: every file with its length now and the length the unit
    // leaves, then the bytes each write is about to replace, with the length
    // and checksum of what it puts there.
    for (FileEntry &e : files_) {
        Status s = e.lengthKnown ? Status() : e.file->size(e.oldLength);
        if (!s) {
            endUnit(false);
            return s;
        }
    }
    std::vector<uint64_t> leaves(files_.size());
    for (size_t i = 0; i < files_.size(); ++i)
        leaves[i] = files_[i].resized ? files_[i].newLength : files_[i].oldLength;
    for (const Write &w : writes_)
        if (!files_[w.file].resized)
            leaves[w.file] = std::max<uint64_t>(leaves[w.file], w.offset + w.bytes.size());
    body_.assign(kJournalHeader, '\0');
    put32(body_, uint32_t(files_.size()));
    for (size_t i = 0; i < files_.size(); ++i) {
        const FileEntry &e = files_[i];
        putText(body_, nameOf(e.file->path()));
        put64(body_, e.oldLength);
        body_ += char(e.index ? kFlagIndex : 0);
        put64(body_, leaves[i]);
    }
    // A file cut short keeps the bytes it loses here as well: its length
    // alone would bring them back as zero bytes.
    for (size_t i = 0; i < files_.size(); ++i) {
        const FileEntry &e = files_[i];
        if (!e.resized || e.newLength >= e.oldLength)
            continue;
        Write cut{i, e.newLength, {}, std::string(e.oldLength - e.newLength, '\0')};
        Status s = e.file->readAt(cut.offset, cut.before.data(), cut.before.size());
        if (!s) {
            endUnit(false);
            return s;
        }
        cuts_.push_back(std::move(cut));
    }
    put32(body_, uint32_t(writes_.size() + cuts_.size()));
    for (Write &w : writes_) {
        const FileEntry &e = files_[w.file];
        const uint64_t held = w.offset >= e.oldLength
                                  ? 0
                                  : std::min<uint64_t>(w.bytes.size(), e.oldLength - w.offset);
        if (w.before.size() != held) {
            w.before.resize(held);
            if (held > 0) {
                Status s = e.file->readAt(w.offset, w.before.data(), held);
                if (!s) {
                    endUnit(false);
                    return s;
                }
            }
        }
        put32(body_, uint32_t(w.file));
        put64(body_, w.offset);
        put32(body_, uint32_t(held));
        body_ += w.before;
        put32(body_, uint32_t(w.bytes.size()));
        put64(body_, checksum(w.bytes));
    }
    for (const Write &cut : cuts_) {
        put32(body_, uint32_t(cut.file));
        put64(body_, cut.offset);
        put32(body_, uint32_t(cut.before.size()));
        body_ += cut.before;
        put32(body_, 0); // nothing is written there: the file ends before it
        put64(body_, 0);
    }
    // The first images go first; the unit's frame follows them. One flush
    // covers both, and only when there are new images: the frame itself is
    // for a process that stops (the system keeps what it wrote).
    bool flush = false;
    Status s = openFile(true);
    if (s)
        s = imageUnit(flush);
    const uint64_t at = regionEnd_;
    if (s) {
        // Where the unit writes, then its frame, in one write.
        buildRanges();
        seal(kSharedUnit, body_);
        ranges_ += body_;
        s = file_.writeAt(at, ranges_.data(), ranges_.size());
        if (s)
            dirty_ = true;
    }
    if (s && flush)
        s = file_.sync();
    if (!s) {
        if (file_.isOpen() && imagesLoaded_)
            (void)markDone(at); // the files are untouched: the journal must not look live
        endUnit(false);
        return s;
    }
    ownUnits_ = true;
    s = applyWrites();
    if (s) {
        // Done: the header moves past where the unit wrote, over its frame;
        // the next unit's images or record follow. It reaches the disk with
        // the next flush of the journal (a sync, or a later unit's images).
        const uint64_t end = at + ranges_.size() - body_.size();
        s = writeHead(generation_, end);
        if (s)
            regionEnd_ = end;
    }
    if (!s) {
        // Put the old bytes back now; when that fails too, the journal stays
        // live and the next opener does it.
        if (rollBackInPlace())
            (void)markDone(at);
        endUnit(false);
        return s;
    }
    std::vector<File *> written;
    if (regionEnd_ > kBoundBytes + imagedBytes())
        for (const FileEntry &e : files_)
            written.push_back(e.file);
    endUnit(true);
    // The images have grown past their bound: a checkpoint (still under the
    // commit lock) lets them go. The unit is made whatever it meets; one
    // that fails is tried again after the next unit.
    if (!written.empty() && flushImaged(written))
        (void)resetImages();
    return {};
}

Status Journal::imageAhead(File &file, const std::vector<std::pair<uint64_t, uint64_t>> &ranges)
{
    if (path_.empty() || !lockFile_ || active_ || file.readOnly())
        return {};
    // A unit that writes what the file holds: imaged, never written.
    begin();
    uint64_t length = 0;
    Status s = file.size(length);
    if (s)
        lengthNow(file, length);
    std::string bytes;
    for (size_t i = 0; s && i < ranges.size(); ++i) {
        const uint64_t from = ranges[i].first, to = std::min(ranges[i].second, length);
        if (from >= to)
            continue;
        bytes.resize(to - from);
        s = file.readAt(from, bytes.data(), bytes.size());
        if (s)
            write(file, from, bytes, bytes);
    }
    bool flush = false;
    if (s)
        s = openFile(true);
    if (s)
        s = imageUnit(flush);
    if (s && flush)
        s = file_.sync();
    if (s && flush)
        ownUnits_ = true; // the next checkpoint lets them go
    endUnit(false);
    return s;
}

Status Journal::renames(const std::vector<std::pair<std::string, std::string>> &moves)
{
    std::string body(kJournalHeader, '\0');
    put32(body, uint32_t(moves.size()));
    for (const auto &m : moves) {
        putText(body, nameOf(m.first));
        putText(body, nameOf(m.second));
    }
    Status s;
    uint64_t at = kHead;
    if (!path_.empty()) {
        // The files about to be replaced are made durable first: images of
        // them would mean nothing once new files hold their names.
        s = checkpoint();
        if (s)
            s = openFile(true);
        Head head;
        bool legacy = false;
        if (s)
            s = readHead(head, legacy);
        if (s && !head.present)
            s = resetImages();
        if (s)
            s = writeJournal(kRenames, body, at);
        if (s)
            s = file_.sync();
        if (!s)
            return s;
    }
    for (const auto &m : moves) {
        s = renameFile(m.first, m.second);
        if (!s)
            return s; // the journal stays live: recovery finishes the renames
    }
    syncFolderOf(moves.empty() ? path_ : moves.front().second);
    if (path_.empty())
        return {};
    s = markDone(at);
    if (s)
        s = file_.sync();
    return s;
}

Status Journal::isHot(bool &hot)
{
    hot = false;
    if (path_.empty() || pending_.active)
        return {};
    // Looked up by name until it is found: the last opener of a table erases
    // the journal, and a later unit makes a new one. The journal held open
    // stays the table's while this opener keeps the table open, since the
    // last opener is the only one that erases it.
    if (!file_.isOpen()) {
        struct stat named {
        };
        if (::stat(path_.c_str(), &named) != 0)
            return {};
    }
    Status s = openFile(false);
    if (s.code() == ErrorCode::NotFound)
        return {};
    if (!s)
        return s;
    Head head;
    bool legacy = false;
    s = readHead(head, legacy);
    if (!s)
        return s;
    if (legacy || fromEarlierStart(head) || (head.present && head.imagesAt != 0)) {
        hot = true;
        return {};
    }
    if (!head.present)
        return {};
    // A unit's frame lies where the header says the images and records end,
    // behind the unit's own record of what it makes.
    uint64_t frame = 0;
    s = frameAfterRanges(head.regionEnd, head.generation, frame);
    unsigned char magic[16];
    size_t got = 0;
    if (s)
        s = file_.readSomeAt(frame, magic, sizeof magic, got);
    if (!s)
        return s;
    const uint32_t kind = getLe32(magic + 8);
    hot = got == sizeof magic && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
          getLe32(magic + 12) == uint32_t(head.generation) && kind != kRanges && kind != kSynced &&
          ((kind != kSharedFrame && kind != kSharedUnit) || frame != head.regionEnd);
    return {};
}

Status Journal::recover(bool &done)
{
    done = false;
    if (pending_.active)
        return {}; // this object is settling it already
    setAsideAs_.clear();
    settled_ = Settled::None;
    settledPlaces_.clear();
    bool hot = false;
    Status s = isHot(hot);
    if (!s || !hot)
        return s;
    if (file_.readOnly())
        return Status::error(ErrorCode::ReadOnly, "Journal " + path_ +
                                                      " holds an unfinished change that "
                                                      "cannot be undone without writing");
    Head head;
    bool legacy = false;
    s = readHead(head, legacy);
    if (!s)
        return s;
    if (legacy)
        return recoverFrame(0, done);
    if (fromEarlierStart(head)) {
        s = undoImages(head);
        done = s.ok();
        return s;
    }
    generation_ = head.generation;
    if (head.imagesAt != 0)
        return recoverLog(kHead, done); // a checkpoint had begun to write the files
    uint64_t frame = 0;
    s = frameAfterRanges(head.regionEnd, head.generation, frame);
    if (s)
        s = recoverFrame(frame, done);
    // Where the unit was about to write goes with it (with the frame, when
    // that stays live for now).
    if (s && frame != head.regionEnd) {
        if (pending_.active)
            pending_.ranges = head.regionEnd;
        else
            s = markDone(head.regionEnd);
    }
    return s;
}

Status Journal::finishSettling()
{
    if (!pending_.active)
        return {};
    const Pending p = std::move(pending_);
    pending_ = {};
    auto neutralise = [this, &p] {
        Status s = markDone(p.frame);
        if (s && p.ranges != 0)
            s = markDone(p.ranges);
        return s;
    };
    if (!p.setAsideWhy.empty()) {
        bool done = false;
        return setAside(p.setAsideWhy, neutralise, done);
    }
    Status s = neutralise();
    if (s)
        s = file_.sync();
    if (s)
        dirty_ = false;
    return s;
}

Status Journal::setAsideDamaged()
{
    pending_ = {};
    Status s = openFile(false);
    bool done = false;
    if (s)
        s = setAside(
            {}, [] { return Status(); }, done);
    return s ? close(true) : s;
}

Status Journal::setAside(const std::string &why, const std::function<Status()> &neutralise,
                         bool &done)
{
    done = false;
    // Kept under the journal's name with a number in place of its extension
    // ("POSINV.J01"), the first not taken.
    const size_t slash = path_.find_last_of('/');
    const size_t dot = path_.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? path_.substr(0, dot + 1) : path_ + ".";
    const bool capitals = hasExtension && path_.size() > dot + 1 && path_[dot + 1] == 'J';
    std::string kept;
    for (int n = 1; n < 1000 && kept.empty(); ++n) {
        const std::string number = std::to_string(n);
        const std::string candidate = stem + (capitals ? "J" : "j") + (n < 10 ? "0" : "") + number;
        if (!fileExists(candidate))
            kept = candidate;
    }
    if (kept.empty())
        return Status::error(ErrorCode::Io, "Cannot keep journal " + path_ + " under another name");
    File copy;
    Status s = copy.create(kept);
    uint64_t size = 0;
    if (s)
        s = file_.size(size);
    std::string chunk;
    for (uint64_t at = 0; s && at < size; at += chunk.size()) {
        chunk.resize(size_t(std::min<uint64_t>(size - at, 1u << 20)));
        s = file_.readAt(at, chunk.data(), chunk.size());
        if (s)
            s = copy.writeAt(at, chunk.data(), chunk.size());
    }
    if (s)
        s = copy.sync();
    copy.close();
    if (!s) {
        (void)removeFile(kept); // best effort: the journal stays live, for the next opener
        return s;
    }
    syncFolderOf(kept);
    s = neutralise();
    if (s)
        s = file_.sync();
    if (!s)
        return s;
    dirty_ = false;
    setAsideAs_ = kept;
    // No reason given: the journal cannot be read (setAsideDamaged).
    service<JournalEvents>().setAside(
        why.empty() ? "Journal " + path_ +
                          ": it is damaged, and its table's index was to be rebuilt from the "
                          "table as its files hold it; the journal was kept as " +
                          kept
                    : "Journal " + path_ +
                          ": a change left unfinished by a program that stopped was not undone, "
                          "as another program has written to its files since (" +
                          why + "); the journal was kept as " + kept);
    done = true;
    return {};
}

// Undoes the unit whose frame lies at `at` (or finishes its renames).
Status Journal::recoverFrame(uint64_t at, bool &done)
{
    done = false;
    Status s;
    unsigned char h[kJournalHeader];
    s = file_.readAt(at, h, sizeof h);
    if (!s)
        return s;
    const uint32_t kind = getLe32(h + 8);
    if (kind == kRedo || kind == kRedoChecked)
        return recoverLog(at, done);
    const uint64_t length = uint64_t(getLe32(h + 16)) | uint64_t(getLe32(h + 20)) << 32;
    const uint64_t sum = uint64_t(getLe32(h + 24)) | uint64_t(getLe32(h + 28)) << 32;
    uint64_t size = 0;
    s = file_.size(size);
    if (!s)
        return s;
    std::string body;
    if (length <= size - std::min<uint64_t>(size, at + kJournalHeader)) {
        body.resize(length);
        s = file_.readAt(at + kJournalHeader, body.data(), body.size());
        if (!s)
            return s;
    }
    if (body.size() != length || checksum(body) != sum) {
        // Cut short while it was written: no file of its unit was touched.
        s = markDone(at);
        done = s.ok();
        return s;
    }
    BodyReader r(body);
    if (kind == kRenames) {
        uint32_t count = 0;
        if (!r.u32(count))
            return damagedJournal(path_);
        std::string last;
        for (uint32_t i = 0; i < count; ++i) {
            std::string fromName, toName, from, to;
            if (!r.text(fromName) || !r.text(toName))
                return damagedJournal(path_);
            if (!localPath(fromName, from) || !localPath(toName, to))
                continue; // a name that stands for no file
            if (fileExists(from)) {
                s = renameFile(from, to);
                if (!s)
                    return s;
            }
            last = to;
        }
        syncFolderOf(last.empty() ? path_ : last);
    } else if (kind == kRollback || kind == kSharedFrame || kind == kSharedUnit) {
        // Frames of earlier versions say only what the files held before.
        const bool leaves = kind == kSharedUnit;
        struct Target {
            File file;
            std::string path;
            bool index = false;
            bool present = false;
            uint64_t oldLength = 0;
            uint64_t newLength = 0;
            uint32_t counter = 0;
        };
        uint32_t fileCount = 0;
        if (!r.u32(fileCount) || fileCount > 4096)
            return damagedJournal(path_);
        std::vector<Target> targets(fileCount);
        for (Target &t : targets) {
            std::string name;
            uint8_t flags = 0;
            if (!r.text(name) || !r.u64(t.oldLength) || !r.u8(flags) ||
                (leaves && !r.u64(t.newLength)))
                return damagedJournal(path_);
            t.index = flags & kFlagIndex;
            if (!localPath(name, t.path))
                continue; // a name that stands for no file
            Status o = t.file.open(t.path, File::Access::ReadWrite);
            if (o.code() == ErrorCode::NotFound)
                continue; // erased since: nothing to put back
            if (!o)
                return o;
            t.present = true;
            if (t.index) {
                // Index readers hold its lock while they read; the counter
                // moves on so that every opener reloads what is put back.
                s = t.file.lockWithin(kIndexLock, 1, File::LockKind::Exclusive,
                                      kIndexLockWaitSeconds);
                unsigned char c[4] = {};
                if (s)
                    s = t.file.readAt(8, c, 4);
                if (!s)
                    return s;
                t.counter = getLe32(c);
            }
        }
        struct Entry {
            uint32_t file = 0;
            uint64_t offset = 0;
            std::string_view before;
            uint32_t afterLength = 0;
            uint64_t afterSum = 0;
        };
        uint32_t count = 0;
        if (!r.u32(count))
            return damagedJournal(path_);
        std::vector<Entry> entries(count);
        for (Entry &e : entries)
            if (!r.piece(e.file, e.offset, e.before) || e.file >= targets.size() ||
                (leaves && (!r.u32(e.afterLength) || !r.u64(e.afterSum))))
                return damagedJournal(path_);
        for (const Entry &e : entries)
            if (targets[e.file].present)
                settledPlaces_.push_back(
                    {targets[e.file].path, e.offset,
                     std::max<uint64_t>(e.afterLength, uint64_t(e.before.size()))});
        // The files as the unit left them: each no shorter and no longer
        // than the unit could make it, each place it wrote holding what it
        // wrote or what was there before (zero bytes where the file had
        // not reached: a later write of the unit made it longer), a place it
        // cut off gone or as it was. Else another program wrote since.
        enum class Held { Unit, Before, Other, Unknown };
        std::vector<Held> held(entries.size(), Held::Unknown);
        bool asLeft = true, cutShort = false;
        std::string why;
        auto note = [&](const std::string &what) {
            asLeft = false;
            if (why.empty())
                why = what;
        };
        for (const Target &t : targets) {
            uint64_t now = 0;
            if (!leaves || !t.present)
                continue;
            s = t.file.size(now);
            if (!s)
                return s;
            cutShort = cutShort || now < std::min(t.oldLength, t.newLength);
            if (now < std::min(t.oldLength, t.newLength) ||
                now > std::max(t.oldLength, t.newLength))
                note(t.path + " is " + std::to_string(now) +
                     " bytes long, where the change left it " +
                     std::to_string(std::min(t.oldLength, t.newLength)) +
                     (t.oldLength == t.newLength
                          ? ""
                          : " to " + std::to_string(std::max(t.oldLength, t.newLength))) +
                     " bytes long");
        }
        std::string there;
        for (size_t i = 0; leaves && i < entries.size(); ++i) {
            const Entry &e = entries[i];
            const Target &t = targets[e.file];
            const uint64_t want = std::max<uint64_t>(e.afterLength, e.before.size());
            // A place two writes of the unit share (a memo file's header, given
            // a block for each memo) may hold either's bytes: it tells nothing.
            bool shared = false;
            for (size_t j = 0; j < entries.size() && !shared; ++j) {
                const Entry &o = entries[j];
                shared = j != i && o.file == e.file && o.offset < e.offset + want &&
                         e.offset < o.offset + std::max<uint64_t>(o.afterLength, o.before.size());
            }
            if (!t.present || shared)
                continue;
            uint64_t now = 0;
            s = t.file.size(now);
            there.resize(size_t(e.offset >= now ? 0 : std::min(want, now - e.offset)));
            if (s && !there.empty())
                s = t.file.readAt(e.offset, there.data(), there.size());
            if (!s)
                return s;
            const std::string_view bytes(there);
            if (e.afterLength > 0 && bytes.size() >= e.afterLength &&
                checksum(bytes.substr(0, e.afterLength)) == e.afterSum)
                held[i] = Held::Unit;
            else if (e.afterLength == 0
                         ? bytes.empty() || bytes == e.before // a cut: made, or not
                         : bytes.size() >= e.before.size() &&
                               bytes.substr(0, e.before.size()) == e.before &&
                               std::all_of(bytes.begin() + std::ptrdiff_t(e.before.size()),
                                           bytes.end(), [](char c) { return c == '\0'; }))
                held[i] = Held::Before;
            else {
                held[i] = Held::Other;
                note(t.path + " holds at " + std::to_string(e.offset) +
                     " neither what the change wrote there nor what was there before");
            }
        }
        if (!asLeft) {
            // Another program wrote since. What it wrote stays; so does what
            // the unit added past the files' old ends (records, index pages,
            // memo blocks: that program's count may take them in) and what
            // the unit wrote in the files' headers (a table's count, an
            // index's free list and change counter, a memo file's next
            // block: that program rewrites them with every change of its
            // own). The places the unit overwrote are put back as they were,
            // unless that program wrote to one of them as well: then nothing
            // is put back, and the journal is set aside.
            auto overwrote = [&](size_t i) {
                const Entry &e = entries[i];
                return e.afterLength > 0 && e.offset >= kFileHead &&
                       e.offset + e.afterLength <= targets[e.file].oldLength;
            };
            bool undoable = !cutShort;
            for (size_t i = 0; undoable && i < entries.size(); ++i)
                undoable = !overwrote(i) || !targets[entries[i].file].present ||
                           held[i] == Held::Unit || held[i] == Held::Before;
            if (!undoable) {
                targets.clear(); // their locks go with them
                settled_ = Settled::SetAside;
                if (keepSettledLive_) {
                    pending_ = {true, at, 0, why};
                    done = true;
                    return {};
                }
                return setAside(
                    why, [this, at] { return markDone(at); }, done);
            }
            for (size_t i = 0; i < entries.size(); ++i) {
                const Entry &e = entries[i];
                if (held[i] != Held::Unit || !overwrote(i) || e.before.empty())
                    continue;
                s = targets[e.file].file.writeAt(e.offset, e.before.data(), e.before.size());
                if (!s)
                    return s;
            }
            for (Target &t : targets) {
                t.oldLength = 0; // no file is cut
                if (t.present) {
                    s = t.file.size(t.oldLength);
                    if (!s)
                        return s;
                }
            }
        }
        for (const Entry &e : entries) {
            Target &t = targets[e.file];
            if (!asLeft || !t.present || e.before.empty())
                continue;
            s = t.file.writeAt(e.offset, e.before.data(), e.before.size());
            if (!s)
                return s;
        }
        for (Target &t : targets) {
            if (!t.present)
                continue;
            uint64_t now = 0;
            s = t.file.size(now);
            if (s && now != t.oldLength)
                s = t.file.truncate(t.oldLength);
            if (s && t.index && t.oldLength >= 12) {
                unsigned char c[4];
                putLe32(c, t.counter + 1);
                s = t.file.writeAt(8, c, 4);
            }
            if (s)
                s = t.file.sync();
            if (t.index)
                (void)t.file.unlock(kIndexLock, 1);
            if (!s)
                return s;
        }
        settled_ = asLeft ? Settled::Undone : Settled::PartlyUndone;
        if (keepSettledLive_) {
            pending_ = {true, at, 0, {}};
            done = true;
            return {};
        }
    } else {
        return damagedJournal(path_);
    }
    s = markDone(at);
    if (s)
        s = file_.sync();
    if (s)
        dirty_ = false;
    done = s.ok();
    return s;
}

Status Journal::sync()
{
    if (!dirty_ || !file_.isOpen())
        return {};
    Status s = file_.sync();
    if (s)
        dirty_ = false;
    return s;
}

Status Journal::markSynced(const std::vector<File *> &open)
{
    if (path_.empty() || !lockFile_ || (!file_.isOpen() && !fileExists(path_)))
        return sync();
    Status s = openFile(false);
    if (s.code() == ErrorCode::NotFound)
        return {};
    if (!s || file_.readOnly())
        return s;
    Head head;
    bool legacy = false;
    s = readHead(head, legacy);
    if (s && !legacy)
        s = loadImages(head);
    if (!s)
        return s;
    if (!legacy && head.present && regionEnd_ > kHead && syncedEnd_ != regionEnd_)
        s = writeSynced(open);
    return s ? sync() : s;
}

// Under the commit lock: the places the units since the last sync wrote
// (by any opener), read back as the files hold them now, with the files'
// lengths, go to the journal where it ends; the header then says the syncs
// end there too.
Status Journal::writeSynced(const std::vector<File *> &open)
{
    struct Target {
        bool index = false;
        std::map<uint64_t, uint64_t> places;
    };
    std::map<std::string, Target> targets;
    std::vector<std::pair<uint64_t, uint64_t>> gaps;
    std::string body;
    for (uint64_t at = std::max<uint64_t>(syncedEnd_, kHead); at + kJournalHeader <= regionEnd_;) {
        unsigned char h[kJournalHeader];
        size_t got = 0;
        Status s = file_.readSomeAt(at, h, sizeof h, got);
        if (!s)
            return s;
        const uint64_t length = get64(h + 16);
        if (got != sizeof h || length > regionEnd_ - at - kJournalHeader)
            return damagedJournal(path_);
        const bool ranges = std::memcmp(h, kMagic, sizeof kMagic) == 0 &&
                            getLe32(h + 8) == kRanges && getLe32(h + 12) == uint32_t(generation_);
        if (ranges) {
            body.resize(length);
            s = file_.readSomeAt(at + kJournalHeader, body.data(), body.size(), got);
            if (!s)
                return s;
            BodyReader r(body);
            uint32_t fileCount = 0;
            if (got != length || !r.u32(fileCount) || fileCount > 4096)
                return damagedJournal(path_);
            std::vector<Target *> files(fileCount);
            for (uint32_t i = 0; i < fileCount; ++i) {
                std::string name;
                uint8_t flags = 0;
                if (!r.text(name) || !r.u8(flags))
                    return damagedJournal(path_);
                if (!name.empty() && name.front() == '/') // a full path: the file of that name here
                    name.erase(0, name.find_last_of('/') + 1);
                files[i] = &targets[name];
                files[i]->index = files[i]->index || (flags & kFlagIndex);
            }
            uint32_t writes = 0;
            if (!r.u32(writes))
                return damagedJournal(path_);
            for (uint32_t i = 0; i < writes; ++i) {
                uint32_t f = 0;
                uint64_t offset = 0, n = 0;
                if (!r.u32(f) || !r.u64(offset) || !r.u64(n) || f >= fileCount)
                    return damagedJournal(path_);
                gaps.clear();
                hold(files[f]->places, offset, offset + n, gaps);
            }
        }
        at += kJournalHeader + length;
    }
    std::string record(kJournalHeader, '\0'), places;
    put32(record, uint32_t(targets.size()));
    uint32_t count = 0, number = 0;
    std::string bytes;
    for (auto &[name, t] : targets) {
        File named;
        File *f = nullptr;
        for (File *o : open)
            if (o && o->isOpen() && nameOf(o->path()) == name)
                f = o;
        std::string path;
        if (!f && localPath(name, path)) {
            Status s = named.open(path, File::Access::ReadOnly);
            if (!s && s.code() != ErrorCode::NotFound)
                return s;
            if (s)
                f = &named;
        }
        uint64_t length = 0;
        if (f) {
            Status s = f->size(length);
            if (!s)
                return s;
        }
        putText(record, name);
        record += char(t.index ? kFlagIndex : 0);
        put64(record, length);
        for (const auto &[from, to] : t.places) {
            if (!f || from >= length)
                continue;
            bytes.resize(std::min(to, length) - from);
            Status s = f->readAt(from, bytes.data(), bytes.size());
            if (!s)
                return s;
            put32(places, number);
            put64(places, from);
            put32(places, uint32_t(bytes.size()));
            places += bytes;
            ++count;
        }
        ++number;
    }
    put32(record, count);
    record += places;
    seal(kSynced, record);
    Status s = file_.writeAt(regionEnd_, record.data(), record.size());
    if (!s)
        return s;
    dirty_ = true;
    regionEnd_ += record.size();
    syncedEnd_ = regionEnd_;
    return writeHead(generation_, regionEnd_);
}

Status Journal::close(bool remove)
{
    abandon();
    pending_ = {};
    dropHolders();
    file_.close();
    dirty_ = false;
    imagesLoaded_ = false; // read again from the file when it is next used
    covers_.clear();
    ownUnits_ = false;
    if (remove && !path_.empty())
        return removeFile(path_);
    return {};
}

} // namespace xbase

namespace
{
std::string firstLineOf(const char *path)
{
    std::string line;
    if (FILE *f = std::fopen(path, "r")) {
        char buf[128];
        if (std::fgets(buf, sizeof buf, f))
            line = buf;
        std::fclose(f);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The system's machine identity (the host name where there is none) and the
// identity of its current start; both read once and kept for the whole life
// of the process, past the destructors of other static objects: a table held
// in a static object is closed, and its journal asks for them, at exit.
class SystemIdentity : public xbase::SystemStart
{
  public:
    std::string machine() override
    {
        static const std::string *const id = new std::string([] {
            std::string m = firstLineOf("/etc/machine-id");
            if (m.empty())
                m = firstLineOf("/var/lib/dbus/machine-id");
            if (m.empty()) {
                char host[256] = {};
                if (::gethostname(host, sizeof host - 1) == 0)
                    m = host;
            }
            return m;
        }());
        return *id;
    }
    std::string boot() override
    {
        static const std::string *const id =
            new std::string(firstLineOf("/proc/sys/kernel/random/boot_id"));
        return *id;
    }
};
} // namespace

template <> xbase::SystemStart &defaultService<xbase::SystemStart>()
{
    static SystemIdentity *const system = new SystemIdentity;
    return *system;
}

template <> xbase::JournalEvents &defaultService<xbase::JournalEvents>()
{
    class Unheard : public xbase::JournalEvents
    {
      public:
        void setAside(const std::string &) override {}
    };
    static Unheard *const unheard = new Unheard;
    return *unheard;
}
