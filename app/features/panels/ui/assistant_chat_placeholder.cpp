#include "app/features/panels/ui/assistant_chat_placeholder.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/frame/ui/assistant_orb.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/panels/ui/upcoming_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace panels {

namespace {

constexpr char32_t kHistoryGlyph = 0xF102; // history
constexpr char32_t kNewGlyph = 0xE047;     // add
constexpr char32_t kCloseGlyph = 0xE16A;   // close

interaction::Pressable *headerButton(char32_t code, const QString &label, std::function<void()> action,
                                     QWidget *parent)
{
    // The colour is passed as a function of the widget, so it is looked up from the theme there
    // and not fixed when the button is made.
    auto *glyph = new feedback::GlyphView(code, 18, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; });
    auto *button = new interaction::Pressable(glyph, parent);
    button->setLabel(label);
    // The buttons show only a glyph, so the label doubles as the tooltip.
    button->setTooltipText(label);
    button->setCornerRadius(6);
    button->setMinimumTarget(28);
    button->setOnTap(std::move(action));
    return button;
}

QString titleFor(bool history)
{
    return history ? QStringLiteral("Conversations") : QStringLiteral("Assistant");
}

QString messageFor(bool history)
{
    return history ? QStringLiteral("Your earlier conversations with the assistant will be listed here.")
                   : QStringLiteral("Ask about your tasks, notes and plans: the conversation will show here.");
}

} // namespace

AssistantChatPlaceholder::AssistantChatPlaceholder(Actions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("assistantChatPlaceholder"));
    const theme::Tokens &tokens = theme::tokensOf(this);
    auto *column = new QVBoxLayout(this);
    // The left pixel column is kept free for the border line that paintEvent draws; child widgets
    // would cover it.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    // paintEvent draws the separator at y = 48, directly below this header, so the two numbers
    // must change together.
    header->setFixedHeight(48);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(tokens.spacing.lg, 0, tokens.spacing.md, 0);
    row->setSpacing(tokens.spacing.sm);
    m_title = new theme::TextLabel(titleFor(false), theme::TextStyle{14, 600, 0, 1.3, {}}, header);
    m_title->setObjectName(QStringLiteral("assistantTitle"));
    // The title takes all spare width, which keeps the buttons at the right edge.
    row->addWidget(m_title, 1);
    m_historyButton = headerButton(kHistoryGlyph, QStringLiteral("Conversations"),
                                   [this] {
                                       // Actions may be left unset, so each callback tests its own
                                       // before calling. Capturing `this` works because the
                                       // buttons sit in a child of this widget and are destroyed
                                       // with it.
                                       if (m_actions.toggleHistory)
                                           m_actions.toggleHistory();
                                   },
                                   header);
    m_historyButton->setObjectName(QStringLiteral("assistantHistory"));
    row->addWidget(m_historyButton);
    row->addWidget(headerButton(kNewGlyph, QStringLiteral("New conversation"),
                                [this] {
                                    if (m_actions.newConversation)
                                        m_actions.newConversation();
                                },
                                header));
    m_closeButton = headerButton(kCloseGlyph, QStringLiteral("Close chat"),
                                 [this] {
                                     if (m_actions.close)
                                         m_actions.close();
                                 },
                                 header);
    m_closeButton->setObjectName(QStringLiteral("assistantClose"));
    row->addWidget(m_closeButton);
    column->addWidget(header);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(tokens.spacing.xl, tokens.spacing.xl, tokens.spacing.xl, tokens.spacing.xl);
    // Starts with the conversation message, matching the title above; setShowHistory replaces both
    // later.
    m_card = new UpcomingCard(new frame::AssistantOrb({}), QString(), messageFor(false), this);
    body->addWidget(m_card);
    // The stretch takes the height left over, so the card stays at the top.
    body->addStretch(1);
    column->addLayout(body, 1);
}

void AssistantChatPlaceholder::setShowHistory(bool show)
{
    // Repeated calls with the same value leave the labels untouched.
    if (show == m_history)
        return;
    // Title and message both follow from this one flag and are set together, so they cannot show
    // different modes.
    m_history = show;
    m_title->setText(titleFor(show));
    m_card->setTexts(QString(), messageFor(show));
}

theme::TextLabel *AssistantChatPlaceholder::messageLabel() const
{
    return m_card->messageLabel();
}

void AssistantChatPlaceholder::paintEvent(QPaintEvent *)
{
    // Colours are fetched on each paint, so a changed theme shows at the next repaint, unlike the
    // spacing, which the constructor reads once.
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    // The surface goes first, since the lines are drawn over it.
    p.fillRect(rect(), colors.surface);
    p.fillRect(QRect(0, 0, 1, height()), colors.border);
    // Starts at x = 1, beside the left border: at a width of 420 it covers the columns 1 to 419.
    p.fillRect(QRect(1, 48, width() - 1, 1), colors.border);
}

} // namespace panels
