/*
 * Draws the tool calls of a reply as a timeline of short steps that unfolds into one card per
 * call. ToolStepsView holds the calls, derives the rows from them and pushes every change through
 * syncShown(), which updates the timeline, its toggle and, while expanded, the cards. Each card
 * works the same way: setCall() and toggle() end in sync(), which sets the header, the failure and
 * result sections and the border from the held call. RevealBox animates the folding by reporting a
 * partial height to the layout around it. The measured views use one routine for both measuring
 * and painting, so the two cannot disagree.
 */
#include "app/features/assistant/ui/tool_views.h"

#include "app/components/display/ui/small_views.h"
#include "app/features/assistant/ui/card_painting.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/features/assistant/ui/prompt_button.h"
#include "app/features/assistant/ui/result_views.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace assistant {

namespace {

using models::ToolCallStatus;

constexpr QRgb kOlive = 0xFF7A8560;
constexpr QRgb kTerracotta = 0xFFB0432A;
// Width of the strip left of the step texts. Dots and the vertical line are both centred on half
// of it, x = 11, and the trailing widget is indented by the same amount, so these places have to
// share this constant.
constexpr int kRail = 22;
using painting::drawNamedIcon;
using painting::kSampleWidth;
using painting::mix;
using painting::withAlpha;

constexpr int kToolCardPad = 12;
constexpr qreal kToolCardRadius = 16;

const theme::TextStyle kStepStyle{12, 400, 0, 1.35, {}};
const theme::TextStyle kDetailStyle{11, 500, 0, 1.35, {}};
const theme::TextStyle kCardTitleStyle{14, 700, 0, 1.3, {}};
const theme::TextStyle kCardSubtitleStyle{12, 400, 0, 1.35, {}};
const theme::TextStyle kFailureStyle{12, 500, 0, 1.35, {}};

// A widget whose height depends on its width must be asked with the real width, or wrapped text
// would be cut off or leave a gap. A plain container answers through its layout, so a holder with
// wrapping children takes the first branch.
int heightOf(const QWidget *widget, int width)
{
    if (widget->hasHeightForWidth())
        return widget->heightForWidth(width);
    return widget->sizeHint().height();
}

QColor cardBorder(ToolCallStatus status, const theme::AppColors &colors)
{
    switch (status) {
    case ToolCallStatus::running: return withAlpha(colors.text, 0.08);
    case ToolCallStatus::success: return withAlpha(QColor::fromRgb(kOlive), 0.30);
    case ToolCallStatus::failed: return withAlpha(QColor::fromRgb(kTerracotta), 0.30);
    case ToolCallStatus::declined: return colors.borderStrong;
    }
    // Reached only by a value outside the enum, as the switch returns for each of the four states.
    return colors.borderStrong;
}

} // namespace

// ---- reveal ------------------------------------------------------------------------------

RevealBox::RevealBox(QWidget *content, int durationMs, bool open, QWidget *parent)
    : QWidget(parent), m_content(content), m_animation(new QVariantAnimation(this)), m_open(open),
      m_progress(open ? 1 : 0)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Reparenting hides a widget in Qt. The place() call at the end of the constructor shows it
    // again if the box starts open.
    m_content->setParent(this);
    // Layout requests of the content arrive at the content, not at this box, and there is no
    // layout here to pass them on. The filter is what lets the box follow a change in the
    // content's height.
    m_content->installEventFilter(this);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        place();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // At rest the content draws straight, without the fade's offscreen copy.
        m_content->setGraphicsEffect(nullptr);
        place();
    });
    place();
}

void RevealBox::setOpen(bool open)
{
    // Repeated calls with the same state are normal, since callers sync on every change. Returning
    // here keeps a running animation from starting over.
    if (open == m_open)
        return;
    m_open = open;
    m_animation->stop();
    // Starts from the present progress, not from 0 or 1, so a box reversed halfway moves on from
    // where it is. Closing at 0.6 runs from 0.6 down to 0.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(open ? 1.0 : 0.0);
    // The fade is only needed while something moves. Qt deletes the effect set before when a new
    // one is set, so a reversal does not pile them up.
    if (lifecycle::effectiveDuration(std::chrono::milliseconds(m_animation->duration())).count() > 0)
        m_content->setGraphicsEffect(new QGraphicsOpacityEffect(m_content));
    lifecycle::playOrSettle(*m_animation);
    // Gives the new effect the current progress before the next paint. Otherwise it would draw at
    // Qt's default opacity.
    place();
}

int RevealBox::contentHeight(int width) const
{
    return heightOf(m_content, width);
}

