#pragma once
// The assistant's round glowing mark inside the frame's assistant toggle, with a badge counting
// pending reviews.

#include <QWidget>

namespace frame {

struct AssistantOrbInputs {
    int count = 0;
    bool badge = false;
    friend bool operator==(const AssistantOrbInputs &, const AssistantOrbInputs &) = default;
};

class AssistantOrb final : public QWidget {
public:
    using Inputs = AssistantOrbInputs;

    explicit AssistantOrb(Inputs inputs = {}, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    // The badge's box inside the orb's square; empty while the badge flag is off.
    [[nodiscard]] QRectF badgeRect() const;
    [[nodiscard]] QString badgeText() const;

    [[nodiscard]] QSize sizeHint() const override { return {kSide, kSide}; }

    static constexpr int kSide = 48;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Inputs m_inputs;
};

} // namespace frame
