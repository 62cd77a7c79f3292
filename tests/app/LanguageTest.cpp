// The English translation: used for English alone, and every other language keeps the Chinese texts.
#include "platform/Language.h"
#include "app/MainWindow.h"
#include "notes/WeekDayName.h"
#include "notes/WeekExport.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tavi;

namespace {

// Takes out whatever useUserLanguage installed, so that the other tests read Chinese.
void forgetTranslations()
{
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

TEST(LanguageTest, EnglishForEnglishAloneAndTheChineseTextsOtherwise)
{
    const WeekTexts week{QStringLiteral("mon"), {}, QStringLiteral("wed")};
    const QStringList chinese = exportLines(week);
    const struct {
        const char *locale;
        bool english;
    } cases[] = {{"en_US", true}, {"en_GB", true}, {"zh_CN", false}, {"C", false}, {"de_DE", false}, {"zh_TW", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(useUserLanguage(QLocale(QLatin1String(c.locale)), QStringLiteral(TAVI_PROGRAM_DIR "assets")), c.english)
            << c.locale;
        const QStringList lines = exportLines(week);
        if (c.english) {
            // The export's and the wallpaper's headings, and the window's words.
            EXPECT_EQ(lines.mid(0, 3), (QStringList{"Monday", "mon", "Tuesday"})) << c.locale;
            EXPECT_EQ(weekdayHeading(6), QStringLiteral("Saturday"));
            EXPECT_EQ(dateLabelText(QDate(2010, 6, 6)), QStringLiteral("Today is Sun 6/6/2010"));
            EXPECT_EQ(applicationTitleText(), QStringLiteral("Tavi Weekly Notebook"));
        } else {
            EXPECT_EQ(lines, chinese) << c.locale;
            EXPECT_EQ(chinese.first(), QStringLiteral("星期一"));
            EXPECT_EQ(dateLabelText(QDate(2010, 6, 6)), QStringLiteral("今天是 2010年6月6日(日)"));
        }
        forgetTranslations();
    }
}
