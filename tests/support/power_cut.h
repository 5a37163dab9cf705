#pragma once
// A disk that loses power. PowerCutDisk records every change the table
// engine makes to the files under one folder, and every flush
// (xbase::DiskActivity), and writes the folder back as the disk could hold it
// had the power failed after any number of those changes: each file holds
// what its last flush left and any part of what was written since. Every
// sector (512 bytes) holds either the flushed bytes or the newer ones, the
// file's length is the flushed or the newer one, and the newer bytes may
// land in any order. Names change at once and in order (the file system's
// own journal keeps them).
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/temp_files.h"
#include "xbase/file.h"

namespace testsupport
{

class PowerCutDisk : public xbase::DiskActivity
{
  public:
    // What survives of the writes since each file's last flush.
    enum class Mix {
        Flushed, // none
        Written, // all (as when only the process ended)
        Sectors, // any sectors, chosen by the seed
    };

    // The files of the folder and of the folders in it, as they are now,
    // count as flushed.
    explicit PowerCutDisk(const std::string &folder)
        : folder_(folder.empty() || folder.back() != '/' ? folder + "/" : folder)
    {
        std::error_code ec;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
            const std::string path = entry.path().string();
            struct stat st {
            };
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                base_[st.st_ino] = readAll(path);
                names_[path] = st.st_ino;
                known_[st.st_ino] = true;
            }
        }
        initialNames_ = names_;
    }

    size_t changes() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_.size();
    }
    // How many flushes of the file named `path` (as the engine named it),
    // whole or of a range, were recorded from change `from` to `upTo`.
    int flushesOf(const std::string &path, size_t from, size_t upTo) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (size_t i = from; i < upTo && i < events_.size(); ++i)
            n += (events_[i].kind == Event::Flush || events_[i].kind == Event::FlushRange) &&
                 events_[i].path == path;
        return n;
    }

    // Writes the folder's files as the disk holds them after the first
    // `upTo` recorded changes (files the engine never touched stay).
    void rebuild(size_t upTo, Mix mix, uint32_t seed) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        struct Content {
            std::string flushed, written;
        };
        std::map<ino_t, Content> files;
        for (const auto &[ino, bytes] : base_)
            files[ino] = {bytes, bytes};
        std::map<std::string, ino_t> names = initialNames_;
        for (size_t i = 0; i < upTo && i < events_.size(); ++i) {
            const Event &e = events_[i];
            Content &c = files[e.ino];
            switch (e.kind) {
            case Event::Fresh:
                c.flushed.clear();
                c.written = e.bytes;
                break;
            case Event::Write:
                if (c.written.size() < e.offset + e.bytes.size())
                    c.written.resize(e.offset + e.bytes.size(), '\0');
                c.written.replace(e.offset, e.bytes.size(), e.bytes);
                break;
            case Event::Resize:
                c.written.resize(e.offset, '\0');
                break;
            case Event::Flush:
                c.flushed = c.written;
                break;
            case Event::FlushRange: {
                const size_t end = std::min<size_t>(e.offset + e.length, c.written.size());
                if (c.flushed.size() < end)
                    c.flushed.resize(end, '\0');
                if (e.offset < end)
                    c.flushed.replace(e.offset, end - e.offset,
                                      c.written.substr(e.offset, end - e.offset));
                break;
            }
            case Event::Name:
                names[e.path] = e.ino;
                break;
            case Event::Rename:
                if (names.count(e.path)) {
                    names[e.to] = names[e.path];
                    names.erase(e.path);
                }
                break;
            case Event::Remove:
                names.erase(e.path);
                break;
            }
        }
        // Every file the engine had or made goes; others stay as they are.
        for (const Event &e : events_)
            if (e.kind == Event::Name || e.kind == Event::Rename)
                ::unlink((e.kind == Event::Name ? e.path : e.to).c_str());
        for (const auto &[name, ino] : initialNames_)
            ::unlink(name.c_str());
        for (const auto &[name, ino] : names) {
            const Content &c = files[ino];
            std::mt19937 pick(seed * 2654435761u + uint32_t(ino));
            auto either = [&] {
                return mix == Mix::Written || (mix == Mix::Sectors && pick() % 2);
            };
            const size_t length = either() ? c.written.size() : c.flushed.size();
            std::string out(length, '\0');
            for (size_t at = 0; at < length; at += kSector) {
                const std::string &from = either() ? c.written : c.flushed;
                if (at < from.size())
                    out.replace(
                        at, std::min({kSector, from.size() - at, length - at}),
                        from.substr(at, std::min({kSector, from.size() - at, length - at})));
            }
            writeAll(name, out);
        }
    }

    void written(int descriptor, const std::string &path, uint64_t offset,
                 std::string_view bytes) override
    {
        record(descriptor, path, Event::Write, offset, bytes);
    }
    void resized(int descriptor, const std::string &path, uint64_t length) override
    {
        record(descriptor, path, Event::Resize, length, {});
    }
    void flushed(int descriptor, const std::string &path) override
    {
        record(descriptor, path, Event::Flush, 0, {});
    }
    void flushedRange(int descriptor, const std::string &path, uint64_t offset,
                      uint64_t size) override
    {
        record(descriptor, path, Event::FlushRange, offset, {});
        std::lock_guard<std::mutex> lock(mutex_);
        if (!events_.empty() && events_.back().kind == Event::FlushRange)
            events_.back().length = size;
    }
    void renamed(const std::string &from, const std::string &to) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!mine(to))
            return;
        events_.push_back({Event::Rename, 0, from, to, 0, {}});
        if (names_.count(from)) {
            forget(to);
            names_[to] = names_[from];
            names_.erase(from);
        }
    }
    void removed(const std::string &path) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!mine(path))
            return;
        events_.push_back({Event::Remove, 0, path, {}, 0, {}});
        forget(path);
    }

  private:
    static constexpr size_t kSector = 512;
    struct Event {
        enum Kind { Fresh, Write, Resize, Flush, FlushRange, Name, Rename, Remove } kind;
        ino_t ino;
        std::string path, to;
        uint64_t offset;
        std::string bytes;
        uint64_t length = 0; // of a range flushed
    };

    bool mine(const std::string &path) const { return path.rfind(folder_, 0) == 0; }

    // The name goes; a file left without one is gone (its number may come
    // back for a new file).
    void forget(const std::string &path)
    {
        auto it = names_.find(path);
        if (it == names_.end())
            return;
        const ino_t ino = it->second;
        names_.erase(it);
        for (const auto &[n, other] : names_)
            if (other == ino)
                return;
        known_.erase(ino);
    }

    // Told before the change: a file first seen is taken as it is then.
    void record(int descriptor, const std::string &path, Event::Kind kind, uint64_t offset,
                std::string_view bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!mine(path))
            return;
        struct stat st {
        };
        if (::fstat(descriptor, &st) != 0)
            return;
        const auto named = names_.find(path);
        if (!known_.count(st.st_ino) && named != names_.end() && named->second != st.st_ino)
            return; // a file another took the name of: it is gone from the disk
        if (!known_.count(st.st_ino)) {
            std::string now;
            char buf[65536];
            for (off_t at = 0;;) {
                const ssize_t n = ::pread(descriptor, buf, sizeof buf, at);
                if (n <= 0)
                    break;
                now.append(buf, size_t(n));
                at += n;
            }
            // A file made during the run (or copied outside the engine):
            // nothing of it is on the disk until it is flushed.
            events_.push_back({Event::Fresh, st.st_ino, path, {}, 0, now});
            known_[st.st_ino] = true;
        }
        bool hasName = false;
        for (const auto &[n, ino] : names_)
            hasName = hasName || ino == st.st_ino;
        if (!hasName && named == names_.end()) {
            names_[path] = st.st_ino;
            events_.push_back({Event::Name, st.st_ino, path, {}, 0, {}});
        }
        events_.push_back({kind, st.st_ino, path, {}, offset, std::string(bytes)});
    }

    std::string folder_;
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::map<ino_t, std::string> base_;
    std::map<ino_t, bool> known_;
    std::map<std::string, ino_t> names_;
    std::map<std::string, ino_t> initialNames_;
};

} // namespace testsupport
