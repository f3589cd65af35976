/*
 * Shows the notes filter as a sideways scrolling row of chips. A tap stores a new filter through
 * setNoteFilter; the change comes back through the watch, and rebuild makes the row again from the
 * providers. The chips hold no filter state of their own, so the provider alone decides which is
 * selected. Since each rebuild replaces the chips, the old fill levels are carried over by label,
 * which lets the selection fade from one chip to another. The accent dot is the one widget kept
 * between rebuilds.
 */
#include "app/features/note_screens/ui/notes_filter_bar.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/menus/ui/color_dot.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace notes {

namespace {

constexpr int kChipPadX = 10;
constexpr int kChipHeight = 28;
constexpr int kChipGap = 6;
constexpr int kDot = 6;
constexpr int kIcon = 14;
constexpr int kClearSide = 28;
constexpr int kClearIcon = 14;

theme::TextStyle chipStyle(bool strong)
{
    theme::TextStyle style;
    style.size = 11;
    style.weight = strong ? 700 : 500;
    style.letterSpacing = 0.2;
    return style;
}

// Blends each channel in a straight line, alpha included: t = 0 gives a, t = 1 gives b, and alpha
// 0 to 1 at t = 0.25 gives 0.25.
QColor mixed(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// A small glyph button that names itself for assistive technology.
class ClearButton final : public interaction::Pressable {
public:
    explicit ClearButton(QWidget *parent) : Pressable(nullptr, parent)
    {
        setLabel(QStringLiteral("Clear filter"));
        setToolTip(QStringLiteral("Clear filter"));
        setFixedSize(kClearSide, kClearSide);
        setCornerRadius(kClearSide / 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintBackground(p);
        const qreal dpr = devicePixelRatioF();
        p.drawPixmap(QPointF((width() - kClearIcon) / 2.0, (height() - kClearIcon) / 2.0),
                     icons::pixmap(char32_t(0xE16A), kClearIcon,
                                   theme::appColorsOf(this).textMuted, dpr));
    }
};

} // namespace

// "Work" with 1 reads "Work, 1 note", with 0 "Work, 0 notes", and without a count just "Work".
QString filterChipAccessibleName(const QString &label, std::optional<int> count)
{
    if (!count)
        return label;
    return label + QStringLiteral(", ") + QString::number(*count) + (*count == 1 ? QStringLiteral(" note")
                                                                                : QStringLiteral(" notes"));
}

FilterChipView::FilterChipView(FilterChipInputs inputs, QWidget *parent)
    : Pressable(nullptr, parent), m_inputs(std::move(inputs)), m_motion(new QVariantAnimation(this))
{
    setLabel(filterChipAccessibleName(m_inputs.label, m_inputs.count));
    setSelected(m_inputs.selected);
    setCornerRadius(kChipHeight / 2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new chip starts at its final fill; it animates only if fillFrom is called afterwards.
    m_selectedness = m_inputs.selected ? 1 : 0;
    if (m_inputs.onTap) {
        setOnTap([tap = m_inputs.onTap] {
            interaction::haptics::selectionClick();
            tap();
        });
    } else {
        // Without a tap the chip only names the filter.
        setFocusPolicy(Qt::NoFocus);
    }
    if (m_inputs.onClear) {
        m_clear = new ClearButton(this);
        m_clear->setOnTap([clear = m_inputs.onClear] {
            interaction::haptics::selectionClick();
            clear();
        });
    }
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_selectedness = v.toReal();
        update();
    });
}

// Takes up the fade where the replaced chip left it: a selected chip given 0.4 runs from 0.4 to 1,
// and one given 1 has nothing to do. Stopping the animation first lets both ends be set anew.
void FilterChipView::fillFrom(qreal selectedness)
{
    const qreal target = m_inputs.selected ? 1 : 0;
    if (selectedness == target)
        return;
    m_selectedness = selectedness;
    m_motion->stop();
    m_motion->setStartValue(selectedness);
    m_motion->setEndValue(target);
    lifecycle::playOrSettle(*m_motion, theme::tokensOf(this).motion.chipFill);
}

QString FilterChipView::shownText() const
{
    if (m_inputs.count)
        return m_inputs.label + QStringLiteral(" (") + QString::number(*m_inputs.count) + QLatin1Char(')');
    return m_inputs.label;
}

// An icon takes the dot's place, and "All" and labels with an emoji icon go without one. Both
// sizeHint and paintEvent ask here, so the space reserved matches what is drawn.
std::optional<QColor> FilterChipView::dotColor() const
{
    if (m_inputs.icon || m_inputs.label == QLatin1String("All")
        || task_views::emojiIconOf(m_inputs.label).has_value())
        return std::nullopt;
    return theme::parseHexColor(m_inputs.colorHex);
}

QSize FilterChipView::sizeHint() const
{
    // Measured in the strong weight whatever the chip's state, so a chip keeps its width when
    // selected and its bold text still fits. A 40 px text gives 40 + 20 = 60 px, 72 with a dot, 80
    // with an icon; a clear button adds 24 more.
    const qreal text = QFontMetricsF(chipStyle(true).font()).horizontalAdvance(shownText());
    int width = int(std::ceil(text)) + 2 * kChipPadX;
    if (m_inputs.icon)
        width += kIcon + 6;
    else if (dotColor())
        width += kDot + 6;
    if (m_clear)
        width += kClearSide - 4;
    return QSize(width, kChipHeight);
}

void FilterChipView::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    if (m_clear)
        m_clear->move(width() - kClearSide, (height() - kClearSide) / 2);
}

