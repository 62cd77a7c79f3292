// Writes the search benchmark's twenty years of notes as a notes database,
// for bench/run-all's start-up on a full program folder.
//
// usage: twenty-years [--this-month | --this-year] DATABASE   (DATABASE must not exist yet)
//   --this-month  only this month's weeks of the twenty years
//   --this-year   only this year's
#include "bench/TwentyYears.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool thisMonth = argc == 3 && std::strcmp(argv[1], "--this-month") == 0;
    const bool thisYear = argc == 3 && std::strcmp(argv[1], "--this-year") == 0;
    if (argc != 2 && !thisMonth && !thisYear) {
        std::fprintf(stderr, "usage: twenty-years [--this-month | --this-year] DATABASE\n");
        return 2;
    }
    // The notes' plain text goes through Qt's text document: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "twenty-years: %s exists already\n", argv[argc - 1]);
        return 1;
    }
    tavi::bench::writeTwentyYears(path, {}, thisMonth ? tavi::bench::Weeks::ThisMonth
                                        : thisYear ? tavi::bench::Weeks::ThisYear
                                                   : tavi::bench::Weeks::All);
    return 0;
}
