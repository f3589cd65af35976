/*
 * Turns the capture bar's values into what each attribute chip paints and says aloud.
 * composerAttributeSummary reads the values, looks up goal, tag, project, area and section names
 * through the container, and returns a ChipContent with colours already resolved.
 * ComposerChip::setContent stores that content, derives the accessible name from it and tells the
 * inner Face to measure and paint again. Face keeps no copy: its size and its drawing both read
 * the chip's content, so the two have to follow the same spacing.
 */
#include "app/features/quick_add/ui/composer_chips.h"

#include "app/features/quick_add/ui/composer_glyphs.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/goals/goals_module.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/quick_add/ui/priority_marks.h"
#include "app/features/tags/tags_module.h"

#include <QHBoxLayout>
#include <QPainter>

namespace quick_add_ui {

namespace {

using A = QuickAddAttribute;
using toolkit::time::LocalDate;


// The relative day with short weekday names ("Fri" for a day this week).
QString shortDayLabel(const LocalDate &day, const LocalDate &today)
{
    // dates::relativeDayLabel may answer with the full weekday name. Only that answer is
    // shortened, by comparing it with the day's own name, so "Friday" becomes "Fri" while a label
    // of another form passes through unchanged.
    const QString label = dates::relativeDayLabel(day, today);
    if (label == dates::weekdayName(day.weekday()))
        return dates::weekdayShortName(day.weekday());
    return label;
}

} // namespace

QString attributeLabel(QuickAddAttribute attribute)
{
    switch (attribute) {
    case A::schedule: return QStringLiteral("Schedule");
    case A::deadline: return QStringLiteral("Deadline");
    case A::priority: return QStringLiteral("Priority");
    case A::goal: return QStringLiteral("Goal");
    case A::tags: return QStringLiteral("Tags");
    case A::location: return QStringLiteral("Location");
    }
    // Reached by a value that no case names. The text is then empty, so a new attribute needs a
    // case here and in the three switches below.
    return {};
}

QString attributeHint(QuickAddAttribute attribute)
{
    switch (attribute) {
    case A::schedule: return QStringLiteral("Set schedule");
    case A::deadline: return QStringLiteral("Add a deadline");
    case A::priority: return QStringLiteral("Set priority");
    case A::goal: return QStringLiteral("Link a goal");
    case A::tags: return QStringLiteral("Add tags");
    case A::location: return QStringLiteral("Set location");
    }
    return {};
}

QString attributeDescription(QuickAddAttribute attribute)
{
    switch (attribute) {
    case A::schedule: return QStringLiteral("Due date, time, reminders and repeats");
    case A::deadline: return QStringLiteral("The day the task has to be done by");
    case A::priority: return QStringLiteral("Low, medium or high");
    case A::goal: return QStringLiteral("The goal the task moves forward");
    case A::tags: return QStringLiteral("Labels on the task or note");
    case A::location: return QStringLiteral("Area, project and section");
    }
    return {};
}

char32_t attributeIcon(QuickAddAttribute attribute)
{
    switch (attribute) {
    case A::schedule: return glyph::calendar;
    case A::deadline: return glyph::deadlineEmpty;
    case A::priority: return glyph::priorityEmpty;
    case A::goal: return glyph::goal;
    case A::tags: return glyph::label;
    case A::location: return glyph::inbox;
    }
    // Zero stands for "no icon": Face skips the drawing for it but still reserves the icon's
    // width.
    return 0;
}

// Starts from muted colours and lets each case override what its value calls for. An unset summary
// is what tells chipAccessibleName that the attribute has no value to read out, so a case sets it
// only when there is something to say.
ChipContent composerAttributeSummary(QuickAddAttribute attribute, const quick_add::ComposerValues &values,
                                     toolkit::state::Container &container, const theme::AppColors &colors,
                                     const LocalDate &today)
{
    ChipContent c;
    c.glyphColor = colors.textMuted;
    c.labelColor = colors.textMuted;
    switch (attribute) {
    case A::schedule: {
        c.glyph = values.recurrence ? glyph::repeat : glyph::calendar;
        // The date wins over a repeat, and a repeat over a reminder. The last two fill the summary
        // alone, so a task that repeats without a date shows the repeat icon and no text, yet is
        // read out as "Schedule: repeating".
        if (const auto &date = values.dateSlot.dateTime) {
            // Strictly before today: a task due today keeps the muted colour, one due yesterday
            // takes the accent. The label copies the icon's colour afterwards, so this test has to
            // come first.
            if (date->date < today)
                c.glyphColor = colors.accent;
            c.label = shortDayLabel(date->date, today);
            c.labelColor = c.glyphColor;
            c.summary = c.label;
        } else if (values.recurrence) {
            c.summary = QStringLiteral("repeating");
        } else if (!values.reminderOffsets.isEmpty()) {
            c.summary = QStringLiteral("reminder set");
        }
        break;
    }
    case A::deadline:
        c.glyph = values.deadline ? glyph::deadlineSet : glyph::deadlineEmpty;
        if (values.deadline) {
            if (*values.deadline < today)
                c.glyphColor = colors.accent;
            c.label = shortDayLabel(*values.deadline, today);
            c.labelColor = c.glyphColor;
            c.summary = c.label;
        }
        break;
    case A::priority:
        c.glyph = values.priority == models::TaskPriority::none ? glyph::priorityEmpty : glyph::flag;
        // The size also drives the layout, as Face pads an 18 px icon by 8 px and other sizes by
        // 6. Priority sets no label, so the level is seen through icon and colour and heard
        // through the summary.
        c.glyphSize = 18;
        c.glyphColor = colors.priorityColor(values.priority).value_or(colors.textMuted);
        if (values.priority != models::TaskPriority::none)
            c.summary = priorityLabel(values.priority);
        break;
    case A::goal: {
        c.glyph = glyph::goal;
        // The goal is searched among the active ones. An id that is not in that list leaves the
        // chip as if no goal were set, with the muted icon and no summary.
        if (values.goalId)
            for (const models::Goal &goal : container.read(goals::activeGoalsProvider))
                if (goal.id == *values.goalId) {
                    c.glyphColor = theme::parseHexColor(goal.color).value_or(colors.textMuted);
                    c.label = goal.title;
                    c.labelMaxWidth = 100;
                    c.labelColor = colors.text;
                    c.summary = goal.title;
                }
        break;
    }
    case A::tags: {
        c.glyph = glyph::label;
        if (values.tagIds.isEmpty())
            break;
        // The count comes from the ids alone, so it is right even while the tags themselves have
        // no value to read. Three ids give the summary "3 chosen", one tag's name as label and
        // "+2" as extra; a single id gives no extra.
        c.summary = QString::number(values.tagIds.size()) + QStringLiteral(" chosen");
        const auto tags = container.read(tags::tagsProvider);
        if (const QList<models::Tag> *list = tags.valueOrNull())
            for (const models::Tag &tag : *list)
                if (values.tagIds.contains(tag.id)) {
                    c.glyphColor = theme::parseHexColor(tag.color).value_or(colors.textMuted);
                    c.label = tag.name;
                    c.labelColor = colors.text;
                    break;
                }
        if (values.tagIds.size() > 1)
            c.extra = QLatin1Char('+') + QString::number(values.tagIds.size() - 1);
        break;
    }
    case A::location: {
        c.glyph = glyph::inbox;
        std::optional<QString> name;
        std::optional<QColor> color;
        // A project takes precedence: when both ids are set the area is not looked up, even if the
        // project cannot be found.
        if (values.projectId) {
            const auto projects = container.read(repositories::projectsProvider);
            if (const QList<models::Project> *list = projects.valueOrNull())
                for (const models::Project &project : *list)
                    if (project.id == *values.projectId) {
                        name = project.name;
                        color = theme::parseHexColor(project.color);
                    }
        } else if (values.areaId) {
            const auto areas = container.read(storage::areasWithProjectsProvider);
            if (const auto *list = areas.valueOrNull())
                for (const models::AreaWithProjects &area : *list)
                    if (area.id == *values.areaId) {
                        name = area.name;
                        color = theme::parseHexColor(area.color);
                    }
        }
        // With no place chosen, or one whose name could not be read, the chip keeps the inbox icon
        // and stays without a summary.
        if (!name)
            break;
        c.glyph = glyph::folder;
        c.glyphColor = color.value_or(colors.textMuted);
        c.label = *name;
        c.labelMaxWidth = 100;
        c.labelColor = colors.text;
        c.summary = *name;
        // A section counts only together with its project. Matching both ids keeps a section left
        // over from another project from showing after this project's name.
        if (values.projectId && values.sectionId) {
            const auto sections = container.read(storage::sectionsProvider);
            if (const auto *list = sections.valueOrNull())
                for (const models::Section &section : *list)
                    if (section.id == *values.sectionId && section.projectId == *values.projectId)
                        c.trailing = section.name;
        }
        break;
    }
    }
    return c;
}

QString chipAccessibleName(QuickAddAttribute attribute, const ChipContent &content)
{
    // The test is whether a summary is present, not whether it has text. With tags chosen this
    // gives "Tags: 3 chosen", without them "Add tags".
    if (content.summary)
        return attributeLabel(attribute) + QStringLiteral(": ") + *content.summary;
    return attributeHint(attribute);
}

// The chip's painted face: icon, label, section and count.
class ComposerChip::Face final : public QWidget {
public:
    explicit Face(ComposerChip *chip) : QWidget(chip), m_chip(chip) {}