int RevealBox::heightForWidth(int width) const
{
    // Rounded up, so a partly open box never loses the last fraction of a pixel: content 101 px
    // high at progress 0.5 reports 51. At 0 the box takes no height at all.
    return int(std::ceil(contentHeight(width) * m_progress));
}

QSize RevealBox::sizeHint() const
{
    const int w = std::max(m_content->sizeHint().width(), 0);
    // Before the first layout the width is still 0, and wrapped text measured at 0 would give a
    // useless height. A sample width stands in until there is a real one.
    return {w, heightForWidth(width() > 0 ? width() : kSampleWidth)};
}

QSize RevealBox::minimumSizeHint() const
{
    return {0, heightForWidth(width() > 0 ? width() : kSampleWidth)};
}

// Applies m_progress to the content. The content keeps its full height throughout and is clipped
// by the box, so it is uncovered from the top down and its own layout is not squeezed on every
// frame. At progress 0 it is hidden, which also takes its buttons out of the tab order. The final
// updateGeometry() makes the parent layout ask for the new height.
void RevealBox::place()
{
    const int full = contentHeight(width());
    m_content->setGeometry(0, 0, width(), full);
    m_content->setVisible(m_progress > 0);
    if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_content->graphicsEffect()))
        fade->setOpacity(m_progress);
    updateGeometry();
}

void RevealBox::resizeEvent(QResizeEvent *)
{
    place();
}

bool RevealBox::eventFilter(QObject *watched, QEvent *event)
{
    // The content changed its mind about its height (a card inside it opened).
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::eventFilter(watched, event);
}

// ---- status icon -------------------------------------------------------------------------

ToolStepStatusIcon::ToolStepStatusIcon(ToolCallStatus status, QWidget *parent) : QWidget(parent), m_status(status)
{
    setObjectName(QStringLiteral("toolStepStatusIcon"));
    setFixedSize(32, 32);
    setStatus(status);
}

void ToolStepStatusIcon::setStatus(ToolCallStatus status)
{
    m_status = status;
    // The spinner exists only while the call runs. One that is already there is kept, so a
    // repeated running status does not restart its turn.
    if (status == ToolCallStatus::running && !m_spinner) {
        m_spinner = new loading::LoadingSpinner(18, this);
        m_spinner->setGeometry(7, 7, 18, 18);
        // A child created after its parent is on screen stays hidden until it is shown explicitly,
        // and this branch can run long after the constructor.
        m_spinner->show();
    } else if (status != ToolCallStatus::running && m_spinner) {
        delete m_spinner;
        m_spinner = nullptr;
    }
    if (m_spinner)
        m_spinner->setColor(theme::appColorsOf(this).accent);
    update();
}

void ToolStepStatusIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (m_status) {
    case ToolCallStatus::running:
        p.setPen(QPen(colors.borderStrong, 1));
        p.setBrush(withAlpha(colors.text, 0.04));
        p.drawEllipse(circle);
        // The colour is set again on painting, so the spinner follows a theme change that comes
        // without a change of status.
        if (m_spinner)
            m_spinner->setColor(colors.accent);
        break;
    case ToolCallStatus::success:
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(QColor::fromRgb(kOlive), 0.12));
        p.drawEllipse(circle);
        // An 18 px icon in the 32 px circle is centred at (32 - 18) / 2 = 7. The 16 px icon of the
        // declined state therefore sits at 8.
        drawNamedIcon(p, QStringLiteral("check_circle"), 18, colors.green, QPointF(7, 7));
        break;
    case ToolCallStatus::failed:
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(QColor::fromRgb(kTerracotta), 0.10));
        p.drawEllipse(circle);
        drawNamedIcon(p, QStringLiteral("error_outline"), 18, colors.accent, QPointF(7, 7));
        break;
    case ToolCallStatus::declined:
        p.setPen(QPen(colors.borderStrong, 1));
        p.setBrush(withAlpha(colors.text, 0.04));
        p.drawEllipse(circle);
        drawNamedIcon(p, QStringLiteral("block"), 16, colors.textSubtle, QPointF(8, 8));
        break;
    }
}

// ---- step line ---------------------------------------------------------------------------

