/*
 * Draws and runs the small parts around a conversation: typing dots in a progress pill, a
 * send/stop button, an error notice and a list of past chats. The pill and the button know nothing
 * of the stream: the button is handed its inputs and derives its look, its enabled state and its
 * action from them. The notice and the list instead watch state providers and refresh themselves
 * in the watch callbacks. Painting reads the theme colours on each paint, so a repaint is enough
 * after a theme change, save for the notice's label, which stores its colour. User actions leave
 * through callbacks, except dismissing an error, which goes straight to the stream's notifier.
 */
#include "app/features/assistant/ui/chat_panel_pieces.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/chat_stream.h"
#include "app/features/assistant/state/chat_units.h"
#include "app/features/assistant/state/panel_words.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace assistant {

namespace ts = toolkit::state;

namespace {

constexpr char32_t kSessionRowGlyph = 0xEEA9;   // auto_awesome, the assistant's mark
constexpr char32_t kSessionDeleteGlyph = 0xE1BB; // delete_outline
constexpr char32_t kEmptyHistoryGlyph = 0xF102; // history

// A widget with no theme in reach gets the light one, so callers need no null check.
const theme::Theme &piecesTheme(const QWidget *widget)
{
    const theme::Theme *found = theme::themeOf(widget);
    return found ? *found : theme::buildLightTheme();
}

void announcePiece(QWidget *widget, QAccessible::Event kind)
{
    QAccessibleEvent event(widget, kind);
    QAccessible::updateAccessibility(&event);
}

// The point is the glyph's top-left corner, not its centre, so callers do the centring: a 32 px
// glyph in a 280 px list goes at x = (280 - 32) / 2 = 124.
void drawPieceGlyph(QPainter &p, const QWidget *on, char32_t glyph, int size, const QColor &color, QPoint at)
{
    p.drawPixmap(at, icons::pixmap(glyph, size, color, on->devicePixelRatioF()));
}

} // namespace

// ---- typing dots ---------------------------------------------------------------------------

TypingDots::TypingDots(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    // Clicks and hover fall through to the pill underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An empty phase is the resting pose, used when motion is off. An equal phase returns early and
// costs no repaint.
void TypingDots::setPhase(std::optional<qreal> phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    update();
}

void TypingDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor accent = theme::appColorsOf(this).accent;
    for (int i = 0; i < 3; ++i) {
        // Dots start every 11 px and are 7 px wide, so the three span 29 px. A rise of 0 draws a
        // dot at y = 3 with alpha 0.45; a rise of 1 lifts it to y = 0 at full alpha.
        const qreal rise = typingDotRise(m_phase, i);
        QColor color = accent;
        color.setAlphaF(0.45 + 0.55 * rise);
        p.setBrush(color);
        p.drawEllipse(QRectF(i * 11, 3 - 3 * rise, 7, 7));
    }
}

// ---- progress pill -------------------------------------------------------------------------

ReplyProgressIndicator::ReplyProgressIndicator(bool showLabel, QWidget *parent)
    : QWidget(parent), m_dots(new TypingDots(this))
{
    setObjectName(QStringLiteral("replyProgress"));
    // With no visible label the accessible name has to say more, as it is then the only words the
    // pill has.
    setAccessibleName(showLabel ? QStringLiteral("Thinking") : QStringLiteral("Working on your reply"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    row->addWidget(m_dots);
    if (showLabel) {
        auto *label = new theme::TextLabel(QStringLiteral("Thinking"), theme::TextStyle{12, 400, 0, 1.3, {}}, this);
        structure::followAppColor(label, &theme::AppColors::textMuted);
        row->addWidget(label);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // One endless loop drives all the dots: each 2 s pass sends a phase from 0 to 1, so 0.5 comes
    // after one second. It is only set up here; syncMotion() starts it once the pill is visible.
    m_cycle.setStartValue(0.0);
    m_cycle.setEndValue(1.0);
    m_cycle.setDuration(2000);
    m_cycle.setLoopCount(-1);
    QObject::connect(&m_cycle, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant &value) { m_dots->setPhase(value.toReal()); });
}

bool ReplyProgressIndicator::isAnimating() const
{
    return m_cycle.state() == QAbstractAnimation::Running;
}

// Brings the loop in line with the motion setting and visibility, and may be called at any time.
// The visibility test matters because style and palette changes also reach a hidden pill, which
// must not start animating.
void ReplyProgressIndicator::syncMotion()
{
    if (toolkit::motion::reducedMotion() || !isVisible()) {
        // Stop before clearing the phase, or a later tick would write over the resting pose.
        m_cycle.stop();
        m_dots->setPhase(std::nullopt);
    } else if (!isAnimating()) {
        m_cycle.start();
    }
}

void ReplyProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt has already marked the widget visible when showEvent runs, so syncMotion() may start the
    // loop here.
    syncMotion();
    announcePiece(this, QAccessible::NameChanged);
}

void ReplyProgressIndicator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The look of the platform changed: its motion switch may have too.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        syncMotion();
}

void ReplyProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(colors.surface);
    // The half pixel inset puts the 1 px border on whole pixels. A radius of half the height makes
    // the ends round at any label width.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
}

// ---- send / stop ---------------------------------------------------------------------------

SendStopButton::SendStopButton(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sendStopButton"));
    // The target is 44 px though the disc drawn in it is only 28 px across; the rest is room to
    // hit and for the focus ring.
    setFixedSize(44, 44);
    // Tab reaches the button but a click does not focus it, so clicking takes no focus from
    // another widget.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    m_fill.setDuration(200);
    m_fill.setEasingCurve(QEasingCurve::OutCubic);
    m_fill.setStartValue(0.0);
    m_fill.setEndValue(0.0);
    // m_shownActive is the fill as now painted, from 0 (border colour) to 1 (brand colour). It
    // trails isActive() while the fade runs.
    QObject::connect(&m_fill, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownActive = value.toReal();
        update();
    });
    // One animation serves both ways: a press plays it forward to 88 % size, a release backward.
    // The value is read in paintEvent, so the tick needs only a repaint.
    m_press.setDuration(100);
    m_press.setStartValue(1.0);
    m_press.setEndValue(0.88);
    QObject::connect(&m_press, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_spin.setDuration(900);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(360.0);
    m_spin.setLoopCount(-1);
    QObject::connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    sync();
}

void SendStopButton::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    sync();
}

// Streaming outranks canSend: while a reply runs the button is a stop square, or a spinner if no
// stop callback was given, even when a message could be sent.
SendStopButton::Look SendStopButton::look() const
{
    if (m_inputs.streaming)
        return m_inputs.stop ? Look::stop : Look::spinner;
    return m_inputs.canSend ? Look::send : Look::sendInactive;
}

bool SendStopButton::isActive() const
{
    return (m_inputs.streaming && m_inputs.stop) || m_inputs.canSend;
}

// The single source for what a click or key does. It is empty for the spinner and the inactive
// arrow, and callers must test it before calling.
std::function<void()> SendStopButton::action() const
{
    if (m_inputs.streaming && m_inputs.stop)
        return m_inputs.stop;
    if (m_inputs.canSend && !m_inputs.streaming)
        return m_inputs.send;
    return {};
}

// Must run after each change of m_inputs, since the enabled state, the name, the fade and the
// spinner are set only here.
void SendStopButton::sync()
{
    const bool showStop = look() == Look::stop;
    // Enabled follows the action, not the look: canSend without a send callback draws the arrow
    // but leaves the button disabled.
    setEnabled(bool(action()));
    setAccessibleName(showStop ? QStringLiteral("Stop the reply") : QStringLiteral("Send message"));
    const qreal target = isActive() ? 1.0 : 0.0;
    // A fade already on its way to the target is left alone, so repeated setInputs() calls do not
    // restart it. If the target flips when the fill is at 0.4, the fade stops and a new one runs
    // from 0.4 back to 0, without a jump.
    const bool heading = m_fill.state() == QAbstractAnimation::Running && std::abs(m_fill.endValue().toReal() - target) < 1e-6;
    if (std::abs(m_shownActive - target) > 1e-6 && !heading) {
        m_fill.stop();
        // With reduced motion, or while nobody can see it, the fill jumps to its target. The
        // update() at the end of sync() paints it.
        if (toolkit::motion::reducedMotion() || !isVisible()) {
            m_shownActive = target;
        } else {
            m_fill.setStartValue(m_shownActive);
            m_fill.setEndValue(target);
            m_fill.start();
        }
    }
    // Starting a running animation does nothing in Qt, so repeated syncs do not make the arc jump.
    if (look() == Look::spinner && !toolkit::motion::reducedMotion())
        m_spin.start();
    else
        m_spin.stop();
    update();
}

void SendStopButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal active = m_shownActive;
    const QColor off = colors.border;
    const QColor brand = colors.brand;
    // Blends each channel, alpha included, from the border colour to the brand colour. Halfway
    // through the fade each channel is the mean of the two.
    const QColor fill = QColor::fromRgbF(off.redF() + (brand.redF() - off.redF()) * active,
                                         off.greenF() + (brand.greenF() - off.greenF()) * active,
                                         off.blueF() + (brand.blueF() - off.blueF()) * active,
                                         off.alphaF() + (brand.alphaF() - off.alphaF()) * active);
    const qreal scale = m_press.currentValue().isValid() ? m_press.currentValue().toReal() : 1.0;
    // The origin moves to the middle of the 44 px square first, so the press scales around the
    // centre; all shapes below use coordinates around (0, 0).
    p.translate(22, 22);
    p.scale(scale, scale);
    if (hasFocus()) {
        p.setPen(QPen(piecesTheme(this).scheme.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), 17, 17);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(0, 0), 14, 14);
    // The icon colour follows isActive() and switches at once, while the disc behind it still
    // fades.
    const QColor iconColor = isActive() ? QColor(Qt::white) : colors.textSubtle;
    switch (look()) {
    case Look::stop:
        p.setBrush(iconColor);
        p.drawRoundedRect(QRectF(-5, -5, 10, 10), 2, 2);
        break;
    case Look::send:
    case Look::sendInactive: {
        // An upward arrow.
        QPen pen(iconColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(0, 6), QPointF(0, -6));
        p.drawPolyline(QPolygonF({QPointF(-5, -1), QPointF(0, -6), QPointF(5, -1)}));
        break;
    }
    case Look::spinner: {
        QColor white(Qt::white);
        white.setAlphaF(0.8);
        p.setPen(QPen(white, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The minus sign makes the arc turn clockwise: at 90 degrees the start is -1440, which is
        // six o'clock.
        const int start = int(-(m_spin.currentValue().isValid() ? m_spin.currentValue().toReal() : 0) * 16);
        p.drawArc(QRectF(-7, -7, 14, 14), start, 270 * 16);
        break;
    }
    }
}

void SendStopButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_pressed = true;
    m_press.setDirection(QAbstractAnimation::Forward);
    m_press.start();
}

void SendStopButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // If the press animation is still running, the turned direction alone makes it shrink back
    // from where it is; start() matters only when it had finished.
    m_press.setDirection(QAbstractAnimation::Backward);
    m_press.start();
    // A press dragged away is cancelled: only the animation plays back.
    if (!rect().contains(event->position().toPoint()))
        return;
    // The action is asked for at release, so inputs that changed during the press decide. The
    // local copy keeps the function alive if the callback calls setInputs() and replaces m_inputs.
    if (std::function<void()> act = action())
        act();
}

void SendStopButton::keyPressEvent(QKeyEvent *event)
{
    // These keys are consumed even when there is no action, so they do not travel on to the
    // parent.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (std::function<void()> act = action())
            act();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- error notice --------------------------------------------------------------------------

ChatErrorNotice::ChatErrorNotice(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("chatErrorNotice"));
    const theme::ColorScheme &scheme = piecesTheme(this).scheme;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(new feedback::GlyphView(icons::glyphs::errorOutlined, 18, [](const QWidget *w) {
        return piecesTheme(w).scheme.onErrorContainer;
    }), 0, Qt::AlignTop);
    m_message = new theme::TextLabel(QString(), theme::TextStyle{13, 400, 0, 1.4, scheme.onErrorContainer}, this);
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1);
    auto *glyph = new feedback::GlyphView(icons::glyphs::close, 16, [](const QWidget *w) {
        return piecesTheme(w).scheme.onErrorContainer;
    });
    m_dismiss = new interaction::Pressable(glyph, this);
    m_dismiss->setLabel(QStringLiteral("Dismiss"));
    m_dismiss->setTooltipText(QStringLiteral("Dismiss"));
    m_dismiss->setCornerRadius(6);
    m_dismiss->setMinimumTarget(28);
    m_dismiss->setOnTap([this] {
        // Only an error still there is cleared.
        if (m_container.read(chatStreamProvider).error)
            m_container.notifier(chatStreamProvider).clearError();
    });
    row->addWidget(m_dismiss, 0, Qt::AlignTop);
    m_watch.on(chatStreamProvider, [this](const ChatStreamState &state) {
        const bool shown = state.error.has_value();
        if (shown) {
            // Compared before setText() overwrites the old words. The label keeps its text after
            // the error is cleared, so this alone would miss the same error coming back.
            const bool changed = m_message->text() != *state.error;
            m_message->setText(*state.error);
            setAccessibleName(*state.error);
            // Other stream updates with the same error stay silent, but a new text, or the same
            // text after a dismissal, is announced. The text and the accessible name are set first
            // so that the alert carries the new words.
            if (changed || isHidden()) {
                setVisible(true);
                announcePiece(this, QAccessible::Alert);
            }
        }
        setVisible(shown);
    });
}

