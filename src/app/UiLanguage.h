#pragma once

#include <QString>
#include <QStringList>

namespace lumora {

// The interface's language. Japanese is the source language of every text;
// English comes from the embedded catalogue.
enum class UiLanguage { Japanese, English };

// Japanese when the messages locale (the first set of LC_ALL, LC_MESSAGES
// and LANG) is unset, C or POSIX, whatever LANGUAGE says, as with gettext;
// otherwise Japanese when the first of the user's UI languages (LANGUAGE
// first, as Qt lists them) is Japanese, and English for every other.
UiLanguage ChooseUiLanguage(const QString& messagesLocale, const QStringList& uiLanguages);

// The choice for this process's environment.
UiLanguage SystemUiLanguage();

}  // namespace lumora
