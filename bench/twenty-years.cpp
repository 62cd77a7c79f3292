// Writes the search benchmark's twenty years of notes as a notes database,
// for bench/run-all's start-up on a full program folder.
//
// usage: twenty-years DATABASE   (DATABASE must not exist yet)
#include "bench/TwentyYears.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: twenty-years DATABASE\n");
        return 2;
    }
    // The notes' plain text goes through Qt's text document: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "twenty-years: %s exists already\n", argv[1]);
        return 1;
    }
    tavi::bench::writeTwentyYears(path);
    return 0;
}