void FilterChipView::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_selectedness;
    // The same colour at zero alpha, so the fade changes only the opacity and does not pass
    // through another hue.
    QColor clear = colors.backgroundSunken;
    clear.setAlphaF(0);
    // A 1 px pen is centred on its path; half a pixel of inset keeps the whole stroke inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(mixed(clear, colors.backgroundSunken, t));
    p.setPen(QPen(mixed(colors.border, colors.borderStrong, t), 1));
    p.drawRoundedRect(box, kChipHeight / 2.0, kChipHeight / 2.0);
    paintBackground(p);
    qreal x = kChipPadX;
    const qreal dpr = devicePixelRatioF();
    // The text colour follows the selection at once; only the fill and the border fade.
    const QColor textColor = m_inputs.selected ? colors.text : colors.textMuted;
    if (m_inputs.icon) {
        p.drawPixmap(QPointF(x, (height() - kIcon) / 2.0), icons::pixmap(*m_inputs.icon, kIcon, textColor, dpr));
        x += kIcon + 6;
    } else if (const std::optional<QColor> dot = dotColor()) {
        QColor c = *dot;
        if (!m_inputs.selected)
            c.setAlphaF(0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(x, (height() - kDot) / 2.0, kDot, kDot));
        x += kDot + 6;
    }
    const theme::TextStyle style = chipStyle(m_inputs.bold || m_inputs.selected);
    p.setFont(style.font());
    p.setPen(textColor);
    // The text may run a little past the padding used in sizeHint, which leaves slack for
    // rounding. For a 40 px text with a clear button the width is 84, so it has 10 to 60, while
    // the button starts at 56, beyond the text's end at 50.
    const qreal right = m_clear ? width() - kClearSide + 4 : width() - kChipPadX + 2;
    p.drawText(QRectF(x, 0, right - x, height()), Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

NotesFilterBar::NotesFilterBar(toolkit::state::Container &container, std::function<void()> openFilters,
                               QWidget *parent)
    : QScrollArea(parent), m_container(container), m_openFilters(std::move(openFilters)), m_row(new QWidget),
      m_layout(new QHBoxLayout(m_row)),
      m_dot(new menus::ColorDot([](const QWidget *w) { return theme::appColorsOf(w).accent; }, kDot)),
      m_watch(container)
{
    setObjectName(QStringLiteral("notesFilterBar"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    m_layout->setContentsMargins(16, 0, 16, 0);
    m_layout->setSpacing(kChipGap);
    m_dot->setObjectName(QStringLiteral("notesFilterDot"));
    setWidget(m_row);
    // The scroll area fills its widget's background when it takes it: the chips sit on the page.
    m_row->setAutoFillBackground(false);
    const int height = std::max(36, interaction::touchTargetSize(this));
    // Has to be set before the first rebuild, which gives the row the bar's height.
    setFixedHeight(height);
    auto again = [this](const auto &) { rebuild(); };
    // These are the five providers rebuild reads; a new read there needs a watch here, or the
    // chips go stale.
    m_watch.on(noteFilterProvider, again);
    m_watch.on(inboxNotesProvider, again);
    m_watch.on(navigation::areaNoteCountsProvider, again);
    m_watch.on(navigation::projectNoteCountsProvider, again);
    m_watch.on(task_lists::knownAreasProvider, again);
    rebuild();
}

NotesFilterBar::~NotesFilterBar() = default;

QSize NotesFilterBar::sizeHint() const
{
    return QSize(QScrollArea::sizeHint().width(), std::max(36, interaction::touchTargetSize(this)));
}

void NotesFilterBar::rebuild()
{
    // The chips are made again; each takes its fill from the one it stands for.
    QHash<QString, qreal> before;
    // takeAt hands over the layout item, so it is deleted here. Its widget goes through
    // deleteLater, because the tap that changed the filter may still be running inside that chip.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *w = item->widget(); w && w != m_dot) {
            if (auto *chip = qobject_cast<FilterChipView *>(w))
                before.insert(chip->inputs().label, chip->selectedness());
            w->deleteLater();
        }
        delete item;
    }
    toolkit::state::Container *container = &m_container;
    const NotesFilter filter = m_container.read(noteFilterProvider);
    auto set = [container](NotesFilter next) {
        // The container and the filter are passed as arguments, not captured: a coroutine copies
        // its parameters into its frame, while the captures would end with this temporary lambda.
        toolkit::async::runDetached(
            [](toolkit::state::Container *c, NotesFilter f) -> QCoro::Task<> { (void)co_await setNoteFilter(*c, f); }(
                container, std::move(next)),
            QStringLiteral("[NotesFilterBar] filter"));
    };
    using T = models::NoteFilterType;
    auto add = [this, &before](FilterChipInputs inputs) {
        auto *chip = new FilterChipView(std::move(inputs), m_row);
        // A label that was not in the old row has no fill to take over and appears at its final
        // state.
        if (const auto was = before.constFind(chip->inputs().label); was != before.constEnd())
            chip->fillFrom(*was);
        chip->setFixedSize(chip->sizeHint());
        m_layout->addWidget(chip, 0, Qt::AlignVCenter);
    };
    add({QStringLiteral("All"), filter.type == T::all, [set] { set(NotesFilter{}); }});
    const int inbox = int(m_container.read(inboxNotesProvider).size());
    if (inbox > 0)
        add({QStringLiteral("Inbox"), filter.type == T::inbox, [set] { set(NotesFilter{T::inbox}); }, inbox,
             char32_t(0xE33A)});
    const models::CountsByKey areaCounts = m_container.read(navigation::areaNoteCountsProvider);
    const models::CountsByKey projectCounts = m_container.read(navigation::projectNoteCountsProvider);
    for (const models::AreaWithProjects &area : m_container.read(task_lists::knownAreasProvider)) {
        const int count = int(areaCounts.counts.value(area.id));
        // The count hides only the area's own chip. An area with 0 notes and a project with 3
        // still gets the project's chip, since the project loop runs either way.
        if (count > 0) {
            FilterChipInputs in{area.name, filter.type == T::area && filter.entityId == area.id,
                                [set, id = area.id, name = area.name] { set(NotesFilter{T::area, id, name}); }, count};
            in.bold = true;
            in.colorHex = area.color;
            add(std::move(in));
        }
        for (const models::ProjectWithSubprojects &project : area.projects) {
            const int projectCount = int(projectCounts.counts.value(project.id));
            if (projectCount <= 0)
                continue;
            // Selection is matched by id, so two projects with the same name do not light up
            // together.
            FilterChipInputs in{project.name, filter.type == T::project && filter.entityId == project.id,
                                [set, id = project.id, name = project.name] { set(NotesFilter{T::project, id, name}); },
                                projectCount};
            in.colorHex = project.color ? project.color : area.color;
            add(std::move(in));
        }
    }
    // A custom filter matches none of the chips above, so it gets one of its own, which cannot be
    // tapped, only cleared back to "All".
    if (filter.type == T::custom) {
        FilterChipInputs in;
        in.label = filter.criteria ? describeFilterCriteria(*filter.criteria) : QStringLiteral("Custom");
        in.selected = true;
        in.onClear = [set] { set(NotesFilter{}); };
        add(std::move(in));
    }
    FilterChipInputs filters{QStringLiteral("Filters"), false, [open = m_openFilters] {
                                 if (open)
                                     open();
                             }};
    filters.icon = char32_t(0xE280);
    auto *filtersChip = new FilterChipView(filters, m_row);
    // "Filters" opens the editor without the chips' selection click.
    filtersChip->setOnTap(filters.onTap);
    filtersChip->setFixedSize(filtersChip->sizeHint());
    m_layout->addWidget(filtersChip, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_dot, 0, Qt::AlignVCenter);
    // Depends on the filter type alone, so the dot shows even when the filtered area or project
    // has no chip because its count is 0.
    m_dot->setVisible(filter.type != T::all);
    // The scroll area does not resize its widget, so the row's width is set by hand. invalidate
    // drops the cached size hint before it is read, and activate places the chips now instead of
    // on a later event.
    m_layout->invalidate();
    m_row->resize(m_layout->sizeHint().width(), height());
    m_layout->activate();
}

QList<FilterChipView *> NotesFilterBar::chips() const
{
    // Walks the layout, not the row's children, which may still include old chips waiting for
    // deletion.
    QList<FilterChipView *> out;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto *chip = qobject_cast<FilterChipView *>(m_layout->itemAt(i)->widget()))
            out.append(chip);
    return out;
}

FilterChipView *NotesFilterBar::chip(const QString &label) const
{
    for (FilterChipView *c : chips())
        if (c->inputs().label == label)
            return c;
    return nullptr;
}

bool NotesFilterBar::isFilterDotShown() const
{
    // isHidden looks at the dot's own flag; isVisible would also be false whenever the bar itself
    // is off screen.
    return !m_dot->isHidden();
}

void NotesFilterBar::wheelEvent(QWheelEvent *event)
{
    // A vertical wheel movement scrolls the chips sideways by the same amount.
    const int dy = event->angleDelta().y();
    const int dx = event->angleDelta().x();
    QScrollBar *bar = horizontalScrollBar();
    // The vertical movement wins when both are present. A notch down gives -120, so the bar moves
    // 120 px to the right; the scroll bar clamps at its ends. The event is accepted even there, so
    // the page behind does not scroll.
    bar->setValue(bar->value() - (dy != 0 ? dy : dx));
    event->accept();
}

} // namespace notes
