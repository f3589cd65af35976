/*
 * Paints the start screen of the assistant and turns taps into prompts. HomeCardButton draws both
 * the tiles and the suggestion rows and calls its callback on a click or a key; the card's
 * callbacks hand the prompt to Inputs::onPrompt. The tiles are built once, while the suggestions
 * are worked out again from the route and the overdue count, both kept in the card, whenever
 * either changes.
 */
#include "app/features/assistant/ui/assistant_home_card.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/motion/ui/staggered_entrance.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/services/timezone_service.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace assistant {

namespace ts = toolkit::state;

namespace {

constexpr char32_t kHomeOverdueGlyph = 0xE534;    // restore
constexpr char32_t kHomeSuggestionGlyph = 0xEEA9; // auto_awesome

// Takes the time from the toolkit's clock and the app's time zone service, not from
// QTime::currentTime(), so the greeting agrees with the time the rest of the app goes by.
QTime homeLocalTime()
{
    const toolkit::time::Timestamp::Fields now = services::toLocalTime(toolkit::time::clock().now()).fields();
    return QTime(now.hour, now.minute);
}

} // namespace

// ---- tiles and rows ------------------------------------------------------------------------

HomeCardButton::HomeCardButton(Shape shape, char32_t glyph, QString text, std::function<void()> onTap,
                               QWidget *parent)
    : QWidget(parent), m_shape(shape), m_glyph(glyph), m_text(std::move(text)), m_onTap(std::move(onTap)),
      m_fade(new QVariantAnimation(this))
{
    setAccessibleName(m_text);
    // Tab gives the button focus but a click does not, so the focus ring appears for keyboard
    // users and not after a mouse press.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // A tile keeps its hinted width so the flow layout can wrap it; a row takes the width of the
    // column. The height is fixed for both.
    setSizePolicy(shape == Shape::tile ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fade->setDuration(150);
    QObject::connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_hover = value.toReal();
        update();
    });
}

QSize HomeCardButton::sizeHint() const
{
    return m_shape == Shape::tile ? QSize(88, 72) : QSize(200, 44);
}

// Fades from the present hover amount and not from 0 or 1, so a pointer that leaves halfway does
// not make the colour jump: at 0.4 the fade runs from 0.4 to 0. With reduced motion the end value
// is set at once and the animation is not started.
void HomeCardButton::setHover(bool hover)
{
    m_fade->stop();
    m_fade->setStartValue(m_hover);
    m_fade->setEndValue(hover ? 1.0 : 0.0);
    if (toolkit::motion::reducedMotion()) {
        m_hover = hover ? 1.0 : 0.0;
        update();
        return;
    }
    m_fade->start();
}

void HomeCardButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHover(true);
}

void HomeCardButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHover(false);
}

void HomeCardButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release inside the button, so a press can be taken back by sliding off before
    // letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void HomeCardButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HomeCardButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    // Blends each channel, alpha included, by the hover amount: a channel going from 0.2 to 0.6 is
    // 0.4 at a hover of 0.5.
    const auto mix = [this](const QColor &a, const QColor &b) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * m_hover, a.greenF() + (b.greenF() - a.greenF()) * m_hover,
                                a.blueF() + (b.blueF() - a.blueF()) * m_hover, a.alphaF() + (b.alphaF() - a.alphaF()) * m_hover);
    };
    // The half pixel inset centres the 1 px outline on whole pixels: in a tile 88 px wide the path
    // runs from 0.5 to 87.5 and the stroke fills 0 to 88 without being cut.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_shape == Shape::tile) {
        p.setPen(QPen(mix(colors.border, colors.borderStrong), 1));
        p.setBrush(mix(colors.surface, colors.surfaceRaised));
        p.drawRoundedRect(box, 10, 10);
        // In an 88 by 72 tile the icon starts at x 34 and covers y 16 to 36; the label has 76 px
        // from y 44 and is elided beyond that.
        p.drawPixmap(QPoint((width() - 20) / 2, 16), icons::pixmap(m_glyph, 20, colors.textMuted, devicePixelRatioF()));
        const QFont font = theme::TextStyle{11, 500}.font();
        p.setFont(font);
        p.setPen(colors.text);
        p.drawText(QRect(6, 44, width() - 12, 16), Qt::AlignCenter,
                   QFontMetrics(font).elidedText(m_text, Qt::ElideRight, width() - 12));
    } else {
        // At rest a row has no background of its own; the overlay's own alpha is scaled by the
        // hover amount, so it grows from nothing to its full strength.
        if (m_hover > 0) {
            QColor hover = colors.hoverOverlay;
            hover.setAlphaF(hover.alphaF() * m_hover);
            p.setPen(Qt::NoPen);
            p.setBrush(hover);
            p.drawRoundedRect(box, 8, 8);
        }
        p.drawPixmap(QPoint(10, (height() - 16) / 2), icons::pixmap(m_glyph, 16, colors.textSubtle, devicePixelRatioF()));
        const QFont font = theme::TextStyle{14, 400}.font();
        p.setFont(font);
        p.setPen(colors.text);
        // The text starts 12 px after the icon, which ends at 26, and stops 10 px before the right
        // edge: 152 px in a row 200 px wide.
        const QRect text(38, 0, width() - 48, height());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(font).elidedText(m_text, Qt::ElideRight, text.width()));
    }
    // Drawn last, over either shape, and moved in by 1 px more so the 2 px stroke stays inside the
    // widget.
    if (hasFocus()) {
        p.setPen(QPen(colors.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 9, 9);
    }
}