ToolStepLine::ToolStepLine(ToolStepRow step, bool current, QWidget *parent)
    : MeasuredView<QWidget>(parent), m_step(std::move(step)), m_current(current)
{
    setObjectName(QStringLiteral("toolStepLine"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_step.detail ? labelText() + QStringLiteral(", ") + *m_step.detail : labelText());
}

QString ToolStepLine::labelText() const
{
    // The count is added from two on: a row "Search" with count 3 reads "Search x3", with count 1
    // just "Search".
    return m_step.count >= 2 ? m_step.label + QStringLiteral(" x") + QString::number(m_step.count) : m_step.label;
}

QColor ToolStepLine::dotColor(ToolCallStatus status, const theme::AppColors &colors)
{
    switch (status) {
    case ToolCallStatus::running: return colors.accent;
    case ToolCallStatus::success: return withAlpha(colors.green, 0.65);
    case ToolCallStatus::failed: return withAlpha(colors.accent, 0.65);
    case ToolCallStatus::declined: return withAlpha(colors.textSubtle, 0.65);
    }
    return colors.accent;
}

// Returns the height of the line for the given width and also draws it when there is a painter.
// Anything that changes the height must stay outside the painter checks, or the line would be laid
// out at one height and drawn at another.
qreal ToolStepLine::measure(qreal width, QPainter *p) const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal room = std::max<qreal>(0, width - kRail);
    theme::TextStyle style = kStepStyle;
    style.weight = m_current ? 500 : 400;
    style.color = m_current ? colors.text : colors.textMuted;
    const theme::TextBlock label(labelText(), style, room, 0);
    qreal height = label.size().height();
    if (p) {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(dotColor(m_step.status, colors));
        // A 7 px dot centred on x = 11, where the timeline paints its vertical line. Children are
        // painted after their parent, so the dot covers the line.
        p->drawEllipse(QRectF(kRail / 2.0 - 3.5, 6, 7, 7));
        label.draw(*p, QPointF(kRail, 0), room, Qt::AlignLeft);
    }
    if (m_step.detail) {
        const theme::TextStyle detailStyle = kDetailStyle.withColor(colors.textSubtle);
        // Width of the label's last line alone, since the detail may follow the text there even if
        // the label wraps. An empty label has no last line and counts as 0.
        const qreal lastLine = label.lineCount() > 0
                                   ? theme::TextBlock(label.lineText(label.lineCount() - 1), style, room, 1, false)
                                         .size()
                                         .width()
                                   : 0;
        // Laid out in far more room than it needs, to learn the detail's natural width on one
        // line.
        const theme::TextBlock probe(*m_step.detail, detailStyle, 10000, 1, false);
        // The detail shares the last line if it fits whole after an 8 px gap. At width 300 the
        // room is 278: a last line of 100 and a detail of 150 need 258, so the detail starts at x
        // = 22 + 100 + 8 = 130. A detail of 180 would need 288 and goes on a line of its own at x
        // = 22.
        const bool sameLine = lastLine + 8 + probe.size().width() <= room;
        const qreal x = sameLine ? kRail + lastLine + 8 : kRail;
        const qreal top = sameLine ? height - style.linePixels() : height;
        const qreal detailRoom = std::max<qreal>(0, width - x);
        // On its own line the detail may still be wider than the room, so it is laid out again in
        // the width that is really left.
        const theme::TextBlock detail(*m_step.detail, detailStyle, detailRoom, 1, false);
        if (p)
            detail.draw(*p, QPointF(x, top + (style.linePixels() - detail.size().height()) / 2), detailRoom,
                        Qt::AlignLeft);
        if (!sameLine)
            height += style.linePixels();
    }
    // The 8 px under the text separate the steps. They belong to the line itself because the
    // column that holds the lines has no spacing.
    return height + 8;
}

// ---- timeline ----------------------------------------------------------------------------

ToolStepTimeline::ToolStepTimeline(QList<ToolStepRow> steps, bool streaming, bool expanded, QWidget *trailing,
                                   std::function<void()> onToggle, QWidget *parent)
    : QWidget(parent), m_steps(std::move(steps)), m_streaming(streaming), m_expanded(expanded),
      m_onToggle(std::move(onToggle))
{
    setObjectName(QStringLiteral("toolStepTimeline"));
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 4, 0, 4);
    m_outer->setSpacing(0);
    // The trailing widget sits in its own container outside the box that rebuild() replaces, so it
    // keeps its state and focus when steps change.
    if (trailing) {
        m_trailing = new QWidget(this);
        m_trailing->setObjectName(QStringLiteral("toolStepTrailing"));
        // A click on the prompt is the prompt's, never the timeline's toggle.
        m_trailing->setAttribute(Qt::WA_NoMousePropagation);
        auto *indent = new QVBoxLayout(m_trailing);
        indent->setContentsMargins(kRail, 4, 0, 0);
        indent->addWidget(trailing);
        m_outer->addWidget(m_trailing);
    }
    rebuild();
}

void ToolStepTimeline::setSteps(QList<ToolStepRow> steps, bool streaming, bool expanded)
{
    // Rebuilding replaces each line widget, so it is skipped when neither the rows nor the two
    // flags have changed.
    if (steps == m_steps && streaming == m_streaming && expanded == m_expanded)
        return;
    m_steps = std::move(steps);
    m_streaming = streaming;
    m_expanded = expanded;
    rebuild();
}

