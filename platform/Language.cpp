/*
 * Chooses the language of the program's texts: only for an English locale, and only when tavi_en
 * loads from the files folder, is an English translator installed; otherwise the Chinese source
 * texts are shown.
 */
#include "platform/Language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace tavi {

bool speaksEnglish(const QLocale &locale)
{
    return locale.language() == QLocale::English;
}

bool useUserLanguage(const QLocale &locale, const QString &filesFolder)
{
    if (!speaksEnglish(locale))
        return false;
    // The translator is parented to the application so that it stays alive while installed; after
    // a failed load it is deleted at once.
    auto *english = new QTranslator(QCoreApplication::instance());
    if (!english->load(QStringLiteral("tavi_en"), filesFolder)) {
        delete english; // the Chinese texts stay
        return false;
    }
    return QCoreApplication::installTranslator(english);
}

QString applicationTitleText()
{
    return QCoreApplication::translate("tavi", "Tavi周记事本");
}

} // namespace tavi
