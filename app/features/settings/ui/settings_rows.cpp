/*
 * Builds the row widgets of the settings sections on one shared text block. The switch, control
 * and tile constructors hand their layout to addRowTexts(), which creates the labels under fixed
 * object names, and then fetch the subtitle by name for later updates. A click or key press leaves
 * a row through the callback given at construction; values come back in through show() and
 * setSubtitle().
 */
#include "app/features/settings/ui/settings_rows.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace settings {

namespace {

// Enabled and disabled titles differ in colour alone, so dimming one leaves the row's layout as it
// was.
theme::TextStyle titleStyle(const QWidget *context, bool enabled)
{
    const theme::AppColors colors = theme::appColorsOf(context);
    return theme::TextStyle{14, 500, 0, 1.35, enabled ? colors.text : colors.textFaint};
}

theme::TextStyle mutedStyle(const QWidget *context)
{
    return theme::TextStyle{12, 400, 0, 1.35, theme::appColorsOf(context).textSecondary};
}

theme::TextLabel *wrapping(const QString &text, const theme::TextStyle &style, QWidget *parent)
{
    auto *label = new theme::TextLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Both labels become children of `row`, which is what lets the callers find the subtitle with
// findChild. The subtitle label is made even for an empty text, only hidden, so that setSubtitle()
// has something to fill later.
theme::TextLabel *addRowTexts(QBoxLayout *into, const QString &title, const QString &subtitle, QWidget *row,
                              QWidget *titleMark)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    theme::TextLabel *top = wrapping(title, titleStyle(row, true), row);
    top->setObjectName(QStringLiteral("rowTitle"));
    if (titleMark) {
        auto *heading = new QHBoxLayout;
        heading->setSpacing(6);
        // A title with a mark stays on one line, and the stretch at the end takes the spare width,
        // so the mark stands right after the text and not at the far edge.
        top->setWordWrap(false);
        heading->addWidget(top);
        heading->addWidget(titleMark, 0, Qt::AlignVCenter);
        heading->addStretch(1);
        column->addLayout(heading);
    } else {
        column->addWidget(top);
    }
    theme::TextLabel *below = wrapping(subtitle, mutedStyle(row), row);
    below->setObjectName(QStringLiteral("rowSubtitle"));
    below->setVisible(!subtitle.isEmpty());
    column->addWidget(below);
    // Beside a control the texts take the width; over chips they take only their height.
    into->addLayout(column, into->direction() == QBoxLayout::LeftToRight ? 1 : 0);
    return top;
}

void setRowTitleEnabled(theme::TextLabel *title, bool enabled)
{
    title->setStyle(titleStyle(title, enabled));
}

SettingsSwitchRow::SettingsSwitchRow(const QString &name, const QString &title, const QString &subtitle,
                                     std::function<void(bool)> changed, QWidget *parent, QWidget *titleMark)
    : QWidget(parent)
{
    setObjectName(name);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);
    (void)addRowTexts(line, title, subtitle, this, titleMark);
    m_subtitle = findChild<theme::TextLabel *>(QStringLiteral("rowSubtitle"));
    m_toggle = new theme::Switch(this);
    m_toggle->setAccessibleName(title);
    // clicked comes from the user's press and not from setChecked(), so a value put in by show()
    // doesn't call `changed` again. `changed` isn't tested before the call and has to hold a
    // callable.
    connect(m_toggle, &QAbstractButton::clicked, this, [changed = std::move(changed)](bool on) {
        interaction::haptics::selectionClick();
        changed(on);
    });
    line->addWidget(m_toggle, 0, Qt::AlignVCenter);
}

void SettingsSwitchRow::show(bool on)
{
    m_toggle->setChecked(on);
}

void SettingsSwitchRow::setSubtitle(const QString &text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
}

SettingsControlRow::SettingsControlRow(const QString &name, const QString &title, const QString &subtitle,
                                       QWidget *control, QWidget *parent)
    : QWidget(parent), m_control(control)
{
    setObjectName(name);
    m_line = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_line->setContentsMargins(12, 8, 12, 8);
    m_line->setSpacing(12);
    (void)addRowTexts(m_line, title, subtitle, this);
    // Looked up before the control becomes a child of this row, so a label of the same name inside
    // the control can't be taken for it.
    m_subtitle = findChild<theme::TextLabel *>(QStringLiteral("rowSubtitle"));
    control->setParent(this);
    m_line->addWidget(control, 0, Qt::AlignVCenter);
}

void SettingsControlRow::setSubtitle(const QString &text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
}

void SettingsControlRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = overlay::isCompactWidth(this);
    const QBoxLayout::Direction direction = compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // The line is turned only when the width crosses the compact limit; other resizes stop here.
    if (m_line->direction() == direction)
        return;
    m_line->setDirection(direction);
    // Item 0 is the text column. Side by side, stretch 1 gives it the spare width; stacked,
    // stretch 0 leaves it at its own height, and the empty alignment lets the control fill the
    // width.
    m_line->setStretch(0, compact ? 0 : 1);
    m_line->setAlignment(m_control, compact ? Qt::Alignment() : Qt::AlignVCenter);
}

SettingsTile::SettingsTile(const QString &name, const QString &title, const QString &subtitle,
                           std::function<void()> tapped, QWidget *parent)
    : QWidget(parent), m_tapped(std::move(tapped))
{
    setObjectName(name);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setMinimumHeight(48);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    (void)addRowTexts(line, title, subtitle, this);
    m_subtitle = findChild<theme::TextLabel *>(QStringLiteral("rowSubtitle"));
}

void SettingsTile::setSubtitle(const QString &text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
    setAccessibleDescription(text);
}

void SettingsTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the tile and released outside it doesn't count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_tapped)
        m_tapped();
}

void SettingsTile::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_tapped) {
        m_tapped();
        return;
    }
    // Other keys, and these three when there is no callback, go to the base class, which leaves
    // them for the parent widget.
    QWidget::keyPressEvent(event);
}

void SettingsTile::paintEvent(QPaintEvent *)
{
    if (!m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = theme::appColorsOf(this).text;
    fill.setAlphaF(0.03);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

void SettingsTile::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void SettingsTile::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

SensitiveMark::SensitiveMark(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sensitiveMark"));
    // The word is painted and not held by a label, so assistive tools get it from here.
    setAccessibleName(QStringLiteral("Sensitive"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace {
QFont markFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Bold);
    return font;
}
} // namespace

// The fixed size policy makes this hint the pill's size in a layout. The width adds 7 pixels at
// each end and the height 2 above and below: text 50 wide and 14 high gives 64 by 18, which
// paintEvent() rounds with a radius of 9. Both use markFont(), so the word fits the size measured
// for it.
QSize SensitiveMark::sizeHint() const
{
    const QFontMetrics metrics(markFont());
    return {metrics.horizontalAdvance(QStringLiteral("Sensitive")) + 14, metrics.height() + 4};
}

void SensitiveMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QColor fill = colors.text;
    fill.setAlphaF(0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF box(rect());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(colors.textSecondary);
    painter.setFont(markFont());
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("Sensitive"));
}

SettingsNote::SettingsNote(const QString &name, const QString &text, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(8);
    auto *info = new QLabel(this);
    info->setPixmap(icons::namedPixmap(QStringLiteral("info_outlined"), 16, theme::appColorsOf(this).textSecondary));
    // Aligned to the top, the icon stays beside the first line when the note wraps.
    line->addWidget(info, 0, Qt::AlignTop);
    line->addWidget(wrapping(text, mutedStyle(this), this), 1);
}

} // namespace settings
