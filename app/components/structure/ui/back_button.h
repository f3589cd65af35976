#pragma once
// The arrow that leaves a screen: runs its action when given one; otherwise pops the current
// route when the router can go back, else goes to the fallback location, else does nothing.

#include "app/components/interaction/ui/pressable.h"

#include <functional>
#include <optional>

namespace structure {

inline constexpr char32_t kBackGlyph = 0xF572;

class BackButton final : public interaction::Pressable {
    Q_OBJECT
public:
    struct Inputs {
        std::function<void()> action;
        std::optional<QString> fallbackLocation;
    };

    explicit BackButton(Inputs inputs = {}, QWidget *parent = nullptr);

    void setInputs(Inputs inputs) { m_inputs = std::move(inputs); }
    [[nodiscard]] const std::optional<QString> &fallbackLocation() const { return m_inputs.fallbackLocation; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void goBack();

    Inputs m_inputs;
};

} // namespace structure
