#include "app/components/settings/ui/settings_row_watch.h"

namespace settings {

toolkit::state::Watch &rowWatch(toolkit::state::Container &container, QWidget *row)
{
    auto *found = row->findChild<RowWatch *>(QString(), Qt::FindDirectChildrenOnly);
    if (!found)
        found = new RowWatch(container, row);
    return found->watch();
}

} // namespace settings
