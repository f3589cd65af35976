#pragma once
// The dialogs the editor's own blocks open: the callout picker (three type chips, eight emoji) and
// "Card icon & color". Each choice reaches the block through the setter at once, as its own
// change.

#include "toolkit/json/json.h"

#include <QColor>

#include <functional>
#include <optional>

class QWidget;

namespace editor {

// The chips and tiles; `choose` gets the changed keys, `close` ends the dialog.
[[nodiscard]] QWidget *calloutPickerContent(const toolkit::json::Json &data,
                                            std::function<void(toolkit::json::Json)> choose,
                                            std::function<void()> close);

// The title, the icon tiles and colour swatches, and "Done". The setters take a code point or an
// ARGB value, or none for the "none" cell.
struct CardDialogSetters {
    std::function<void(std::optional<char32_t>)> icon;
    std::function<void(std::optional<QRgb>)> color;
    std::function<void()> done;
};
[[nodiscard]] QWidget *cardIconColorContent(std::optional<char32_t> icon, std::optional<QRgb> color,
                                            CardDialogSetters setters);

} // namespace editor
