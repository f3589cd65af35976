/*
 * Checks how the desktop portal's colour scheme value becomes dark (1), light (2) or no preference
 * (0).
 */
#include "toolkit/desktop/color_scheme.h"

#include <QDBusVariant>
#include <gtest/gtest.h>

namespace {

using toolkit::desktop::darkFromColorScheme;

TEST(DesktopColorScheme, ThePortalsValuesMeanDarkLightOrNothing)
{
    // Wrapped in a QDBusVariant, unlike the plain values below: both forms must be read.
    EXPECT_EQ(darkFromColorScheme(QVariant::fromValue(QDBusVariant(uint(1)))), true);
    EXPECT_EQ(darkFromColorScheme(QVariant(uint(2))), false);
    EXPECT_EQ(darkFromColorScheme(QVariant(uint(0))), std::nullopt);
    EXPECT_EQ(darkFromColorScheme(QVariant(QStringLiteral("dark"))), std::nullopt);
}

} // namespace
