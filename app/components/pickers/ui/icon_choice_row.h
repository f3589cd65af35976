#pragma once
// The "Icon" row of the area dialogs: the 25 selectable icons in their table's order, tinted with
// the item's colour while chosen. The gaps shrink on compact windows so the swatches stay
// reachable. The row keeps nothing: the selection follows the value the caller gives back.

#include "app/components/interaction/ui/pressable.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace theme {
class TextLabel;
}

namespace pickers {

inline constexpr int kIconChoiceSwatch = 40;

class IconSwatch final : public interaction::Pressable {
    Q_OBJECT
public:
    struct Inputs {
        QString name;
        char32_t icon = 0;
        bool selected = false;
        std::optional<QColor> colour; // the item's
        std::optional<QColor> glyphColour;
        std::function<void()> onTap;
    };

    explicit IconSwatch(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] char32_t icon() const { return m_inputs.icon; }
    QSize sizeHint() const override { return {kIconChoiceSwatch, kIconChoiceSwatch}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Inputs m_inputs;
};

class IconChoiceRow final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        char32_t chosen = 0xF091;
        std::optional<QColor> itemColour;
        std::function<void(char32_t)> onChanged;
        std::optional<QColor> labelColour; // the label and the glyphs not chosen
    };

    explicit IconChoiceRow(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const QList<IconSwatch *> &swatches() const { return m_swatches; }
    [[nodiscard]] int spacing() const { return m_spacing; }

protected:
    // The window may have crossed the compact width since the swatches were laid out.
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    Inputs m_inputs;
    theme::TextLabel *m_label = nullptr;
    QWidget *m_swatchBox = nullptr;
    QList<IconSwatch *> m_swatches;
    int m_spacing = -1;
};

} // namespace pickers