void ToolStepTimeline::setToggle(std::function<void()> onToggle)
{
    const bool had = static_cast<bool>(m_onToggle);
    m_onToggle = std::move(onToggle);
    // Gaining or losing the handler changes the widget tree, because the lines are wrapped in a
    // pressable only when there is one. Replacing one handler by another just needs the new
    // callback; functions cannot be compared, so it is set each time.
    if (had != static_cast<bool>(m_onToggle))
        rebuild();
    else if (m_toggle)
        m_toggle->setOnTap(m_onToggle);
}

void ToolStepTimeline::rebuild()
{
    // Deleting the box takes the step lines and the toggle with it and removes it from the outer
    // layout. The two members reset next would otherwise point at deleted widgets.
    delete m_linesBox;
    m_toggle = nullptr;
    m_lines.clear();
    auto *column = new QWidget;
    auto *lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        // Only the last step of a reply that is still streaming is drawn as the current one.
        auto *line = new ToolStepLine(m_steps.at(i), m_streaming && i == m_steps.size() - 1, column);
        lines->addWidget(line);
        m_lines.append(line);
    }
    if (m_onToggle) {
        // The lines go inside the pressable, so the whole block of steps is the click target.
        // m_linesBox is then the toggle itself, and the next rebuild deletes both through it.
        m_toggle = new interaction::Pressable(column, this);
        m_toggle->setObjectName(QStringLiteral("toolStepsToggle"));
        m_toggle->setCornerRadius(12);
        m_toggle->setHoverColor(withAlpha(theme::appColorsOf(this).text, 0.03));
        m_toggle->setMinimumTarget(0);
        m_toggle->setCursor(Qt::PointingHandCursor);
        m_toggle->setLabel(m_expanded ? QStringLiteral("Hide the details") : QStringLiteral("Show what each step returned"));
        m_toggle->setOnTap(m_onToggle);
        m_linesBox = m_toggle;
    } else {
        column->setParent(this);
        m_linesBox = column;
    }
    m_linesBox->setObjectName(m_toggle ? QStringLiteral("toolStepsToggle") : QStringLiteral("toolStepLines"));
    // Position 0 keeps the steps above the trailing container, which is already in the layout.
    m_outer->insertWidget(0, m_linesBox);
    m_linesBox->show();
    update();
}

// Paints the vertical line behind the dots, from the top of the first one. With a trailing widget
// it runs down to the bottom edge and so joins the steps to it; without one it stops 6 px above
// the end of the lines.
void ToolStepTimeline::paintEvent(QPaintEvent *)
{
    if (!m_linesBox || m_lines.isEmpty())
        return;
    QPainter p(this);
    const qreal top = m_linesBox->y() + 6;
    const qreal bottom = m_trailing ? height() : m_linesBox->geometry().bottom() - 6;
    if (bottom > top)
        p.fillRect(QRectF(kRail / 2.0 - 0.5, top, 1, bottom - top), theme::appColorsOf(this).borderStrong);
}

// ---- tool card ---------------------------------------------------------------------------

