#pragma once
// The "Color" row of the area and project dialogs: "No colour" and the twelve named colours. A
// colour that is not one of them selects no swatch at all. The gaps shrink on compact windows so
// the swatches stay reachable. The row keeps nothing: the selection follows the value the caller
// gives back.

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace theme {
class TextLabel;
}

namespace pickers {

class ColourSwatch;

inline constexpr int kColourChoiceSwatch = 32;

class ColourChoiceRow final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<QColor> chosen;
        std::function<void(const std::optional<QColor> &)> onChanged;
        std::optional<QColor> ringColour;  // the chosen swatch's ring; white when none
        std::optional<QColor> labelColour; // the label and the "No colour" glyph
    };

    explicit ColourChoiceRow(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const QList<ColourSwatch *> &swatches() const { return m_swatches; }
    [[nodiscard]] int spacing() const { return m_spacing; }

protected:
    // The window may have crossed the compact width since the swatches were laid out.
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    Inputs m_inputs;
    theme::TextLabel *m_label = nullptr;
    QWidget *m_swatchBox = nullptr;
    QList<ColourSwatch *> m_swatches;
    int m_spacing = -1;
};

} // namespace pickers
