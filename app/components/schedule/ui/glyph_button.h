#pragma once
// The inked labels and the compact text actions of date entry.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/state/text_style.h"

namespace theme {
class TextLabel;
}

namespace schedule {

// A label in a text role whose colour follows the palette where it sits (light or dark).
[[nodiscard]] theme::TextLabel *inkedLabel(const QString &text, const theme::TextStyle &style,
                                           structure::AppColorField ink);

// A compact text action ("Clear"): 11 px, weight 500, in the accent or the muted colour, with the
// hover fill of a pressable and no least size.
class TextAction final : public interaction::Pressable {
public:
    enum class Ink { accent, textMuted };
    TextAction(const QString &text, Ink ink, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Ink m_ink;
};

} // namespace schedule
