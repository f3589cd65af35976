#pragma once
// A row of the tag merge dialog: a tap first takes the keyboard focus for the row, then makes
// its tag the merge target.

#include "app/components/interaction/ui/pressable.h"

namespace pickers {

class MergeTargetRow final : public interaction::Pressable {
    Q_OBJECT
public:
    MergeTargetRow(QWidget *child, std::function<void()> onSelect, QWidget *parent = nullptr);
};

} // namespace pickers
