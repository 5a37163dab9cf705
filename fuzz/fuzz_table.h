#pragma once
// A table of one of the program's layouts as another location's program
// wrote it: the header the layout gives (the table reader's own target
// fuzzes headers), then the records and the memo blocks from the input.
// The input's records come first; what follows the line "--memo--" is the
// memo file after its header.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "tables/mkdbf.h"

namespace fuzzinput
{

class LayoutTable
{
  public:
    explicit LayoutTable(const QString &layout)
    {
        const QString path =
            QString::fromStdString(folder()) + QStringLiteral("/LAYOUT_") + layout + ".DBF";
        MKDBF(layout, path);
        header_ = readAll(path);
        memoHeader_ = readAll(path.chopped(3) + QStringLiteral("FPT")).left(512);
        if (header_.size() < 32 || memoHeader_.size() < 512)
            std::abort();
        header_ = header_.left(qsizetype(uint8_t(header_[8]) | uint8_t(header_[9]) << 8));
        recordLength_ = qsizetype(uint8_t(header_[10]) | uint8_t(header_[11]) << 8);
        // No index travels with it.
        header_[28] = char(uint8_t(header_[28]) & ~0x01u);
    }

    // Writes `path` (.DBF) and its memo file (.FPT) from the input.
    void write(const QString &path, const uint8_t *data, size_t size) const
    {
        const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
        const QByteArray mark("\n--memo--\n");
        const qsizetype at = input.indexOf(mark);
        const QByteArray records = at < 0 ? input : input.left(at);
        const QByteArray memo = at < 0 ? QByteArray() : input.mid(at + mark.size());

        QByteArray table = header_;
        const uint32_t count = uint32_t(records.size() / recordLength_);
        // Each record starts with its deletion mark, blank or "*": any other
        // byte there makes the table layer take the file for damaged, which
        // the table target covers.
        QByteArray marked = records;
        for (qsizetype start = 0; start < marked.size(); start += recordLength_)
            if (marked[start] != '*')
                marked[start] = ' ';
        for (int i = 0; i < 4; ++i)
            table[4 + i] = char(count >> (8 * i));
        table += marked;
        table += '\x1a';
        QByteArray memoFile = memoHeader_;
        // The next free block follows what the input gives.
        const uint32_t blockSize = uint32_t(uint8_t(memoHeader_[6]) << 8 | uint8_t(memoHeader_[7]));
        const uint32_t next =
            blockSize == 0 ? 0 : uint32_t((512 + memo.size() + blockSize - 1) / blockSize);
        for (int i = 0; i < 4; ++i)
            memoFile[i] = char(next >> (8 * (3 - i)));
        memoFile += memo;
        writeAll(path, table);
        writeAll(path.chopped(3) + QStringLiteral("FPT"), memoFile);
    }

    qsizetype recordLength() const { return recordLength_; }

  private:
    static QByteArray readAll(const QString &path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    static void writeAll(const QString &path, const QByteArray &bytes)
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(bytes) != bytes.size())
            std::abort();
    }

    QByteArray header_;
    QByteArray memoHeader_;
    qsizetype recordLength_ = 1;
};

} // namespace fuzzinput
