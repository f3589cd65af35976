/*
 * Describes the dialog as a builder function and hands it to openAppDialog(), which supplies the
 * surface it is shown on. The builder reads the theme from that surface, fills a card from top to
 * bottom with icon, title, text and button, and ties the button to closing the surface. Nothing
 * here waits for the user: the surface pointer goes straight back to the caller.
 */
#include "app/features/auth/ui/check_email_dialog.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace auth {

namespace {

constexpr char32_t kMailGlyph = 0xF89B; // "mail_outline"
constexpr int kMailGlyphSize = 36;
constexpr int kDialogWidth = 400;

} // namespace

QString checkEmailText(const QString &email)
{
    // The sentence stays conditional, so it does not tell the reader whether the address has an
    // account.
    return QStringLiteral("If an account exists for ") + email
           + QStringLiteral(", we've sent a password reset link. Open it to choose a new password.");
}

overlay::Surface *openCheckEmailDialog(QWidget *context, const QString &email)
{
    const overlay::ContentBuilder content = [email](overlay::Surface &surface) -> QWidget * {
        const theme::Theme *t = theme::themeOf(&surface);
        // A surface without a theme gets the light one.
        const theme::Theme &th = t ? *t : theme::buildLightTheme();
        const theme::Tokens &tokens = th.tokens;

        auto *card = new overlay::SurfaceCard;
        card->setObjectName(QStringLiteral("checkEmailDialog"));
        // A theme border of width 0 is turned into a transparent colour.
        card->setLook({th.dialog.background,
                       th.dialog.border.width > 0 ? th.dialog.border.color : QColor(Qt::transparent),
                       qreal(th.dialog.radius), false, {}});
        // The width is fixed and the text below wraps, so a longer text makes the card taller, not
        // wider; with a pad of 24, say, the text has 400 - 48 = 352 px.
        card->setFixedWidth(kDialogWidth);
        card->setAccessibleName(kCheckEmailTitle);
        auto *column = new QVBoxLayout(card);
        const int pad = tokens.insets.alert;
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(tokens.spacing.lg);

        auto *glyph = new feedback::GlyphView(kMailGlyph, kMailGlyphSize,
                                              [](const QWidget *w) { return theme::appColorsOf(w).brand; });
        glyph->setFixedSize(kMailGlyphSize, kMailGlyphSize);
        column->addWidget(glyph, 0, Qt::AlignHCenter);
        auto *title = new theme::TextLabel(kCheckEmailTitle, th.dialog.title);
        title->setObjectName(QStringLiteral("checkEmailTitle"));
        title->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
        auto *text = new theme::TextLabel(checkEmailText(email), th.dialog.content);
        text->setObjectName(QStringLiteral("checkEmailText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        column->addSpacing(tokens.spacing.md);

        auto *done = new QPushButton(QStringLiteral("Got it"));
        done->setObjectName(QStringLiteral("checkEmailDone"));
        theme::setButtonVariant(done, theme::ButtonVariant::filled);
        done->setAutoDefault(true);
        column->addWidget(done);
        // The surface is the connection's context object, so the handler that holds its raw
        // pointer is dropped when the surface is destroyed.
        QObject::connect(done, &QPushButton::clicked, &surface, [s = &surface] { s->close(true); });
        surface.setInitialFocus(done);
        return card;
    };
    return overlay::openAppDialog(context, content, true);
}

} // namespace auth