void ChatErrorNotice::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The theme in force is known once the notice sits in its window.
    theme::TextStyle style = m_message->style();
    style.color = piecesTheme(this).scheme.onErrorContainer;
    m_message->setStyle(style);
}

void ChatErrorNotice::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(piecesTheme(this).scheme.errorContainer);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

// ---- history -------------------------------------------------------------------------------

ChatHistoryList::ChatHistoryList(ts::Container &container, Actions actions, QWidget *parent)
    : QWidget(parent), m_container(container), m_actions(std::move(actions)), m_watch(container)
{
    setObjectName(QStringLiteral("chatHistoryList"));
    // Without tracking, move events come only while a button is held, and rows would not light up
    // on hover.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Chat history"));
    // A change of session only moves the highlight; the rows and the size stay.
    m_watch.on(aiPanelSessionIdProvider, [this](const std::optional<QString> &current) {
        m_current = current;
        update();
    });
    m_watch.on(chatSessionsProvider, [this](const ts::AsyncValue<QList<ChatSession>> &sessions) {
        // Each update starts afresh: the old skeleton goes first, and only the loading case makes
        // another.
        delete m_skeleton;
        m_skeleton = nullptr;
        m_rows.clear();
        // Loading and error count only when there is no value. A refresh, or one that fails, keeps
        // showing the sessions already known.
        if (sessions.isLoading() && !sessions.hasValue()) {
            m_shown = Shown::loading;
            m_skeleton = loading::skeletonLinesView(QStringLiteral("this conversation"), {180, 100000, 240},
                                                    QMarginsF(16, 16, 16, 16));
            m_skeleton->setParent(this);
            // No layout manages the skeleton, so it is placed by hand here and resized in event().
            m_skeleton->setGeometry(0, 0, width(), 100);
            m_skeleton->show();
        } else if (sessions.hasError() && !sessions.hasValue()) {
            m_shown = Shown::failed;
        } else {
            const QList<ChatSession> &all = sessions.value();
            // At most kShown sessions are kept, in the order given; mid() copes with a shorter
            // list.
            m_rows = all.mid(0, kShown);
            m_shown = m_rows.isEmpty() ? Shown::empty : Shown::rows;
        }
        // The old index might now point at another session, so nothing is hovered until the
        // pointer moves again.
        m_hovered = -1;
        // sizeHint() depends on the state and the row count, so the parent layout must ask again.
        updateGeometry();
        update();
    });
}

ChatHistoryList::~ChatHistoryList()
{
    // Drops the watches while the members their callbacks write to still exist.
    m_watch.clear();
}

QSize ChatHistoryList::sizeHint() const
{
    // The 16 is the 8 px margin above and below the rows and must match rowRect(). The other
    // states get a fixed 160 px, which holds the empty message, whose last line ends at y = 136.
    return {280, m_shown == Shown::rows ? 16 + int(m_rows.size()) * kRowHeight : 160};
}

QRect ChatHistoryList::rowRect(int index) const
{
    // Each row is inset by 2 px above and below, leaving a 4 px gap between neighbours. In a 280
    // px list the first row is at (8, 10) and 264 px wide.
    return {8, 8 + index * kRowHeight + 2, width() - 16, kRowHeight - 4};
}

QRect ChatHistoryList::deleteRect(int index) const
{
    const QRect row = rowRect(index);
    // QRect::right() is the last pixel inside. In a 280 px list the row ends at 271, so the bin
    // covers 235 to 266. Painting, clicks, hover and the tooltip all use this rectangle.
    return {row.right() - 36, row.top() + (row.height() - 32) / 2, 32, 32};
}

QString ChatHistoryList::emptyText() const
{
    switch (m_shown) {
    case Shown::failed:
        return QStringLiteral("Could not load history");
    case Shown::empty:
        return QStringLiteral("No conversations yet");
    default:
        return {};
    }
}

// Gives -1 for the gaps, the margins and any state without rows, so callers must test before
// indexing m_rows.
int ChatHistoryList::rowAt(QPoint at) const
{
    if (m_shown != Shown::rows)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (rowRect(i).contains(at))
            return i;
    return -1;
}