    // Adds up the same gaps and caps that paintEvent walks through, so a change to one needs the
    // same change in the other. A 16 px icon with a label 18 px wide gives 6 + 16 + 4 + 18 + 6 =
    // 50 wide and 16 + 12 - 2 = 26 high. An 18 px icon alone gives a 34 by 34 square.
    QSize sizeHint() const override
    {
        const ChipContent &c = m_chip->content();
        const int pad = c.glyphSize == 18 ? 8 : 6;
        int w = pad + c.glyphSize;
        const QFontMetrics fm(labelFont());
        if (!c.label.isEmpty())
            w += 4 + std::min(fm.horizontalAdvance(c.label), c.labelMaxWidth);
        if (!c.trailing.isEmpty())
            w += 2 + fm.horizontalAdvance(QStringLiteral("/")) + 2 + std::min(fm.horizontalAdvance(c.trailing), 90);
        if (!c.extra.isEmpty())
            w += 2 + QFontMetrics(extraFont()).horizontalAdvance(c.extra);
        return QSize(w + pad, c.glyphSize + 2 * pad - (c.glyphSize == 18 ? 0 : 2));
    }

protected:
    // Paints from left to right with x as a running pen position. Each part first adds its gap and
    // then its own width, and a part without text adds neither.
    void paintEvent(QPaintEvent *) override
    {
        const ChipContent &c = m_chip->content();
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int pad = c.glyphSize == 18 ? 8 : 6;
        qreal x = pad;
        const qreal mid = height() / 2.0;
        if (c.glyph)
            p.drawPixmap(QPointF(x, mid - c.glyphSize / 2.0),
                         icons::pixmap(c.glyph, c.glyphSize, c.glyphColor.isValid() ? c.glyphColor : colors.textMuted,
                                       devicePixelRatioF()));
        x += c.glyphSize;
        const QFont font = labelFont();
        const QFontMetricsF fm(font);
        p.setFont(font);
        // Elides to the given width, draws, and moves x on by the width really shown rather than
        // the cap, so the next part follows closely after a short name. The extra pixel in the
        // rectangle leaves room for a fractional text width.
        const auto draw = [&](const QString &text, qreal maxWidth, const QColor &color) {
            const QString shown = fm.elidedText(text, Qt::ElideRight, maxWidth);
            const qreal w = fm.horizontalAdvance(shown);
            p.setPen(color);
            p.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
            x += w;
        };
        if (!c.label.isEmpty()) {
            x += 4;
            draw(c.label, c.labelMaxWidth, c.labelColor.isValid() ? c.labelColor : colors.textMuted);
        }
        if (!c.trailing.isEmpty()) {
            x += 2;
            draw(QStringLiteral("/"), 20, colors.textMuted);
            x += 2;
            draw(c.trailing, 90, colors.textMuted);
        }
        // The count is drawn last and is not elided. It uses the smaller font, which sizeHint
        // measures with as well.
        if (!c.extra.isEmpty()) {
            x += 2;
            p.setFont(extraFont());
            p.setPen(colors.textMuted);
            p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, c.extra);
        }
    }

private:
    QFont labelFont() const
    {
        theme::TextStyle style;
        style.size = 12;
        return style.font();
    }
    QFont extraFont() const
    {
        theme::TextStyle style;
        style.size = 11;
        style.weight = 500;
        return style.font();
    }
    ComposerChip *m_chip;
};

