/*
 * Records the mark as a dynamic property on the content widget and looks for it up the parent
 * chain, so the answer follows the current parents.
 */
#include "app/components/structure/ui/app_shell_scope.h"

#include <QVariant>
#include <QWidget>

namespace structure {

namespace {
constexpr const char *kShellContentProperty = "varnosetAppShellContent";
}

void markAppShellContent(QWidget *content, bool inside)
{
    // Setting an invalid QVariant removes the dynamic property.
    if (content)
        content->setProperty(kShellContentProperty, inside ? QVariant(true) : QVariant());
}

bool isInsideAppShell(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget())
        if (w->property(kShellContentProperty).toBool())
            return true;
    return false;
}

} // namespace structure
