// Writes a file holds back, kept in memory or where they lie in another
// file: reads see them over the file's own bytes, and releasing them leaves
// the file as the reads saw it (the bytes between runs that go out in one
// write included).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/temp_files.h"
#include "xbase/file.h"

using namespace xbase;

namespace
{

std::string contentsOf(const File &f, uint64_t length)
{
    std::string out(length, '\0');
    size_t got = 0;
    EXPECT_TRUE(f.readSomeAt(0, out.data(), out.size(), got));
    out.resize(got);
    return out;
}

// Every run held in memory, or every other one from a source file.
void checkHeldRuns(bool fromSource)
{
    SCOPED_TRACE(fromSource ? "from a source" : "in memory");
    testsupport::TempFolder dir{"tolvane_filehold"};
    const std::string path = dir.file("held.bin");
    std::string model(16384, '\0');
    for (size_t i = 0; i < model.size(); ++i)
        model[i] = char('a' + i % 26);
    {
        File f;
        ASSERT_TRUE(f.create(path));
        ASSERT_TRUE(f.writeAt(0, model.data(), model.size()));
    }
    File f, source;
    ASSERT_TRUE(f.open(path, File::Access::ReadWrite));
    ASSERT_TRUE(source.create(dir.file("source.bin")));
    uint64_t sourceEnd = 0;
    struct Run {
        uint64_t offset;
        size_t size;
        char fill;
    };
    const std::vector<Run> runs = {
        {512, 512, 'X'},   // a page
        {1536, 512, 'Y'},  // another, a page of file bytes between them
        {2048, 512, 'V'},  // meets the one before
        {512, 512, 'x'},   // the first page again
        {8192, 700, 'Z'},  // far from the others, across a page boundary
        {1800, 400, 'w'},  // over two runs
        {17408, 100, 'E'}, // past the end: zeros between
        {3, 2, 'q'},       // a few bytes within the file's first page
    };
    for (const Run &r : runs) {
        SCOPED_TRACE(std::to_string(r.offset) + " " + r.fill);
        const std::string bytes(r.size, r.fill);
        if (fromSource && r.fill != 'x') {
            // The bytes lie in the source behind others, as a journal keeps them.
            ASSERT_TRUE(source.writeAt(sourceEnd + 7, bytes.data(), bytes.size()));
            f.holdFrom(r.offset, bytes, source, sourceEnd + 7);
            sourceEnd += 7 + bytes.size();
        } else {
            f.hold(r.offset, bytes);
        }
        if (model.size() < r.offset + r.size)
            model.resize(r.offset + r.size, '\0');
        model.replace(r.offset, r.size, std::string(r.size, r.fill));
        ASSERT_EQ(contentsOf(f, model.size() + 10), model);
        // A read within one page, held or not.
        for (uint64_t at : {uint64_t(0), uint64_t(1024), uint64_t(1536), uint64_t(4096)}) {
            std::string page(512, '\0');
            ASSERT_TRUE(f.readAt(at, page.data(), page.size()));
            EXPECT_EQ(page, model.substr(at, 512)) << at;
        }
    }
    // What release overwrites of the file: in order, apart, within its
    // length, and runs that meet make one range.
    const auto overwrites = f.heldOverwrites();
    ASSERT_FALSE(overwrites.empty());
    for (size_t i = 0; i < overwrites.size(); ++i) {
        EXPECT_LT(overwrites[i].first, overwrites[i].second);
        EXPECT_LE(overwrites[i].second, 16384u);
        if (i > 0) {
            EXPECT_LT(overwrites[i - 1].second, overwrites[i].first);
        }
    }
    EXPECT_EQ(overwrites[1], std::make_pair(uint64_t(512), uint64_t(1024)));
    EXPECT_EQ(overwrites[2], std::make_pair(uint64_t(1536), uint64_t(2560)));

    ASSERT_TRUE(f.release());
    EXPECT_FALSE(f.holding());
    EXPECT_EQ(contentsOf(f, model.size() + 10), model);
    f.close();
    File again;
    ASSERT_TRUE(again.open(path, File::Access::ReadOnly));
    uint64_t size = 0;
    ASSERT_TRUE(again.size(size));
    EXPECT_EQ(size, model.size());
    EXPECT_EQ(contentsOf(again, model.size()), model);
}

TEST(FileHoldTest, ReadsAndTheReleasedFileShowEveryHeldRunOverTheFile)
{
    for (bool fromSource : {false, true})
        checkHeldRuns(fromSource);
}

} // namespace
