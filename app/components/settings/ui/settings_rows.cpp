#include "app/components/settings/ui/settings_rows.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "toolkit/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace settings {

namespace {

constexpr int kIconSize = 20;
constexpr int kChevronSize = 18;
const QMargins kRowMargins{12, 8, 12, 8};

const theme::TextStyle kTitleStyle{14, 500, 0, 1.35, {}};
const theme::TextStyle kMutedStyle{12, 400, 0, 1.35, {}};

theme::TextLabel *rowText(const QString &content, const theme::TextStyle &style, structure::AppColorField color,
                       QWidget *parent, bool wrap = true)
{
    auto *label = new theme::TextLabel(content, style, parent);
    label->setWordWrap(wrap);
    structure::followAppColor(label, color);
    return label;
}

using ColorOf = std::function<QColor(const QWidget *)>;

ColorOf appColor(structure::AppColorField field)
{
    return [field](const QWidget *w) { return theme::appColorsOf(w).*field; };
}

QColor dangerColor(const QWidget *context)
{
    const theme::Theme *theme = theme::themeOf(context);
    return (theme ? *theme : theme::buildLightTheme()).scheme.error;
}

// The icon in a colour of the theme in force, drawn again when the theme changes.
class RowIcon final : public QWidget {
public:
    RowIcon(char32_t glyph, ColorOf color, int size, QWidget *parent)
        : QWidget(parent), m_glyph(glyph), m_color(std::move(color)), m_size(size)
    {
        setFixedSize(size, size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, icons::pixmap(m_glyph, m_size, m_color(this), devicePixelRatioF()));
    }

private:
    char32_t m_glyph;
    ColorOf m_color;
    int m_size;
};

// A label whose colour is taken again whenever the theme in force may have changed.
class ColorFollower final : public QObject {
public:
    ColorFollower(theme::TextLabel *label, ColorOf color) : QObject(label), m_label(label), m_color(std::move(color))
    {
        label->installEventFilter(this);
        apply();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label
            && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange
                || event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() { m_label->setStyle(m_label->style().withColor(m_color(m_label))); }
    theme::TextLabel *m_label;
    ColorOf m_color;
};

// The content of a tappable row: the layout takes the row's own padding.
QWidget *rowContent(QHBoxLayout *&line)
{
    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    line = new QHBoxLayout(content);
    line->setContentsMargins(kRowMargins);
    line->setSpacing(12);
    return content;
}

void paintHover(QWidget *row)
{
    QPainter painter(row);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rowHoverColor(row));
    painter.drawRoundedRect(QRectF(row->rect()), kSettingsRowRadius, kSettingsRowRadius);
}

constexpr char32_t kChevronRight = 0xE15F;

class HoverFollower;
void setUpTappableRow(interaction::Pressable *row, const QString &name, const QString &title);

// A pressable row's hover fill in the text colour of the theme in force.
class HoverFollower final : public QObject {
public:
    explicit HoverFollower(interaction::Pressable *row) : QObject(row), m_row(row)
    {
        row->installEventFilter(this);
        row->setHoverColor(rowHoverColor(row));
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_row
            && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange
                || event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
            m_row->setHoverColor(rowHoverColor(m_row));
        return QObject::eventFilter(watched, event);
    }

private:
    interaction::Pressable *m_row;
};

// A tappable row's name, what assistive tools call it, its least height, corners and hover fill.
void setUpTappableRow(interaction::Pressable *row, const QString &name, const QString &title)
{
    row->setObjectName(name);
    row->setLabel(title);
    row->setMinimumHeight(kSettingsRowMinHeight);
    row->setCornerRadius(kSettingsRowRadius);
    new HoverFollower(row);
}

} // namespace

QColor rowHoverColor(const QWidget *context)
{
    QColor fill = theme::appColorsOf(context).text;
    fill.setAlphaF(0.03f);
    return fill;
}

theme::TextLabel *addRowTexts(QBoxLayout *into, const QString &title, const QString &subtitle, QWidget *row,
                              QWidget *titleMark)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    theme::TextLabel *top = rowText(title, kTitleStyle, &theme::AppColors::text, row);
    top->setObjectName(QStringLiteral("rowTitle"));
    if (titleMark) {
        auto *heading = new QHBoxLayout;
        heading->setSpacing(6);
        top->setWordWrap(false);
        heading->addWidget(top);
        heading->addWidget(titleMark, 0, Qt::AlignVCenter);
        heading->addStretch(1);
        column->addLayout(heading);
    } else {
        column->addWidget(top);
    }
    theme::TextLabel *below = rowText(subtitle, kMutedStyle, &theme::AppColors::textSecondary, row);
    below->setObjectName(QStringLiteral("rowSubtitle"));
    below->setVisible(!subtitle.isEmpty());
    column->addWidget(below);
    // Beside a control the texts take the width; over chips they take only their height.
    into->addLayout(column, into->direction() == QBoxLayout::LeftToRight ? 1 : 0);
    return top;
}

