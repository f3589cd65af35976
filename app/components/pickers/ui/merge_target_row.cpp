/*
 * A pressable row whose tap handler first sets keyboard focus with the mouse reason, then runs the
 * selection callback if one was given.
 */
#include "app/components/pickers/ui/merge_target_row.h"

namespace pickers {

MergeTargetRow::MergeTargetRow(QWidget *child, std::function<void()> onSelect, QWidget *parent)
    : interaction::Pressable(child, parent)
{
    setObjectName(QStringLiteral("Merge target"));
    setFocusPolicy(Qt::StrongFocus);
    setOnTap([this, onSelect = std::move(onSelect)] {
        setFocus(Qt::MouseFocusReason);
        if (onSelect)
            onSelect();
    });
}

} // namespace pickers