// The card's header: status icon, title over subtitle, and the chevron when it expands.
class ChatResultCardView::Header final : public MeasuredView<interaction::Pressable> {
public:
    explicit Header(ChatResultCardView *card)
        : MeasuredView<interaction::Pressable>(nullptr, card), m_card(card), m_fade(new QVariantAnimation(this)),
          m_turn(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("toolCardHeader"));
        // Its height is its own measure: the pressable's empty child layout would answer 0.
        delete layout();
        setMinimumTarget(0);
        setCornerRadius(8);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_icon = new ToolStepStatusIcon(card->status(), this);
        m_icon->move(0, 0);
        m_fade->setDuration(200);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_fadeProgress = v.toReal();
            update();
        });
        m_turn->setDuration(200);
        m_turn->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_turnProgress = v.toReal();
            update();
        });
    }

    [[nodiscard]] ToolStepStatusIcon *icon() const { return m_icon; }

    // Takes the card's current state and animates the differences. With these parameters it hides
    // QWidget::show() for calls through Header, so it does not change the widget's visibility. It
    // is called on each sync and must therefore do little when nothing has changed.
    void show(const QString &title, const QString &subtitle, bool expandable, bool expanded, bool crossFade)
    {
        if (subtitle != m_subtitle) {
            // The old subtitle is kept because the painter draws it fading out under the new one.
            // Without a cross-fade the progress goes straight to 1 and the old text is not drawn.
            m_previousSubtitle = m_subtitle;
            m_subtitle = subtitle;
            m_fade->stop();
            m_fade->setStartValue(crossFade ? 0.0 : 1.0);
            m_fade->setEndValue(1.0);
            m_fadeProgress = crossFade ? 0.0 : 1.0;
            lifecycle::playOrSettle(*m_fade);
        }
        m_title = title;
        m_expandable = expandable;
        const qreal turn = expanded ? 1.0 : 0.0;
        // Before the first call the animation has no end value, so the first state is always
        // applied. Later calls start a turn only when the direction changes, and from the angle
        // reached so far.
        if (m_turn->endValue().isNull() || m_turn->endValue().toReal() != turn) {
            m_turn->stop();
            m_turn->setStartValue(m_turnProgress);
            m_turn->setEndValue(turn);
            lifecycle::playOrSettle(*m_turn);
        }
        setLabel(title + QStringLiteral(", ") + subtitle);
        setAccessibleDescription(expandable ? (expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed"))
                                            : QString());
        setFocusPolicy(expandable ? Qt::StrongFocus : Qt::NoFocus);
        setCursor(expandable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // A header that cannot expand loses its handler, focus and hand cursor together, so
        // neither mouse nor keyboard offers an action that does nothing.
        setOnTap(expandable ? std::function<void()>([card = m_card] { card->toggle(); }) : std::function<void()>());
        updateGeometry();
        update();
    }

    [[nodiscard]] const QString &titleText() const { return m_title; }
    [[nodiscard]] const QString &subtitleText() const { return m_subtitle; }

protected:
    void paintUnder(QPainter &painter) override { paintBackground(painter); }
    qreal measure(qreal width, QPainter *p) const override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        // The text starts after the 32 px icon and a 12 px gap. An expandable header also gives up
        // 20 px for the chevron and 8 px of gap: at width 300 the text runs from 44 to 272, which
        // leaves 228.
        const qreal left = 32 + 12;
        const qreal right = m_expandable ? width - 20 - 8 : width;
        const qreal room = std::max<qreal>(0, right - left);
        const theme::TextBlock title(m_title, kCardTitleStyle.withColor(colors.text), room, 2);
        const theme::TextBlock subtitle(m_subtitle, kCardSubtitleStyle.withColor(colors.textMuted), room, 2);
        const qreal texts = title.size().height() + 3 + subtitle.size().height();
        // Never lower than the status icon. Shorter texts are centred against that height; longer
        // ones make the header grow while the icon stays at the top.
        const qreal height = std::max<qreal>(32, texts);
        if (p) {
            const qreal top = (height - texts) / 2;
            title.draw(*p, QPointF(left, top), room, Qt::AlignLeft);
            const qreal subtitleTop = top + title.size().height() + 3;
            if (m_fadeProgress < 1 && !m_previousSubtitle.isEmpty()) {
                p->setOpacity(1 - m_fadeProgress);
                const theme::TextBlock before(m_previousSubtitle, kCardSubtitleStyle.withColor(colors.textMuted), room, 2);
                before.draw(*p, QPointF(left, subtitleTop), room, Qt::AlignLeft);
            }
            p->setOpacity(m_fadeProgress);
            subtitle.draw(*p, QPointF(left, subtitleTop), room, Qt::AlignLeft);
            p->setOpacity(1);
            if (m_expandable) {
                p->save();
                // The origin moves to the centre of the 20 px chevron, so the rotation turns it in
                // place. The icon is then drawn from (-10, -10).
                p->translate(width - 10, height / 2);
                p->rotate(180 * (1 - m_turnProgress)); // upright while expanded
                drawNamedIcon(*p, QStringLiteral("expand_less"), 20, colors.textMuted, QPointF(-10, -10));
                p->restore();
            }
        }
        return height;
    }

private:
    ChatResultCardView *m_card;
    ToolStepStatusIcon *m_icon = nullptr;
    QString m_title;
    QString m_subtitle;
    QString m_previousSubtitle;
    bool m_expandable = false;
    QVariantAnimation *m_fade;
    qreal m_fadeProgress = 1;
    QVariantAnimation *m_turn;
    qreal m_turnProgress = 0;
};

