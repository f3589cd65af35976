#pragma once
// The user's text scale and the large-text rule: where a row, header or control has a compact
// and a stacked form, the stacked form is used once a 14 px font is drawn above 18 px.

namespace theme {

// The text scale above which the stacked forms take over.
[[nodiscard]] bool isLargeTextScale(double textScale);

} // namespace theme
