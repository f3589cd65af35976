/*
 * Builds the goal menu and waits for its choice. pickGoal shows the options that goalMenuOptions
 * makes, then turns the chosen key back into a goal id.
 */
#include "app/features/quick_add/ui/composer_pickers.h"

#include "app/features/quick_add/ui/composer_glyphs.h"

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/state/color_hex.h"

namespace quick_add_ui {

namespace {

overlay::MenuOption option(const QString &key, char32_t glyph, const QString &label,
                           std::optional<QColor> color = std::nullopt)
{
    overlay::MenuOption o;
    o.key = key;
    // The cast keeps one UTF-16 unit, so a code point above U+FFFF would be cut short here.
    o.icon = QChar(char16_t(glyph));
    o.label = label;
    o.iconColor = color;
    return o;
}

} // namespace

QList<overlay::MenuOption> goalMenuOptions(const QList<models::Goal> &goals)
{
    QList<overlay::MenuOption> options{option(QString(), glyph::goal, QStringLiteral("No goal"))};
    for (const models::Goal &goal : goals)
        options.append(option(goal.id, glyph::goal, goal.title, theme::parseHexColor(goal.color)));
    return options;
}

QCoro::Task<std::optional<std::optional<QString>>> pickGoal(QWidget *context, QRectF anchor,
                                                            QList<models::Goal> goals,
                                                            std::optional<QString> current)
{
    QCoro::Task<std::optional<QString>> menu = overlay::showAnchoredMenu(
        anchor, context, goalMenuOptions(goals), current.value_or(QString()), QStringLiteral("Goal"));
    const std::optional<QString> key = co_await std::move(menu);
    // The outer optional tells whether a choice was made, the inner one which goal. A dismissed
    // menu returns an empty outer value, so the caller can leave the goal alone; "No goal" returns
    // a filled outer value holding an empty inner one.
    if (!key)
        co_return std::nullopt;
    co_return key->isEmpty() ? std::optional<QString>() : std::optional<QString>(*key);
}

} // namespace quick_add_ui
