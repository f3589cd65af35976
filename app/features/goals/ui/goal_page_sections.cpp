/*
 * Builds and paints the parts of a goal's page that sit around its progress. The painted widgets
 * keep plain data: a setter stores what it is given and asks for a repaint, and paintEvent draws
 * from those fields alone. Nothing here changes a goal; taps, keys and edits only run callbacks,
 * each tested for being empty first, and a new look comes through the setters. Widgets whose
 * height follows their content fix it again when that content changes, so the surrounding layout
 * gives them exactly that much. The clickable painted widgets share one test for the activating
 * keys.
 */
#include "app/features/goals/ui/goal_page_sections.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/goals/state/goal_values.h"
#include "toolkit/time/clock.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>

namespace goals {

namespace {

// Code points handed to icons::icon and icons::pixmap, which turn them into glyphs in the size and
// colour asked for at the call.
constexpr char32_t kPartBrokenImage = 0xF120;
constexpr char32_t kPartChevronRight = 0xE15F;
constexpr char32_t kPartClose = 0xE16A;
constexpr char32_t kPartCircle = 0xE504;
constexpr char32_t kPartCheckCircle = 0xE159;
constexpr char32_t kPartCheck = 0xE156;

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter, so both
// are tested beside the space bar. The callers pass other keys on to QWidget, which leaves them to
// the parent widget.
bool partActivates(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

} // namespace

// Called last in a paintEvent so that the ring lies over the content. It changes the painter's pen
// and brush and does not restore them, so anything painted afterwards has to set its own.
void paintPartFocusRing(QPainter &painter, const QWidget *widget, const QRectF &rect, qreal radius)
{
    if (!widget->hasFocus() || widget->focusPolicy() == Qt::NoFocus)
        return;
    const theme::AppColors colors = theme::appColorsOf(widget);
    // A pen of 2 px is centred on the outline, half of it on each side. Pulling the rectangle in
    // by 1 px keeps the outer half inside the widget, where it would otherwise be cut off.
    painter.setPen(QPen(colors.accent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
}

// ---- layout pieces ---------------------------------------------------------------------------

QWidget *pageSectionRow(QWidget *left, QWidget *right)
{
    // The row starts without a parent, so the caller has to place it in a layout or delete it.
    // Adding left and right to the layout makes them children of the row, and they are deleted
    // with it. A null right leaves the whole width to left.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left, 1);
    if (right)
        layout->addWidget(right, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

QWidget *pageCardAround(QWidget *content)
{
    auto *card = new QWidget;
    // The name is the handle by which a style sheet can select the card; the function itself sets
    // no colour or border. As in pageSectionRow, the card has no parent yet and takes over the
    // content.
    card->setObjectName(QStringLiteral("goalSectionCard"));
    card->setAttribute(Qt::WA_StyledBackground, false);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return card;
}

// ---- cover -----------------------------------------------------------------------------------

GoalCoverBanner::GoalCoverBanner(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("goalCover"));
    setFixedHeight(180);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the banner but a mouse click does not move the focus to it, so the focus ring
    // appears for keyboard users and not after a tap.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Goal cover image. Double tap to change it."));
}

// Starts a new round for the banner: the old picture is dropped and the state is loading until
// setImage is called. Repeating an address that is already shown or has failed does nothing, so a
// page refresh neither makes the picture flicker nor clears the failure message. No fetch is
// started here.
void GoalCoverBanner::setAddress(const QString &address)
{
    if (address == m_address && m_state != State::loading)
        return;
    m_address = address;
    m_image = QImage();
    m_state = State::loading;
    update();
}

// Ends the round that setAddress began. The image carries no address, so the caller must pass in
// only the result that belongs to the current one. An image 2400 by 1600 is stored as 1200 by 800;
// one that is 1200 px wide or narrower is kept as it is.
void GoalCoverBanner::setImage(std::optional<QImage> image)
{
    if (image && image->width() > kCoverDecodeWidth)
        image = image->scaledToWidth(kCoverDecodeWidth, Qt::SmoothTransformation);
    // Moving the picture out leaves the optional itself engaged, so the test for the state on the
    // next line still sees whether an image was given.
    m_image = image ? std::move(*image) : QImage();
    m_state = image ? State::shown : State::failed;
    update();
}

void GoalCoverBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF area = rect();
    // The sunken background is painted in each state. While loading it is all there is, and it
    // also shows through where a picture has transparent pixels.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.backgroundSunken);
    painter.drawRoundedRect(area, 12, 12);
    if (m_state == State::shown && !m_image.isNull()) {
        // Cropped to fill.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        // The part of the picture to draw, in the picture's own pixels. An image of 1200 by 800 in
        // an area of 600 by 180 scales to 600 by 400, so 220 scaled pixels are too many in height.
        // Half of them, 110, times 800 / 400 gives a top of 220, and the height is 180 * 800 / 400
        // = 360. The middle 360 rows are drawn across the full width.
        const QRectF source((scaled.width() - area.width()) / 2 * m_image.width() / scaled.width(),
                            (scaled.height() - area.height()) / 2 * m_image.height() / scaled.height(),
                            area.width() * m_image.width() / scaled.width(),
                            area.height() * m_image.height() / scaled.height());
        QPainterPath clip;
        clip.addRoundedRect(area, 12, 12);
        painter.setClipPath(clip);
        painter.drawImage(area, m_image, source);
        // The rounded clip has to go before the focus ring is painted, or it would also trim the
        // ring.
        painter.setClipping(false);
    } else if (m_state == State::failed) {
        const qreal dpr = devicePixelRatioF();
        const QPixmap glyph = icons::pixmap(kPartBrokenImage, 32, colors.textFaint, dpr);
        const QPointF centre = area.center();
        // The glyph is 32 px high and runs from 28 px above the centre to 4 px below it. The
        // message starts 8 px below the centre, which leaves a gap of 4 px between them.
        painter.drawPixmap(QPointF(centre.x() - 16, centre.y() - 28), glyph);
        painter.setFont(theme::TextStyle{13, 400}.font());
        painter.setPen(colors.textFaint);
        painter.drawText(QRectF(area.left(), centre.y() + 8, area.width(), 20), Qt::AlignCenter,
                         QStringLiteral("Image failed to load"));
    }
    paintPartFocusRing(painter, this, area, 12);
}

void GoalCoverBanner::mouseReleaseEvent(QMouseEvent *event)
{
    // The tap counts on release and only inside the banner, so a user can press, drag away and let
    // go without triggering it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void GoalCoverBanner::keyPressEvent(QKeyEvent *event)
{
    if (partActivates(event) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- tap row ---------------------------------------------------------------------------------

GoalTapRow::GoalTapRow(char32_t icon, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_onTap(std::move(onTap))
{
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setIconSize(QSize(16, 16));
    m_clear->hide();
    // The lambda reads m_onClear at the moment of the click, so one connection serves whatever
    // action the latest setRow stored. A click on the button is handled by the button and does not
    // reach the row's own onTap.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
}

// Replaces the whole row at once. Leaving out onClear removes an earlier clear action, hides the
// button and brings back the chevron in paintEvent. The spoken text is separate from the painted
// one, so a screen reader can get a fuller wording.
void GoalTapRow::setRow(const QString &text, bool muted, const QString &spoken, std::function<void()> onClear,
                        const QString &clearLabel)
{
    m_text = text;
    m_muted = muted;
    m_onClear = std::move(onClear);
    setAccessibleName(spoken);
    m_clear->setVisible(m_onClear != nullptr);
    m_clear->setToolTip(clearLabel);
    m_clear->setAccessibleName(clearLabel);
    // The icon is coloured when it is made, unlike the painted parts, which look up the colours at
    // each paint. A new theme colour therefore reaches the button with the next setRow.
    m_clear->setIcon(icons::icon(kPartClose, 16, theme::appColorsOf(this).textMuted));
    update();
}

void GoalTapRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The button is 28 px square, centred in height and 4 px from the right edge. paintEvent ends
    // the text 36 px before that edge, so the two do not overlap.
    m_clear->setGeometry(width() - 32, (height() - 28) / 2, 28, 28);
}

void GoalTapRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal dpr = devicePixelRatioF();
    painter.drawPixmap(QPointF(4, (height() - 18) / 2.0), icons::pixmap(m_icon, 18, colors.textMuted, dpr));
    const QFont font = theme::TextStyle{14, 400}.font();
    painter.setFont(font);
    painter.setPen(m_muted ? colors.textMuted : colors.text);
    const int right = width() - 36;
    // Text starts at 32, after the 18 px glyph at 4 and a gap of 10. In a row 320 px wide, right
    // is 284 and the text gets 252 px before it is elided. The lower limit of 0 covers a row too
    // narrow for any text.
    painter.drawText(QRect(32, 0, std::max(0, right - 32), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(m_text, Qt::ElideRight, std::max(0, right - 32)));
    if (!m_onClear)
        painter.drawPixmap(QPointF(width() - 26, (height() - 18) / 2.0),
                           icons::pixmap(kPartChevronRight, 18, colors.textFaint, dpr));
    paintPartFocusRing(painter, this, rect(), 8);
}

void GoalTapRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void GoalTapRow::keyPressEvent(QKeyEvent *event)
{
    if (partActivates(event) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- description -----------------------------------------------------------------------------

GoalDescriptionField::GoalDescriptionField(std::function<void()> onStarted, std::function<void()> onFinished,
                                           QWidget *parent)
    : QPlainTextEdit(parent), m_onStarted(std::move(onStarted)), m_onFinished(std::move(onFinished))
{
    setObjectName(QStringLiteral("goalDescription"));
    setPlaceholderText(QStringLiteral("Add a description…"));
    setAccessibleName(QStringLiteral("Description"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of typing a tab character. That takes the focus
    // away and so ends the edit through focusOutEvent.
    setTabChangesFocus(true);
    viewport()->setAutoFillBackground(false);
    setFont(theme::TextStyle{15, 400, 0, 1.4}.font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::PlaceholderText, theme::appColorsOf(this).textFaint);
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    // textChanged comes for each change, so m_onStarted runs again with every further keystroke
    // and must bear being repeated. The height is fitted in both cases, also when showText filled
    // the field.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fitHeight();
        if (!m_filling && m_onStarted)
            m_onStarted();
    });
    // An empty field has not sent textChanged yet, so its first height is set here, after the font
    // that the measurement depends on.
    fitHeight();
}

// The early return matters while the user types: setPlainText would move the cursor to the start
// and clear the undo history even for the same text.
void GoalDescriptionField::showText(const QString &text)
{
    if (toPlainText() == text)
        return;
    // setPlainText emits textChanged before it returns, so the flag is up for exactly the change
    // made here and the handler does not take it for an edit.
    m_filling = true;
    setPlainText(text);
    m_filling = false;
}

void GoalDescriptionField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Runs at each loss of focus, whether or not the text was changed, so the receiver has to
    // compare the text itself if it wants to act only on edits.
    if (m_onFinished)
        m_onFinished();
}

void GoalDescriptionField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width wraps the lines differently and so changes the height needed. Setting the height
    // can cause another resize, but the width is then the same, the result repeats and the chain
    // ends.
    fitHeight();
}

void GoalDescriptionField::fitHeight()
{
    // For a QPlainTextEdit the document's height is counted in lines and not in pixels, hence the
    // product with the line spacing below. With 5 lines of 21 px and a margin of 4 the field
    // becomes 5 * 21 + 8 + 4 = 117 px high. Fewer than two lines still get the room of two.
    const int lines = std::max(1, int(document()->size().height()));
    const int line = fontMetrics().lineSpacing();
    setFixedHeight(std::max(2, lines) * line + int(document()->documentMargin() * 2) + 4);
}

// ---- item rows -------------------------------------------------------------------------------

GoalItemRows::GoalItemRows(QString name, std::function<void(const QString &)> onOpen, QWidget *parent)
    : QWidget(parent), m_onOpen(std::move(onOpen))
{
    setObjectName(name);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int GoalItemRows::rowHeight() const
{
    return 52;
}

// An equal list returns at once and saves the layout and repaint. Otherwise the height becomes 52
// px for each row, and 0 for an empty list.
void GoalItemRows::setRows(QList<GoalItemRow> rows)
{
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    // The selection is kept by position, not by id. With row 4 selected and a new list of two rows
    // it becomes 1. The inner max keeps the upper limit at 0 for an empty list, since std::clamp
    // needs limits in order.
    m_current = std::clamp(m_current, 0, std::max(0, int(m_rows.size()) - 1));
    setFixedHeight(int(m_rows.size()) * rowHeight());
    setAccessibleName(m_rows.isEmpty() ? QString() : m_rows.value(m_current).title);
    updateGeometry();
    update();
}

QRect GoalItemRows::rowRect(int row) const
{
    return {0, row * rowHeight(), width(), rowHeight()};
}

QSize GoalItemRows::sizeHint() const
{
    return {320, int(m_rows.size()) * rowHeight()};
}

void GoalItemRows::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal dpr = devicePixelRatioF();
    const QFont titleFont = theme::TextStyle{14, 500}.font();
    QFont doneFont = titleFont;
    doneFont.setStrikeOut(true);
    const QFont subFont = theme::TextStyle{12, 400}.font();
    const QPixmap circle = icons::pixmap(kPartCircle, 20, colors.textMuted, dpr);
    const QPixmap checked = icons::pixmap(kPartCheckCircle, 20, colors.green, dpr);
    const QPixmap chevron = icons::pixmap(kPartChevronRight, 18, colors.textFaint, dpr);
    const int h = rowHeight();
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // Only the rows touched by the exposed area are painted. With rows of 52 px, an area from y
    // 100 to 210 gives rows 1 to 4. The limit by the row count also makes the loop do nothing for
    // an empty list.
    const int first = std::max(0, event->rect().top() / h);
    const int last = std::min(int(m_rows.size()) - 1, event->rect().bottom() / h);
    for (int i = first; i <= last; ++i) {
        const GoalItemRow &row = m_rows[i];
        const QRect r = rowRect(i);
        // The first row has no line above it because the card's border is there. The other lines
        // start at 44, level with the titles, and the half pixel keeps a line of 1 px sharp.
        if (i > 0) {
            painter.setPen(QPen(colors.border, 1));
            painter.drawLine(QPointF(r.left() + 44, r.top() + 0.5), QPointF(r.right() - 12, r.top() + 0.5));
        }
        painter.drawPixmap(QPointF(r.left() + 14, r.top() + (h - 20) / 2.0), row.done ? checked : circle);
        const int textLeft = r.left() + 44;
        const int textWidth = std::max(0, r.right() - 36 - textLeft);
        const bool two = !row.subtitle.isEmpty();
        painter.setFont(row.done ? doneFont : titleFont);
        painter.setPen(row.done ? colors.textFaint : colors.text);
        // With a subtitle the title takes 8 to 28 and the subtitle 28 to 44, which leaves 8 px
        // above and below in a row of 52. Without one the title is centred in the full height.
        painter.drawText(QRect(textLeft, r.top() + (two ? 8 : 0), textWidth, two ? 20 : h), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(titleFont).elidedText(row.title, Qt::ElideRight, textWidth));
        if (two) {
            painter.setFont(subFont);
            painter.setPen(colors.textMuted);
            painter.drawText(QRect(textLeft, r.top() + 28, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(subFont).elidedText(row.subtitle, Qt::ElideRight, textWidth));
        }
        painter.drawPixmap(QPointF(r.right() - 28, r.top() + (h - 18) / 2.0), chevron);
        if (i == m_current && hasFocus()) {
            painter.setPen(QPen(colors.accent, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(r).adjusted(2, 2, -2, -2), 8, 8);
        }
    }
}

void GoalItemRows::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = event->position().toPoint().y() / rowHeight();
    if (row >= 0 && row < m_rows.size() && m_onOpen) {
        // The clicked row becomes the current one before the callback runs, so the arrow keys
        // continue from it later.
        m_current = row;
        m_onOpen(m_rows[row].id);
    }
}

void GoalItemRows::keyPressEvent(QKeyEvent *event)
{
    if (m_rows.isEmpty())
        return QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        // The arrows stop at the first and last row and do not wrap. At an end the key is still
        // consumed, so the press does not scroll or move anything outside the list. The accessible
        // name follows, since the rows are painted and have no widgets of their own to be read
        // out.
        m_current = std::clamp(m_current + (event->key() == Qt::Key_Down ? 1 : -1), 0, int(m_rows.size()) - 1);
        setAccessibleName(m_rows[m_current].title);
        update();
        return;
    }
    if (partActivates(event) && m_onOpen) {
        m_onOpen(m_rows[m_current].id);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- count bar -------------------------------------------------------------------------------

GoalCountBar::GoalCountBar(QString suffix, QWidget *parent) : QWidget(parent), m_suffix(std::move(suffix))
{
    setFixedHeight(24);
}

void GoalCountBar::setCounts(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    setAccessibleName(text());
    update();
}

QString GoalCountBar::text() const
{
    return QString::number(m_done) + QStringLiteral(" of ") + QString::number(m_total) + m_suffix;
}

void GoalCountBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QFont font = theme::TextStyle{12, 600}.font();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    // The text is measured first and the bar takes what is left, less a gap of 12 px. At a width
    // of 240 with 60 px of text the track is 168 px long, and 3 of 8 fills 63 of them.
    const QRectF track(0, height() / 2.0 - 3, std::max(0, width() - textWidth - 12), 6);
    // A total of 0 gives an empty bar instead of a division by zero.
    const double fraction = m_total < 1 ? 0.0 : double(m_done) / double(m_total);
    painter.setPen(Qt::NoPen);
    painter.setBrush(goalProgressTrackColor(colors));
    painter.drawRoundedRect(track, 3, 3);
    if (fraction > 0) {
        painter.setBrush(goalProgressColor(colors, fraction));
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction, 6), 3, 3);
    }
    painter.setFont(font);
    painter.setPen(colors.textMuted);
    painter.drawText(QRect(width() - textWidth, 0, textWidth, height()), Qt::AlignRight | Qt::AlignVCenter, text());
}

// ---- dates -----------------------------------------------------------------------------------

GoalDatesSection::GoalDatesSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goalDates"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Builds the rows anew, so a date that was taken off the goal disappears. The rows must be
// complete before the height is set, because sizeHint counts them.
void GoalDatesSection::setGoal(const models::Goal &goal)
{
    using toolkit::time::LocalDate;
    m_rows.clear();
    m_rows.append({QStringLiteral("CREATED"), dates::formatMonthDayYear(LocalDate::of(goal.createdAt))});
    if (goal.startDate)
        m_rows.append({QStringLiteral("START DATE"), dates::formatMonthDayYear(LocalDate::of(*goal.startDate))});
    if (goal.completedAt)
        m_rows.append({QStringLiteral("COMPLETED"), dates::formatMonthDayYear(LocalDate::of(*goal.completedAt))});
    QStringList spoken;
    for (const auto &[label, day] : m_rows)
        spoken.append(label + QStringLiteral(": ") + day);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    setFixedHeight(sizeHint().height());
    update();
}

QSize GoalDatesSection::sizeHint() const
{
    // 17 px for the dividing line at the top and 28 for each row, so three dates take 101 px.
    // paintEvent uses the same two numbers and has to change together with this.
    return {320, 17 + int(m_rows.size()) * 28};
}

void GoalDatesSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setPen(QPen(colors.border, 1));
    painter.drawLine(QPointF(0, 8.5), QPointF(width(), 8.5));
    const QFont label = theme::TextStyle{11, 700, 1.0}.font();
    const QFont value = theme::TextStyle{13, 400}.font();
    int y = 17;
    for (const auto &[name, day] : m_rows) {
        painter.setFont(label);
        painter.setPen(colors.textMuted);
        painter.drawText(QRect(0, y, 110, 28), Qt::AlignLeft | Qt::AlignVCenter, name);
        painter.setFont(value);
        painter.setPen(colors.textSecondary);
        painter.drawText(QRect(110, y, std::max(0, width() - 110), 28), Qt::AlignLeft | Qt::AlignVCenter, day);
        y += 28;
    }
}

// ---- completion bar --------------------------------------------------------------------------

GoalCompletionBar::GoalCompletionBar(std::function<void()> onComplete, std::function<void()> onReopen,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("goalCompletionBar"));
    auto *button = new QPushButton(this);
    button->setObjectName(QStringLiteral("goalCompletionButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    m_button = button;
    // Both callbacks live in the lambda, and m_completed is read at the click to choose between
    // them. The click does not flip m_completed, so the button keeps its label until setCompleted
    // is called.
    connect(button, &QPushButton::clicked, this, [this, onComplete = std::move(onComplete), onReopen = std::move(onReopen)] {
        if (m_completed ? bool(onReopen) : bool(onComplete))
            (m_completed ? onReopen : onComplete)();
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 12);
    // The stretches on both sides take up room only once the button has reached its maximum of 720
    // px, and then keep it centred in a wide window.
    row->addStretch(0);
    button->setMaximumWidth(720);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(button, 1);
    row->addStretch(0);
    // Needs m_button, so it comes after the button is made; it gives the button its first label
    // and variant.
    setCompleted(false);
}

void GoalCompletionBar::setCompleted(bool completed)
{
    m_completed = completed;
    // The cast holds because the constructor stores a QPushButton here and nothing else sets the
    // field.
    auto *button = static_cast<QPushButton *>(m_button);
    const theme::AppColors colors = theme::appColorsOf(this);
    if (completed) {
        button->setText(QStringLiteral("Achieved · Mark active again"));
        button->setIcon(icons::icon(kPartCheck, 18, colors.green));
        theme::setButtonVariant(button, theme::ButtonVariant::outlined);
    } else {
        button->setText(QStringLiteral("Mark as achieved"));
        button->setIcon(QIcon());
        theme::setButtonVariant(button, theme::ButtonVariant::filled);
    }
}

} // namespace goals