namespace {

// The tinted box of a failure: the error icon and what went wrong, in the accent colour.
class FailureBox final : public MeasuredView<QWidget> {
public:
    explicit FailureBox(QWidget *parent = nullptr) : MeasuredView<QWidget>(parent)
    {
        setObjectName(QStringLiteral("toolFailureBox"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setText(const QString &text)
    {
        m_text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    [[nodiscard]] const QString &text() const { return m_text; }

protected:
    qreal measure(qreal width, QPainter *p) const override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        const qreal pad = 10;
        // The text gets what is left after 10 px of padding on both sides, the 16 px icon and an 8
        // px gap: 156 of 200. The lowest box is 16 + 2 * 10 = 36 px high.
        const qreal room = std::max<qreal>(0, width - 2 * pad - 16 - 8);
        const theme::TextBlock text(m_text, kFailureStyle.withColor(colors.accent), room, 0);
        const qreal height = std::max<qreal>(16, text.size().height()) + 2 * pad;
        if (p) {
            p->setRenderHint(QPainter::Antialiasing);
            QPainterPath box;
            box.addRoundedRect(QRectF(0, 0, width, height), 8, 8);
            p->fillPath(box, withAlpha(colors.accent, 0.08));
            // The icon is centred on the first line of the text, not on the box, so it stays
            // beside the start of a message that wraps.
            drawNamedIcon(*p, QStringLiteral("error_outline"), 16, colors.accent,
                          QPointF(pad, pad + (kFailureStyle.linePixels() - 16) / 2));
            text.draw(*p, QPointF(pad + 16 + 8, pad), room, Qt::AlignLeft);
        }
        return height;
    }

private:
    QString m_text;
};

} // namespace

ChatResultCardView::ChatResultCardView(models::ToolCallState call, std::function<void()> retry,
                                       cards::CardOpenHandler onOpen, QWidget *parent)
    : QWidget(parent), m_call(std::move(call)), m_retry(std::move(retry)), m_onOpen(std::move(onOpen)),
      m_borderAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("toolCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kToolCardPad, kToolCardPad, kToolCardPad, kToolCardPad);
    column->setSpacing(0);
    m_header = new Header(this);
    m_icon = m_header->icon();
    column->addWidget(m_header);

    auto *failure = new QWidget;
    auto *failureColumn = new QVBoxLayout(failure);
    failureColumn->setContentsMargins(0, 12, 0, 0);
    failureColumn->setSpacing(8);
    m_failureBox = new FailureBox(failure);
    failureColumn->addWidget(m_failureBox);
    m_failure = new RevealBox(failure, 300, false, this);
    column->addWidget(m_failure);

    auto *result = new QWidget;
    auto *resultColumn = new QVBoxLayout(result);
    // 12 px of gap, 1 px for the divider and 12 px more. The divider is drawn by paintEvent() at
    // 12 px below the top of this box, so the two must change together. As the margin lies inside
    // the box, a closed result takes no room for it.
    resultColumn->setContentsMargins(0, 12 + 1 + 12, 0, 0);
    m_result = new RevealBox(result, 200, false, this);
    m_result->setObjectName(QStringLiteral("toolCardResult"));
    column->addWidget(m_result);

    m_borderAnimation->setDuration(300);
    m_borderAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_borderAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_borderProgress = v.toReal();
        update();
    });
    // Both ends start at the current colour, so the first sync() finds no change and a new card
    // does not animate its border.
    m_borderTo = m_borderFrom = borderColor();
    rebuildResult();
    sync(false);
}

ChatResultCardView::~ChatResultCardView() = default;

void ChatResultCardView::setCall(models::ToolCallState call)
{
    if (call == m_call)
        return;
    // Compared before m_call is overwritten. Keeping the result view when only other fields have
    // changed spares rebuilding its cards and keeps whatever the user has opened in them.
    const bool resultChanged = call.result != m_call.result;
    m_call = std::move(call);
    if (resultChanged)
        rebuildResult();
    sync(true);
}

models::ToolCallStatus ChatResultCardView::status() const
{
    return toolCallStatus(m_call);
}

bool ChatResultCardView::isExpandable() const
{
    return toolCardExpandable(m_call);
}

// A choice made by the user wins and stays in force through later calls to setCall(). Without one,
// a call that is complete and succeeded is folded and any other counts as expanded. Whether the
// result really shows also depends on isExpandable(), which sync() checks.
bool ChatResultCardView::isExpanded() const
{
    if (m_expandedOverride)
        return *m_expandedOverride;
    return !(m_call.isComplete && toolCallSucceeded(m_call));
}

void ChatResultCardView::toggle()
{
    if (!isExpandable())
        return;
    m_expandedOverride = !isExpanded();
    sync(true);
}

interaction::Pressable *ChatResultCardView::header() const
{
    return m_header;
}

QString ChatResultCardView::title() const
{
    return m_header->titleText();
}

QString ChatResultCardView::subtitle() const
{
    return m_header->subtitleText();
}

QColor ChatResultCardView::borderColor() const
{
    return cardBorder(status(), theme::appColorsOf(this));
}

PromptButton *ChatResultCardView::retryButton() const
{
    // The button stays alive after the failure section has closed, so it is reported only while
    // that section is open.
    return m_failure->isOpen() ? m_retryButton : nullptr;
}

bool ChatResultCardView::showsFailure() const
{
    return m_failure->isOpen();
}

void ChatResultCardView::rebuildFailure()
{
    // The cast relies on the constructor giving the failure content a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(m_failure->content()->layout());
    const bool wantsRetry = static_cast<bool>(m_retry);
    if (wantsRetry && !m_retryButton) {
        PromptButton::Inputs inputs;
        inputs.label = QStringLiteral("Ask AI to retry");
        inputs.look = PromptButton::Look::outlined;
        inputs.height = 36;
        inputs.labelStyle = theme::TextStyle{11, 500, 0, 1.2, {}};
        inputs.iconName = QStringLiteral("refresh");
        inputs.iconSize = 14;
        inputs.accentForeground = true;
        inputs.border = withAlpha(QColor::fromRgb(kTerracotta), 0.30);
        m_retryButton = new PromptButton(inputs, m_failure->content());
        m_retryButton->setObjectName(QStringLiteral("toolRetry"));
        m_retryButton->setOnTap([this] {
            if (m_retry)
                m_retry();
        });
        column->addWidget(m_retryButton, 0, Qt::AlignLeft);
    } else if (!wantsRetry && m_retryButton) {
        delete m_retryButton;
        m_retryButton = nullptr;
    }
}

void ChatResultCardView::rebuildResult()
{
    // The old view is deleted before the test for a result, so a call that has lost its result
    // shows nothing.
    delete m_resultView;
    m_resultView = nullptr;
    if (!m_call.result)
        return;
    m_resultView = new ChatResultView(&m_call.result->json(), m_onOpen, m_result->content());
    m_result->content()->layout()->addWidget(m_resultView);
}

// Brings each part of the card in line with m_call. It may be called at any time after the
// constructor has built the parts; with animate false, the subtitle and the border take their new
// state without a transition.
void ChatResultCardView::sync(bool animate)
{
    const bool failed = toolCardOffersRetry(m_call);
    static_cast<FailureBox *>(m_failureBox)->setText(failed ? friendlyToolError(m_call) : QString());
    // Done before the box opens, so the retry button already counts towards the height being
    // revealed.
    if (failed)
        rebuildFailure();
    m_failure->setOpen(failed);
    const bool expandable = isExpandable();
    const bool expanded = isExpanded();
    m_result->setOpen(expandable && expanded);
    // Read before setStatus() replaces it. The subtitle cross-fades only at the step from running
    // to complete, not on other changes of its text.
    const bool wasRunning = m_icon->status() == ToolCallStatus::running;
    m_icon->setStatus(status());
    m_header->show(toolCardTitle(m_call), toolCardSubtitle(m_call), expandable, expanded,
                   animate && wasRunning && m_call.isComplete);
    const QColor target = borderColor();
    if (target != m_borderTo) {
        // A change in the middle of an animation goes on from the colour now on screen. This must
        // be worked out before m_borderTo and m_borderProgress are overwritten, or the border
        // would jump.
        m_borderFrom = mix(m_borderFrom, m_borderTo, m_borderProgress);
        m_borderTo = target;
        m_borderAnimation->stop();
        m_borderAnimation->setStartValue(animate ? 0.0 : 1.0);
        m_borderAnimation->setEndValue(1.0);
        m_borderProgress = animate ? 0.0 : 1.0;
        lifecycle::playOrSettle(*m_borderAnimation);
    }
    updateGeometry();
    update();
}

void ChatResultCardView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // A new theme shows at once instead of fading from the old theme's colour. With both ends
        // equal, an animation that is still running no longer changes what is seen.
        m_borderFrom = m_borderTo = borderColor();
        m_borderProgress = 1;
        update();
    }
}

void ChatResultCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kToolCardRadius, kToolCardRadius);
    p.fillPath(card, colors.surface);
    if (m_result->progress() > 0) {
        p.save();
        // The divider spans the full width of the card, past the padding, so it is clipped to the
        // rounded shape. Its opacity follows the result's reveal, and the border drawn afterwards
        // covers its ends.
        p.setClipPath(card);
        p.setOpacity(m_result->progress());
        p.fillRect(QRectF(0, m_result->y() + 12, width(), 1), colors.border);
        p.restore();
    }
    p.setPen(QPen(mix(m_borderFrom, m_borderTo, m_borderProgress), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(card);
}

// ---- steps view --------------------------------------------------------------------------

ToolStepsView::ToolStepsView(QList<models::ToolCallState> calls, bool streaming, QWidget *trailing,
                             std::function<void(const models::ToolCallState &)> retry, cards::CardOpenHandler onOpen,
                             QWidget *parent)
    : QWidget(parent), m_calls(std::move(calls)), m_rows(buildToolStepRows(m_calls)), m_streaming(streaming),
      m_trailing(trailing), m_retry(std::move(retry)), m_onOpen(std::move(onOpen))
{
    // The rows are built from m_calls and not from the parameter, which has been moved from by
    // then. That needs m_calls to be declared before m_rows.
    setObjectName(QStringLiteral("toolStepsView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The timeline starts without a handler. syncShown() at the end of the constructor adds one if
    // the calls have details to show.
    m_timeline = new ToolStepTimeline(m_rows, m_streaming, m_expanded, trailing, {}, this);
    column->addWidget(m_timeline);
    auto *cardsHolder = new QWidget;
    m_cardsColumn = new QVBoxLayout(cardsHolder);
    m_cardsColumn->setContentsMargins(0, 8, 0, 8);
    m_cardsColumn->setSpacing(8);
    m_cardsBox = new RevealBox(cardsHolder, 200, false, this);
    m_cardsBox->setObjectName(QStringLiteral("toolCards"));
    column->addWidget(m_cardsBox);
    syncShown();
}

void ToolStepsView::setCalls(QList<models::ToolCallState> calls)
{
    if (calls == m_calls)
        return;
    m_calls = std::move(calls);
    // The rows are derived from the calls and must be rebuilt with them, before syncShown() hands
    // them to the timeline.
    m_rows = buildToolStepRows(m_calls);
    syncShown();
}

void ToolStepsView::setStreaming(bool streaming)
{
    if (streaming == m_streaming)
        return;
    m_streaming = streaming;
    syncShown();
}

void ToolStepsView::toggle()
{
    m_expanded = !m_expanded;
    syncShown();
}

// Matches cards to calls by position: card i shows call i. Surplus cards are removed from the end,
// existing ones take the new call and missing ones are added. With 3 cards and 2 calls the last
// card goes; with 1 card and 3 calls two are added.
void ToolStepsView::syncCards()
{
    while (m_cards.size() > m_calls.size())
        delete m_cards.takeLast();
    for (qsizetype i = 0; i < m_calls.size(); ++i) {
        const models::ToolCallState &call = m_calls.at(i);
        std::function<void()> retry;
        if (m_retry && toolCardOffersRetry(call))
            retry = [this, id = call.id] {
                for (const models::ToolCallState &held : m_calls)
                    if (held.id == id && m_retry)
                        m_retry(held);
            };
        if (i < m_cards.size()) {
            // Updating the card instead of replacing it keeps its fold state and lets its icon,
            // subtitle and border move from the old status to the new.
            m_cards.at(i)->setCall(call);
            continue;
        }
        auto *card = new ChatResultCardView(call, retry, m_onOpen, m_cardsBox->content());
        m_cardsColumn->addWidget(card);
        m_cards.append(card);
    }
}

// The one place where held state reaches the child widgets, so each setter ends here. A widget
// that was never shown also counts as hidden, which is why the explicit show or hide attribute is
// tested too: without it, building the view before it has a parent would open a window.
void ToolStepsView::syncShown()
{
    // Nothing to show takes no room; shown again (never as a window of its own) once there is.
    if (m_rows.isEmpty() && !m_trailing)
        hide();
    else if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
        show();
    m_timeline->setSteps(m_rows, m_streaming, m_expanded);
    // The steps can be tapped only when there are details to unfold. The handler goes through
    // setToggle(), which rebuilds the lines only if having one is new.
    m_timeline->setToggle(hasStepDetails(m_calls) ? std::function<void()>([this] { toggle(); })
                                                  : std::function<void()>());
    // Cards are built on the first expansion and not updated while folded, so a folded reply costs
    // nothing for them. Each expansion passes through here and catches up on calls that changed
    // meanwhile.
    if (m_expanded)
        syncCards();
    // Comes after the cards are in place, so the box opens to their full height. On folding, the
    // cards stay alive and remain visible while the box closes.
    m_cardsBox->setOpen(m_expanded);
}

// ---- paused notice -----------------------------------------------------------------------

PausedStepsNotice::PausedStepsNotice(int stepCount, std::function<void()> onContinue, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pausedStepsNotice"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_banner = new display::NoticeBanner(0xF44A /* timer */, message(stepCount),
                                         display::NoticeBanner::Action{QStringLiteral("Continue"), std::move(onContinue)},
                                         QMargins(0, 4, 0, 8), this);
    column->addWidget(m_banner);
}

QString PausedStepsNotice::message(int stepCount)
{
    // Only exactly one step takes the singular: 1 gives "Paused after 1 tool step", 0 and 5 give
    // "tool steps".
    return QStringLiteral("Paused after ") + QString::number(stepCount)
           + (stepCount == 1 ? QStringLiteral(" tool step") : QStringLiteral(" tool steps"));
}

} // namespace assistant
