#pragma once
// A section label of a view menu: its text in capitals, small and bold, in the subtle colour.

#include <QString>

namespace theme {
class TextLabel;
}

namespace menus {

[[nodiscard]] theme::TextLabel *makeMenuSectionLabel(const QString &text);

} // namespace menus
