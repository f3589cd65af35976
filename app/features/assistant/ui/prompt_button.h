#pragma once
// The painted buttons of the assistant's cards: filled and outlined boxes of a fixed height with
// a bold or medium label and an optional leading icon, and small muted text buttons. Each is a
// pressable: a click, Enter or Space runs it, it shows the focus outline, and disabled it shows
// its label faint and does nothing.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/state/text_style.h"

#include <QColor>

#include <optional>

namespace assistant {

class PromptButton final : public interaction::Pressable {
    Q_OBJECT
public:
    enum class Look { filled, outlined, text };
    struct Inputs {
        QString label;
        Look look = Look::filled;
        int height = 40;
        qreal radius = 8;
        theme::TextStyle labelStyle{11, 700, 0, 1.2, {}};
        QString iconName; // empty: none
        int iconSize = 14;
        std::optional<QColor> foreground; // the look's own when none
        bool accentForeground = false;    // the accent of the palette in force, over `foreground`
        std::optional<QColor> border;     // outlined: the strong border colour when none
    };
    explicit PromptButton(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_inputs.label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintBackground(QPainter &painter) override;

private:
    Inputs m_inputs;
};

} // namespace assistant