// ---- the card ------------------------------------------------------------------------------

AssistantHomeCard::AssistantHomeCard(ts::Container &container, Inputs inputs, QWidget *parent)
    : QScrollArea(parent), m_container(container), m_inputs(std::move(inputs)), m_watch(container)
{
    setObjectName(QStringLiteral("assistantHomeCard"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 28, 20, 20);
    column->setSpacing(0);
    // The greeting is worked out once here; the card does not change it as the hours pass.
    m_greeting = new theme::TextLabel(greetingLine(homeLocalTime(), m_inputs.displayName),
                                      theme::TextStyle{24, 700, 0, 1.25, {}}, body);
    m_greeting->setObjectName(QStringLiteral("assistantGreeting"));
    m_greeting->setWordWrap(true);
    column->addWidget(m_greeting);
    column->addSpacing(8);
    auto *intro = new theme::TextLabel(QStringLiteral("I can read and change your tasks, notes, calendar and people."),
                                       theme::TextStyle{14, 400, 0, 1.5, {}}, body);
    structure::followAppColor(intro, &theme::AppColors::textMuted);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(24);
    auto *tiles = new QWidget(body);
    auto *flow = new structure::FlowLayout(tiles, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const PromptTile &tile : promptTiles()) {
        // The tile shows its label but sends its prompt. The prompt is copied into the callback
        // because the loop's tile may not outlive the loop, and onPrompt is tested at the tap
        // since a holder may leave it empty.
        auto *button = new HomeCardButton(HomeCardButton::Shape::tile, tile.glyph, tile.label,
                                          [this, prompt = tile.prompt] {
                                              if (m_inputs.onPrompt)
                                                  m_inputs.onPrompt(prompt);
                                          },
                                          tiles);
        flow->addWidget(button);
        m_tiles.push_back(button);
    }
    column->addWidget(tiles);
    column->addSpacing(24);
    // Suggestions have a layout of their own so that rebuildSuggestions can empty it without
    // touching the greeting or the tiles.
    m_suggestionColumn = new QVBoxLayout;
    m_suggestionColumn->setSpacing(0);
    column->addLayout(m_suggestionColumn);
    column->addStretch(1);
    setWidget(body);
    // This has to come after setWidget, which turns the background fill of its widget on.
    body->setAutoFillBackground(false); // the panel's surface shows through

    // Only the count matters: the card changes when it does.
    tasks::onOverdueCount(m_watch, [this](int count) {
        m_overdue = count;
        rebuildSuggestions();
    });
    // Fills the rows for the route even if no count has arrived yet; if the watch has already done
    // so, the comparison inside makes this call do nothing.
    rebuildSuggestions();
}

AssistantHomeCard::~AssistantHomeCard()
{
    // Ends the watch first, because its callback writes to members and widgets that are about to
    // go.
    m_watch.clear();
}

void AssistantHomeCard::setRouteLocation(const QString &location)
{
    if (location == m_inputs.routeLocation)
        return;
    m_inputs.routeLocation = location;
    rebuildSuggestions();
}

void AssistantHomeCard::rebuildSuggestions()
{
    const QList<Suggestion> next = homeSuggestions(m_inputs.routeLocation, m_overdue);
    // An unchanged list keeps its rows, so a new route or count that leads to the same suggestions
    // does not replay the entrance or drop the keyboard focus.
    if (next == m_suggestions && !m_rows.isEmpty())
        return;
    m_suggestions = next;
    // takeAt hands the item over without deleting it or its widget, so both are deleted here.
    // m_rows holds plain pointers to the old rows and is cleared before anything reads it again.
    while (QLayoutItem *item = m_suggestionColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows.clear();
    for (int i = 0; i < m_suggestions.size(); ++i) {
        const Suggestion &suggestion = m_suggestions[i];
        auto *row = new HomeCardButton(HomeCardButton::Shape::row,
                                       suggestion.kind == SuggestionKind::overdue ? kHomeOverdueGlyph : kHomeSuggestionGlyph,
                                       suggestion.text,
                                       [this, text = suggestion.text] {
                                           if (m_inputs.onPrompt)
                                               m_inputs.onPrompt(text);
                                       });
        m_rows.push_back(row);
        // The index is the row's place in the staggered entrance. The layout holds the wrapper and
        // m_rows the button inside it.
        m_suggestionColumn->addWidget(new motion::StaggeredEntrance(row, i));
    }
}

} // namespace assistant