void setRowTitleEnabled(theme::TextLabel *title, bool enabled)
{
    structure::followAppColor(title, enabled ? &theme::AppColors::text : &theme::AppColors::textFaint);
}

// ---- switch row ------------------------------------------------------------------------------

SettingsSwitchRow::SettingsSwitchRow(const QString &name, const QString &title, const QString &subtitle,
                                     std::function<void(bool)> changed, QWidget *parent, QWidget *titleMark)
    : QWidget(parent), m_changed(std::move(changed))
{
    setObjectName(name);
    setMinimumHeight(kSettingsRowMinHeight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(kRowMargins);
    line->setSpacing(12);
    (void)addRowTexts(line, title, subtitle, this, titleMark);
    m_subtitle = findChild<theme::TextLabel *>(QStringLiteral("rowSubtitle"));
    m_toggle = new theme::Switch(this);
    m_toggle->setAccessibleName(title);
    connect(m_toggle, &QAbstractButton::clicked, this, [this](bool on) { report(on); });
    line->addWidget(m_toggle, 0, Qt::AlignVCenter);
}

void SettingsSwitchRow::show(bool on)
{
    m_toggle->setChecked(on);
}

bool SettingsSwitchRow::value() const
{
    return m_toggle->isChecked();
}

void SettingsSwitchRow::setSubtitle(const QString &text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
}

void SettingsSwitchRow::report(bool on)
{
    interaction::haptics::selectionClick();
    if (m_changed)
        m_changed(on);
}

void SettingsSwitchRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A press on the switch is the switch's; anywhere else it flips the value once.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !isEnabled())
        return;
    const bool next = !m_toggle->isChecked();
    m_toggle->setChecked(next);
    report(next);
}

void SettingsSwitchRow::paintEvent(QPaintEvent *)
{
    if (m_hovered)
        paintHover(this);
}

void SettingsSwitchRow::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void SettingsSwitchRow::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

// ---- navigation and action rows ----------------------------------------------------------------

SettingsNavRow::SettingsNavRow(const QString &name, char32_t icon, const QString &title, std::function<void()> tapped,
                               QWidget *trailingMark, QWidget *parent)
    : Pressable(nullptr, parent)
{
    setUpTappableRow(this, name, title);
    QHBoxLayout *line = nullptr;
    QWidget *content = rowContent(line);
    line->addWidget(new RowIcon(icon, appColor(&theme::AppColors::textSecondary), kIconSize, content), 0,
                    Qt::AlignVCenter);
    m_title = rowText(title, kTitleStyle, &theme::AppColors::text, content, false);
    m_title->setObjectName(QStringLiteral("rowTitle"));
    line->addWidget(m_title, 1, Qt::AlignVCenter);
    if (trailingMark) {
        trailingMark->setParent(content);
        line->addWidget(trailingMark, 0, Qt::AlignVCenter);
    }
    line->addWidget(new RowIcon(kChevronRight, appColor(&theme::AppColors::textSubtle), kChevronSize, content), 0,
                    Qt::AlignVCenter);
    setChild(content);
    setOnTap(std::move(tapped));
}

QString SettingsNavRow::title() const
{
    return m_title->text();
}

void SettingsNavRow::setTitle(const QString &title)
{
    m_title->setText(title);
    setLabel(title);
}

SettingsNavRow *routeRow(const QString &name, char32_t icon, const QString &title, const QString &route,
                         QWidget *trailingMark)
{
    auto *row = new SettingsNavRow(name, icon, title, {}, trailingMark);
    // Pushed, so that Back returns to the page the row stands on.
    row->setOnTap([row, route] {
        interaction::haptics::tap();
        if (toolkit::router::Router *router = toolkit::router::routerOf(row))
            router->push(route);
    });
    return row;
}

SettingsActionRow::SettingsActionRow(const QString &name, char32_t icon, const QString &title,
                                     std::function<void()> tapped, bool danger, QWidget *parent)
    : Pressable(nullptr, parent), m_danger(danger)
{
    setUpTappableRow(this, name, title);
    QHBoxLayout *line = nullptr;
    QWidget *content = rowContent(line);
    const ColorOf color = danger ? ColorOf(dangerColor) : appColor(&theme::AppColors::textSecondary);
    line->addWidget(new RowIcon(icon, color, kIconSize, content), 0, Qt::AlignVCenter);
    auto *label = new theme::TextLabel(title, kTitleStyle, content);
    label->setObjectName(QStringLiteral("rowTitle"));
    new ColorFollower(label, color);
    line->addWidget(label, 1, Qt::AlignVCenter);
    setChild(content);
    setOnTap(std::move(tapped));
}

// ---- info and control rows ---------------------------------------------------------------------