void ChatHistoryList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    // The skeleton is a child widget and paints itself.
    if (m_shown == Shown::loading)
        return;
    if (m_shown == Shown::failed || m_shown == Shown::empty) {
        const int top = 48;
        drawPieceGlyph(p, this, m_shown == Shown::failed ? icons::glyphs::cloudOff : kEmptyHistoryGlyph, 32, colors.textSubtle,
                  QPoint((width() - 32) / 2, top));
        p.setFont(theme::TextStyle{14, 600}.font());
        p.setPen(colors.text);
        p.drawText(QRect(16, top + 44, width() - 32, 22), Qt::AlignCenter, emptyText());
        if (m_shown == Shown::empty) {
            p.setFont(theme::TextStyle{13, 400}.font());
            p.setPen(colors.textMuted);
            p.drawText(QRect(16, top + 68, width() - 32, 20), Qt::AlignCenter,
                       QStringLiteral("Start a new chat to see it here"));
        }
        return;
    }
    // Read once, so that all rows state their age against the same moment.
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    const QFont titleFont = theme::TextStyle{14, 500}.font();
    const QFont timeFont = theme::TextStyle{12, 400}.font();
    for (int i = 0; i < m_rows.size(); ++i) {
        const ChatSession &session = m_rows[i];
        const QRect row = rowRect(i);
        const bool selected = m_current && *m_current == session.id;
        if (selected || i == m_hovered) {
            p.setPen(Qt::NoPen);
            // The selected tint wins over the hover one when a row is both.
            p.setBrush(selected ? colors.accentTint : colors.hoverOverlay);
            p.drawRoundedRect(QRectF(row), 8, 8);
        }
        drawPieceGlyph(p, this, kSessionRowGlyph, 18, selected ? colors.accent : colors.textMuted,
                  QPoint(row.left() + 12, row.center().y() - 9));
        // Leaves 42 px for the glyph on the left and 44 px for the bin on the right: a 264 px row
        // gives 178 px of text, ending at x = 227, before the bin at 235.
        const QRect text(row.left() + 42, row.top() + 8, row.width() - 42 - 44, row.height() - 16);
        p.setFont(titleFont);
        p.setPen(colors.text);
        // A missing title and an empty one both read "New Chat".
        const QString title = session.title && !session.title->isEmpty() ? *session.title : QStringLiteral("New Chat");
        p.drawText(QRect(text.left(), text.top(), text.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, text.width()));
        p.setFont(timeFont);
        p.setPen(colors.textMuted);
        p.drawText(QRect(text.left(), text.top() + 22, text.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                   dates::relativeTimeLabel(session.updatedAt, now));
        const QRect bin = deleteRect(i);
        if (i == m_hovered && m_hoveredDelete) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors.hoverOverlay);
            p.drawRoundedRect(QRectF(bin), 6, 6);
        }
        // The centre of a 32 px rectangle rounds down to left + 15. Taking off 8 and adding 1
        // gives left + 8, so the 16 px glyph has equal margins.
        drawPieceGlyph(p, this, kSessionDeleteGlyph, 16, colors.textMuted, bin.center() - QPoint(8, 8) + QPoint(1, 1));
    }
}

void ChatHistoryList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at);
    const bool onDelete = row >= 0 && deleteRect(row).contains(at);
    // Repaints only when the pointer enters another row or crosses the edge of a bin, not on each
    // move.
    if (row != m_hovered || onDelete != m_hoveredDelete) {
        m_hovered = row;
        m_hoveredDelete = onDelete;
        setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void ChatHistoryList::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = -1;
    m_hoveredDelete = false;
    update();
}

void ChatHistoryList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at);
    if (row < 0)
        return;
    // A copy, because the callback may change the sessions and so replace m_rows while the id is
    // still in use.
    const QString id = m_rows[row].id;
    // The bin lies inside its row, so it is tested first. Without a remove callback a click on it
    // does nothing, rather than opening the chat.
    if (deleteRect(row).contains(at)) {
        if (m_actions.remove)
            m_actions.remove(id);
    } else if (m_actions.select) {
        m_actions.select(id);
    }
}

bool ChatHistoryList::event(QEvent *event)
{
    // The whole list is one widget, so the tooltip is decided by position. The rectangle passed
    // along makes Qt hide it once the pointer leaves the bin.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int row = rowAt(help->pos());
        if (row >= 0 && deleteRect(row).contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Delete"), this, deleteRect(row));
        else
            QToolTip::hideText();
        return true;
    }
    // heightForWidth() is -1 for a widget whose height does not depend on its width; the starting
    // height of 100 is then kept.
    if (event->type() == QEvent::Resize && m_skeleton)
        m_skeleton->setGeometry(0, 0, width(), m_skeleton->heightForWidth(width()) > 0
                                                   ? m_skeleton->heightForWidth(width())
                                                   : 100);
    return QWidget::event(event);
}

} // namespace assistant
