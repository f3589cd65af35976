/*
 * Asks for a yes or no on a modal card and hands the answer back as a bool. A builder lambda fills
 * the surface with the card, its warning text and two buttons; each button closes the surface with
 * its own bool, and the coroutine sleeps until that result arrives. Nothing is deleted here, so
 * the caller must act on the returned value. Every path without an explicit yes ends in false.
 */
#include "app/features/knowledge/ui/clear_all_dialog.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace knowledge {

namespace {

constexpr char32_t kWarning = 0xF4AE; // warning_rounded

// Word wrap matters because the card has a fixed width: a long sentence grows downwards instead of
// being cut at the edge.
theme::TextLabel *paragraph(const QString &text, theme::TextStyle style, QWidget *parent)
{
    auto *label = new theme::TextLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

QCoro::Task<bool> askClearAllKnowledge(QWidget *context)
{
    const overlay::ContentBuilder build = [](overlay::Surface &surface) -> QWidget * {
        const theme::Theme *t = theme::themeOf(&surface);
        // The light theme stands in when the surface has none, so the sizes and colours below can
        // be read without a null check.
        const theme::Theme &th = t ? *t : theme::buildLightTheme();
        const theme::AppColors colors = theme::appColorsOf(&surface);
        auto *card = new overlay::SurfaceCard;
        // A dialog border of width 0 is passed on as a transparent colour, whatever colour the
        // theme names for it.
        card->setLook({th.dialog.background, th.dialog.border.width > 0 ? th.dialog.border.color : QColor(Qt::transparent),
                       qreal(th.dialog.radius), false, {}});
        card->setObjectName(QStringLiteral("clearAllDialog"));
        card->setAccessibleName(QStringLiteral("Clear All Memory?"));
        card->setFixedWidth(420);
        auto *column = new QVBoxLayout(card);
        const int pad = th.tokens.insets.alert;
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(th.tokens.spacing.md);
        auto *icon = new QLabel(card);
        icon->setPixmap(icons::pixmap(kWarning, 40, th.scheme.error, card->devicePixelRatioF()));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(paragraph(QStringLiteral("Clear All Memory?"), th.dialog.title, card));
        column->addWidget(paragraph(QStringLiteral("This will permanently delete everything I've learned about you:"),
                                    th.dialog.content, card));
        // The bullet is three bytes in UTF-8, so these narrow literals must go through fromUtf8; a
        // Latin-1 conversion would show three wrong characters.
        for (const char *line : {"• All knowledge entries", "• All pending review items", "• Your AI profile summary"})
            column->addWidget(paragraph(QString::fromUtf8(line), th.dialog.content, card));
        theme::TextStyle bold = th.dialog.content;
        bold.weight = 700;
        column->addWidget(paragraph(QStringLiteral("This action cannot be undone."), bold, card));
        column->addSpacing(th.tokens.spacing.md);
        auto *row = new QHBoxLayout;
        row->setSpacing(th.tokens.spacing.md);
        row->addStretch(1);
        // Both buttons start without a parent. They become the card's children when the row is
        // added to its column further down.
        auto *cancel = new QPushButton(QStringLiteral("Cancel"));
        theme::setButtonVariant(cancel, theme::ButtonVariant::text);
        theme::setButtonForeground(cancel, colors.textMuted);
        cancel->setObjectName(QStringLiteral("clearAllCancel"));
        auto *clear = new QPushButton(QStringLiteral("Clear all"));
        theme::setButtonVariant(clear, theme::ButtonVariant::filled);
        theme::setButtonForeground(clear, th.scheme.onError);
        clear->setObjectName(QStringLiteral("clearAllConfirm"));
        for (QPushButton *button : {cancel, clear}) {
            // With autoDefault, Enter presses whichever of the two buttons holds the focus, as
            // Space does.
            button->setAutoDefault(true);
            row->addWidget(button);
        }
        // The surface is also the connection's context object, so the captured pointer cannot be
        // used once the surface is destroyed.
        QObject::connect(cancel, &QPushButton::clicked, &surface, [s = &surface] { s->close(false); });
        QObject::connect(clear, &QPushButton::clicked, &surface, [s = &surface] { s->close(true); });
        column->addLayout(row);
        // The focus starts on the harmless choice: pressing Enter right after the dialog opens
        // cancels.
        surface.setInitialFocus(cancel);
        return card;
    };
    overlay::Surface *surface = overlay::openAppDialog(context, build, true);
    // If no surface could be opened, nobody was asked, and that counts as a no.
    if (!surface)
        co_return false;
    QCoro::Task<overlay::SurfaceResult> waiting = surface->result();
    const overlay::SurfaceResult answer = co_await std::move(waiting);
    // The type is checked before the value because toBool would also accept other content, such as
    // the number 1. An empty result is a no as well.
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

} // namespace knowledge
