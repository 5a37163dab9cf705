#pragma once
// What the benchmark programs share: the folder their data is made in once
// and reused from by later runs, a table made afresh unless it is complete,
// the process's processor time, and the run of the benchmarks the command line names.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "tables/dbserver.h"
#include "tables/mkdbf.h"

// The folder `sub` under $TOLVANE_BENCH_DIR (default: the system's temporary
// folder + "/tolvane-bench"), made when missing; with a trailing "/".
inline QString benchFolder(const char *sub)
{
    const char *env = std::getenv("TOLVANE_BENCH_DIR");
    std::filesystem::path dir = env && *env
                                    ? std::filesystem::path(env)
                                    : std::filesystem::temp_directory_path() / "tolvane-bench";
    dir /= sub;
    std::filesystem::create_directories(dir);
    return QString::fromStdString(dir.string()) + QLatin1Char('/');
}

// The table `file` of the layout made afresh and open for writing, unless it
// already holds `records` records (then null: the file is reused). A table
// that cannot be opened gives null too, with its status in `error`.
inline std::unique_ptr<DBSERVER> freshTable(const QString &layout, const QString &file,
                                            quint32 records, QString &error)
{
    {
        DBSERVER probe(file, true, true);
        if (probe.Used() && probe.RecCount() == records)
            return nullptr;
    }
    QFile::remove(file);
    MKDBF(layout, file);
    auto table = std::make_unique<DBSERVER>(file, false);
    if (!table->Used()) {
        error = table->Status();
        return nullptr;
    }
    return table;
}

// The processor time of this process so far (user and system), in seconds.
inline double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs the benchmarks the command line names: 1 on an argument it does not
// know, else 0.
inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