SettingsInfoRow::SettingsInfoRow(const QString &name, const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kRowMargins);
    column->setSpacing(2);
    theme::TextLabel *top = rowText(label.toUpper(), theme::TextStyle{11, 600, 0.6, 1.35, {}},
                                 &theme::AppColors::textMuted, this, false);
    top->setObjectName(QStringLiteral("rowLabel"));
    column->addWidget(top);
    m_value = rowText(value, theme::TextStyle{14, 400, 0, 1.4, {}}, &theme::AppColors::text, this);
    m_value->setObjectName(QStringLiteral("rowValue"));
    column->addWidget(m_value);
    setAccessibleName(label);
    setAccessibleDescription(value);
}

void SettingsInfoRow::setValue(const QString &value)
{
    m_value->setText(value);
    setAccessibleDescription(value);
}

QString SettingsInfoRow::value() const
{
    return m_value->text();
}

SettingsControlRow::SettingsControlRow(const QString &name, const QString &title, const QString &subtitle,
                                       QWidget *control, QWidget *parent)
    : QWidget(parent), m_control(control)
{
    setObjectName(name);
    m_line = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_line->setContentsMargins(kRowMargins);
    m_line->setSpacing(12);
    m_title = addRowTexts(m_line, title, subtitle, this);
    m_subtitle = findChild<theme::TextLabel *>(QStringLiteral("rowSubtitle"));
    control->setParent(this);
    m_line->addWidget(control, 0, Qt::AlignVCenter);
}

void SettingsControlRow::setSubtitle(const QString &text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
}

void SettingsControlRow::setTitleEnabled(bool enabled)
{
    setRowTitleEnabled(m_title, enabled);
}

bool SettingsControlRow::isStacked() const
{
    return m_line->direction() == QBoxLayout::TopToBottom;
}

void SettingsControlRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SettingsControlRow::event(QEvent *event)
{
    // The window's width decides, also before this row is resized.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        place();
    return QWidget::event(event);
}

void SettingsControlRow::place()
{
    const bool compact = overlay::isCompactWidth(this);
    const QBoxLayout::Direction direction = compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_line->direction() == direction)
        return;
    m_line->setDirection(direction);
    m_line->setStretch(0, compact ? 0 : 1);
    m_line->setAlignment(m_control, compact ? Qt::Alignment() : Qt::AlignVCenter);
}

// ---- tile ----------------------------------------------------------------------------------------

SettingsTile::SettingsTile(const QString &name, const QString &title, const QString &subtitle,
                           std::function<void()> tapped, std::optional<bool> switchValue, QWidget *parent)
    : Pressable(nullptr, parent)
{
    setUpTappableRow(this, name, title);
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(kRowMargins);
    line->setSpacing(12);
    (void)addRowTexts(line, title, subtitle, content);
    m_subtitle = content->findChild<theme::TextLabel *>(QStringLiteral("rowSubtitle"));
    const auto run = std::make_shared<std::function<void()>>(std::move(tapped));
    if (switchValue) {
        m_toggle = new theme::Switch(content);
        m_toggle->setAccessibleName(title);
        m_toggle->setChecked(*switchValue);
        // The switch is the focus stop; the tile around it is not a second one.
        setFocusPolicy(Qt::NoFocus);
        connect(m_toggle, &QAbstractButton::clicked, this, [run] {
            if (*run)
                (*run)();
        });
        line->addWidget(m_toggle, 0, Qt::AlignVCenter);
    }
    // Only the switch takes presses of its own; the texts let them through to the tile.
    for (QWidget *child : content->findChildren<QWidget *>())
        if (child != m_toggle)
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setChild(content);
    setOnTap([run] {
        if (*run)
            (*run)();
    });
}

void SettingsTile::setSubtitle(const QString &text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
    setAccessibleDescription(text);
}

void SettingsTile::showSwitch(bool on)
{
    if (m_toggle)
        m_toggle->setChecked(on);
}

// ---- marks and notes -----------------------------------------------------------------------------

namespace {
QFont markFont()
{
    QFont font = theme::TextStyle{11, 700, 0, 1.2, {}}.font();
    return font;
}
} // namespace

SensitiveMark::SensitiveMark(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sensitiveMark"));
    setAccessibleName(QStringLiteral("Sensitive"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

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
    fill.setAlphaF(0.08f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF box(rect());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(colors.textSecondary);
    painter.setFont(markFont());
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("Sensitive"));
}

SettingsNote::SettingsNote(const QString &name, const QString &content, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(kRowMargins);
    line->setSpacing(8);
    line->addWidget(new RowIcon(icons::glyphs::infoOutlined, appColor(&theme::AppColors::textSecondary), 16, this),
                    0, Qt::AlignTop);
    m_text = rowText(content, kMutedStyle, &theme::AppColors::textSecondary, this);
    m_text->setObjectName(QStringLiteral("noteText"));
    line->addWidget(m_text, 1);
}

void SettingsNote::setText(const QString &content)
{
    m_text->setText(content);
}

QString SettingsNote::text() const
{
    return m_text->text();
}

} // namespace settings
