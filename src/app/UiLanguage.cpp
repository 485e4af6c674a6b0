#include "UiLanguage.h"

#include <QLocale>

// Decisions:
// - The messages locale is read from the environment, not from setlocale():
//   a locale the C library lacks (en_US.UTF-8 not generated) still names
//   the user's language.
// - In the C locale LANGUAGE counts for nothing, as with gettext: scripts
//   and tests get the source texts whatever else is set.
// - A first UI language Qt cannot place (an unknown code) is not Japanese.

namespace lumora {

namespace {

// "C", "POSIX" and "C.UTF-8": the locale without a language.
bool IsCLocale(const QString& name)
{
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    return base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX");
}

QString MessagesLocale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

}  // namespace

UiLanguage ChooseUiLanguage(const QString& messagesLocale, const QStringList& uiLanguages)
{
    if (IsCLocale(messagesLocale))
        return UiLanguage::Japanese;
    if (!uiLanguages.isEmpty() && QLocale(uiLanguages.constFirst()).language() == QLocale::Japanese)
        return UiLanguage::Japanese;
    return UiLanguage::English;
}

UiLanguage SystemUiLanguage()
{
    return ChooseUiLanguage(MessagesLocale(), QLocale::system().uiLanguages());
}

}  // namespace lumora
