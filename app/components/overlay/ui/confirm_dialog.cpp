#include "app/components/overlay/ui/confirm_dialog.h"

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace overlay {

namespace {

constexpr int kAlertMinWidth = 280;
constexpr int kAlertMaxWidth = 560;

QPushButton *textButton(const QString &label, const QColor &color)
{
    auto *button = new QPushButton(label);
    theme::setButtonVariant(button, theme::ButtonVariant::text);
    // Enter presses the button that has the focus, as in a dialog.
    button->setAutoDefault(true);
    theme::setButtonForeground(button, color);
    return button;
}

theme::TextLabel *wrappedText(const QString &name, const QString &text, const theme::TextStyle &style)
{
    auto *label = new theme::TextLabel(text, style);
    label->setObjectName(name);
    return label;
}

// Only the confirm button closes with true; anything else is a no.
bool isConfirmed(const SurfaceResult &result)
{
    return result && result->typeId() == QMetaType::Bool && result->toBool();
}

} // namespace

Surface *openAlertDialog(QWidget *context, const QString &title, const QString &message,
                         const QList<AlertButton> &buttons)
{
    const ContentBuilder alert = [title, message, buttons](Surface &surface) -> QWidget * {
        const theme::Theme *t = theme::themeOf(&surface);
        const theme::Theme &th = t ? *t : theme::buildLightTheme();
        const theme::Tokens &tokens = th.tokens;

        auto *card = new SurfaceCard;
        card->setLook({th.dialog.background, th.dialog.border.width > 0 ? th.dialog.border.color : QColor(Qt::transparent),
                       qreal(th.dialog.radius), false, {}});
        card->setMinimumWidth(kAlertMinWidth);
        card->setMaximumWidth(kAlertMaxWidth);
        card->setAccessibleName(title);
        auto *column = new QVBoxLayout(card);
        const int pad = tokens.insets.alert;
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(tokens.spacing.xl);

        column->addWidget(wrappedText(QStringLiteral("confirmTitle"), title, th.dialog.title));
        column->addWidget(wrappedText(QStringLiteral("confirmMessage"), message, th.dialog.content));

        auto *row = new QHBoxLayout;
        row->setSpacing(tokens.spacing.md);
        row->addStretch(1);
        QPushButton *focus = nullptr;
        for (const AlertButton &choice : buttons) {
            QPushButton *button = nullptr;
            if (choice.filled) {
                button = new QPushButton(choice.label);
                theme::setButtonVariant(button, theme::ButtonVariant::filled);
                button->setAutoDefault(true);
            } else {
                button = textButton(choice.label, choice.color.value_or(th.textButton.foreground));
            }
            button->setObjectName(choice.objectName);
            row->addWidget(button);
            QObject::connect(button, &QPushButton::clicked, &surface,
                             [s = &surface, value = choice.value] { s->close(value); });
            if (!focus || choice.takesFocus)
                focus = button;
        }
        column->addLayout(row);
        if (focus)
            surface.setInitialFocus(focus);
        return card;
    };
    return openAppDialog(context, alert, true);
}

Surface *openConfirmDialog(QWidget *context, const QString &title, const QString &message,
                           const QString &confirmLabel, bool destructive, std::function<void(bool)> onAnswer)
{
    const theme::AppColors colors = theme::appColorsOf(context);
    AlertButton cancel{QStringLiteral("Cancel"), false, QStringLiteral("confirmCancel"), false,
                       colors.textMuted, destructive};
    AlertButton confirm{confirmLabel, true, QStringLiteral("confirmAccept"), false,
                        destructive ? std::optional<QColor>(colors.accent) : std::nullopt, !destructive};
    Surface *surface = openAlertDialog(context, title, message, {cancel, confirm});
    if (!surface) {
        if (onAnswer)
            onAnswer(false);
        return nullptr;
    }
    if (onAnswer)
        surface->onClosed([onAnswer](const SurfaceResult &result) { onAnswer(isConfirmed(result)); });
    return surface;
}

QCoro::Task<bool> showConfirmDialog(QWidget *context, QString title, QString message, QString confirmLabel,
                                    bool destructive)
{
    Surface *surface = openConfirmDialog(context, title, message, confirmLabel, destructive);
    if (!surface)
        co_return false;
    QCoro::Task<SurfaceResult> waiting = surface->result();
    const SurfaceResult answer = co_await std::move(waiting);
    const bool confirmed = isConfirmed(answer);
    co_return confirmed;
}

} // namespace overlay
