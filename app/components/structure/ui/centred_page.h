#pragma once
// A page's content column centred in the room the screen gives it, as wide as the content lets
// itself be (its maximum width): header and body stay in one column at every window width.

class QWidget;

namespace structure {

// A frame holding `content` centred; the content is made to expand up to its maximum width.
[[nodiscard]] QWidget *centredPage(QWidget *content);

} // namespace structure
