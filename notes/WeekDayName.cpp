/*
 * Maps weekday numbers to names. The numeral comes from a fixed table. The short names and
 * headings are marked with QT_TRANSLATE_NOOP, so translation tools collect them, and are
 * translated at run time in the "tavi" context. A number out of range gives "?" or empty text.
 */
#include "notes/WeekDayName.h"

#include <QCoreApplication>

namespace tavi {

QChar weekdayNumeral(int dayOfWeek)
{
    // Indexed by dayOfWeek - 1. The literal's closing null is never reached, because of the 1..7
    // check.
    static const char16_t numerals[] = u"一二三四五六日";
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QChar(numerals[dayOfWeek - 1]) : QChar(u'?');
}

QString weekdayShortName(int dayOfWeek)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("tavi", "一"), QT_TRANSLATE_NOOP("tavi", "二"), QT_TRANSLATE_NOOP("tavi", "三"),
        QT_TRANSLATE_NOOP("tavi", "四"), QT_TRANSLATE_NOOP("tavi", "五"), QT_TRANSLATE_NOOP("tavi", "六"),
        QT_TRANSLATE_NOOP("tavi", "日"),
    };
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QCoreApplication::translate("tavi", names[dayOfWeek - 1]) : QStringLiteral("?");
}

QString weekdayHeading(int day)
{
    static const char *const headings[] = {
        QT_TRANSLATE_NOOP("tavi", "星期一"), QT_TRANSLATE_NOOP("tavi", "星期二"), QT_TRANSLATE_NOOP("tavi", "星期三"),
        QT_TRANSLATE_NOOP("tavi", "星期四"), QT_TRANSLATE_NOOP("tavi", "星期五"), QT_TRANSLATE_NOOP("tavi", "星期六"),
    };
    // There are only six headings. Sunday (7), 0 and any other number give empty text here, where
    // the two functions above give "?".
    if (day < 1 || day > 6)
        return {};
    return QCoreApplication::translate("tavi", headings[day - 1]);
}

} // namespace tavi
