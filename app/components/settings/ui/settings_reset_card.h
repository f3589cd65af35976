#pragma once
// The card at the foot of a customisation page that puts what the page edits back to the way
// Varnoset ships: a full-width bordered card with a restore icon and "Reset to defaults" centred,
// its border and text stronger under the pointer. A tap asks first ("Reset", destructive); only a
// confirmation gives the light tick and runs the reset.

#include "app/components/interaction/ui/pressable.h"
#include "toolkit/async/lifetime.h"

#include <functional>

namespace settings {

inline const QString kResetToDefaults = QStringLiteral("Reset to defaults");

class SettingsResetCard final : public interaction::Pressable {
    Q_OBJECT
public:
    SettingsResetCard(const QString &name, const QString &confirmTitle, const QString &confirmMessage,
                      std::function<void()> reset, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintBackground(QPainter &painter) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ask();

    QString m_title;
    QString m_message;
    std::function<void()> m_reset;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace settings
