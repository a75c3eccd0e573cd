// Writes the benchmarks' big cash book to a file, for timing the command
// line on it:  write_big_ledger OUT.gsp [ROWS]   (ROWS defaults to 9999)
#include "BigLedger.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

using namespace cashbook;

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: write_big_ledger OUT.gsp [ROWS]\n");
        return 2;
    }
    const int rows = argc == 3 ? std::atoi(argv[2]) : 9999;
    if (rows < 1) {
        std::fprintf(stderr, "ROWS must be a positive number\n");
        return 2;
    }
    GspBook book = bench::bigLedger(rows);
    const GspWriteResult written = writeGspFile(QString::fromLocal8Bit(argv[1]), book, GspWriteContext{});
    if (written.failed) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
