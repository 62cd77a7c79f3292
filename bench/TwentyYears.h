#pragma once

#include "formats/RtfDocument.h"

#include <QString>

namespace tavi::bench {

// The years the sample covers: twenty, the last one this year's, so that the
// week a start shows holds notes too.
int twentyYearsFirst();
constexpr int kTwentyYears = 20;

// Day n of the sample (counted over every box written so far), box day: the
// everyday notes, varied by week; one day in 40 mentions a check-up (体检),
// days 123, 4567 and 7001 a Zeppelin.
RtfDocument twentyYearsDay(int n, int day);

// Writes twenty years of notes into a new notes database at path: 12 months x
// 5 slots a year, six boxes of about 2 KB of coloured Chinese text each, and
// their search index. With textsFolder, each week's plain text also goes to a
// file there (UTF-8), for grep. ThisMonth writes only this month's five weeks,
// as the twenty years hold them: the same first window on a small database;
// ThisYear the sixty weeks of this year.
enum class Weeks { All, ThisMonth, ThisYear };
void writeTwentyYears(const QString &path, const QString &textsFolder = {}, Weeks weeks = Weeks::All);

} // namespace tavi::bench
