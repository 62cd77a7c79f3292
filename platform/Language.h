#pragma once

#include <QLocale>
#include <QString>

namespace tavi {

// The program speaks Chinese, its own language, to everyone but a user whose
// language is English: then its English translation, when it can be read.
bool speaksEnglish(const QLocale &locale);

// Installs the English translation (tavi_en.qm in the program's own files,
// filesFolder) for the running program when the user's language asks for it.
// Whether it did.
bool useUserLanguage(const QLocale &locale, const QString &filesFolder);

// The program's title as the user reads it: in window captions and messages.
QString applicationTitleText();

} // namespace tavi
