#pragma once
// The locale the interface's date words come from: English, as every other word of it (the
// windows' own locale), so a month or day name never comes in the device's language inside
// English text. The clock's form still follows the device's locale.

#include <QLocale>

namespace services {

[[nodiscard]] inline QLocale interfaceLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace services
