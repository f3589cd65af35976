/*
 * Builds a label that shows its text in capitals while the accessible name keeps the caller's
 * spelling; it is created without a parent, so the caller has to place it.
 */
#include "app/components/menus/ui/menu_section_label.h"

#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/text_label.h"

namespace menus {

theme::TextLabel *makeMenuSectionLabel(const QString &text)
{
    auto *label = new theme::TextLabel(text.toUpper(), theme::TextStyle{11, 700, 1.76, 1.2, {}});
    label->setObjectName(QStringLiteral("menuSectionLabel"));
    label->setAccessibleName(text);
    label->setWordWrap(false);
    structure::followAppColor(label, &theme::AppColors::textSubtle);
    return label;
}

} // namespace menus