// The base gets no child at first, because Face needs the chip it belongs to. m_face has to be set
// before setContent, which updates it; the empty content then gives the chip its default icon and
// the hint as its name until real values arrive.
ComposerChip::ComposerChip(QuickAddAttribute attribute, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_attribute(attribute)
{
    setObjectName(QStringLiteral("composerChip_") + models::enumNameText(attribute));
    m_face = new Face(this);
    setChild(m_face);
    setCornerRadius(4);
    setMinimumTarget(28);
    setContent({});
}

void ComposerChip::setContent(ChipContent content)
{
    // Content without an icon gets the attribute's own, so callers may pass a default ChipContent.
    if (!content.glyph)
        content.glyph = attributeIcon(m_attribute);
    m_content = std::move(content);
    // Reads m_content, as the parameter has been moved from by now.
    setLabel(chipAccessibleName(m_attribute, m_content));
    setTooltipText(attributeHint(m_attribute));
    // New content can change the width as well as the look, so the face and the chip both announce
    // a new size hint besides the repaint.
    m_face->updateGeometry();
    m_face->update();
    updateGeometry();
}

QRectF ComposerChip::anchorRect() const
{
    const QWidget *top = window();
    return QRectF(mapTo(top, QPoint(0, 0)), size());
}

} // namespace quick_add_ui
