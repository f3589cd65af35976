/*
 * Fills two suggestion cards, one for move destinations and one for sections, along the same path.
 * A watch stores the latest list, rebuild turns it and the query into rows or a status text, and
 * the card paints and chooses by row index. m_rows ties these together: painting, choosing and the
 * row count all read it, so rebuild must update it before the card shows anything. New inputs are
 * stored first, and then only the affected parts are refreshed.
 */
#include "app/features/organize/ui/destination_suggestion_list.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

namespace organize {

namespace {

using toolkit::state::AsyncValue;

constexpr char32_t kSectionGlyph = 0xF48F;
constexpr char32_t kNoSectionGlyph = 0xE518;
constexpr QRgb kHighlight = 0xE2725B;
constexpr qreal kInset = 6; // rows sit inside the card's rounded corners

// Labels keep the order of the rows, so an index found among them is also an index into m_rows.
QStringList destinationLabels(const QList<DestinationOption> &rows)
{
    QStringList labels;
    for (const DestinationOption &row : rows)
        labels.append(row.label);
    return labels;
}

QStringList sectionLabels(const QList<SectionOption> &rows)
{
    QStringList labels;
    for (const SectionOption &row : rows)
        labels.append(row.label);
    return labels;
}

// One suggestion row: the glyph and label, tinted with a check while highlighted.
void paintSuggestion(QPainter &p, const QRectF &rect, const pickers::PickerRowState &state, qreal indent,
                     char32_t glyph, const QString &label, const QColor &tint, const theme::AppColors &colors)
{
    const QRectF box = rect.adjusted(kInset, 1, -kInset, -1);
    if (state.highlighted) {
        p.setPen(Qt::NoPen);
        p.setBrush(pickers::withAlpha(tint, 0.08));
        p.drawRoundedRect(box, 8, 8);
    } else if (state.hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(pickers::withAlpha(colors.text, 0.03));
        p.drawRoundedRect(box, 8, 8);
    }
    const qreal centre = rect.center().y();
    // With the row's left edge at 0, the glyph is placed at 6 + 12 = 18 and the label at 42; an
    // indent of 32 moves them to 50 and 74.
    qreal x = box.left() + 12 + indent;
    qreal right = box.right() - 12;
    pickers::paintGlyph(p, glyph, 16, state.highlighted ? tint : colors.textMuted, x, centre);
    x += 16 + 8;
    // The check takes 16 px and an 8 px gap from the right, so a highlighted label is given 24 px
    // less width than a plain one.
    if (state.highlighted) {
        pickers::paintGlyph(p, icons::glyphs::check, 16, tint, right - 16, centre);
        right -= 16 + 8;
    }
    const theme::TextStyle style{14, state.highlighted ? 500 : 400, 0, 1.3,
                                 state.highlighted ? tint : colors.text};
    pickers::paintLine(p, label, style, x, centre, right - x);
}

} // namespace

// ---- destinations -------------------------------------------------------------------------

DestinationSuggestionList::DestinationSuggestionList(toolkit::state::Container &container, Inputs inputs,
                                                     QWidget *parent)
    : pickers::MentionCard({icons::glyphs::folder, QStringLiteral("Move to"), 220, 280, 320,
                            QStringLiteral("your areas")},
                           {}, parent),
      m_inputs(std::move(inputs)), m_watch(container)
{
    setObjectName(QStringLiteral("destinationSuggestionList"));
    m_navigation = pickers::PickerListNavigation(!m_inputs.query.trimmed().isEmpty());
    // Only an index reaches the painter; the row itself is looked up in m_rows at paint time, so
    // the callback needs no renewal after a rebuild.
    list()->setPainter([this](QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) {
        paintRow(p, rect, state);
    });
    attachKeys(m_inputs.hook);
    // Subscribed last, so the painter, keys and navigation are in place whenever the callback
    // runs.
    m_watch.on(destinationAreasProvider, [this](const AsyncValue<QList<models::AreaWithProjects>> &areas) {
        m_areas = areas;
        rebuild();
    });
}

DestinationSuggestionList::~DestinationSuggestionList() = default;

void DestinationSuggestionList::setInputs(Inputs inputs)
{
    // Compared before the move overwrites the old inputs. A new onSelected alone needs no refresh,
    // because chooseRow reads it from m_inputs at the moment of choosing.
    const bool newHook = inputs.hook != m_inputs.hook;
    const bool newQuery = inputs.query != m_inputs.query;
    m_inputs = std::move(inputs);
    if (newHook)
        attachKeys(m_inputs.hook);
    if (newQuery) {
        // Marked before the rebuild, since the rebuild is where a pending best match is applied.
        m_navigation.markQueryChanged();
        rebuild();
    }
}

void DestinationSuggestionList::rebuild()
{
    // Tests for a value, not for success: areas kept through a reload or a failure stay listed,
    // and the texts below appear only when there is nothing to list.
    const QList<models::AreaWithProjects> *areas = m_areas.valueOrNull();
    if (!areas) {
        // Status texts go with an empty m_rows, so mentionRowCount reports 0 and no stale row can
        // be painted or chosen.
        m_rows.clear();
        if (m_areas.hasError())
            showText(QStringLiteral("Could not load locations"));
        else
            showLoading();
        return;
    }
    m_rows = buildDestinationOptions(*areas, m_inputs.query);
    // The best match runs over all rows, also when there are none.
    const QStringList labels = destinationLabels(m_rows);
    if (m_rows.isEmpty()) {
        (void)m_navigation.applyPendingBestMatch(labels, m_inputs.query);
        showText(QStringLiteral("No matching locations"));
        return;
    }
    showRowsMatched(labels, labels, m_inputs.query);
}

void DestinationSuggestionList::chooseRow(int row)
{
    interaction::haptics::selectionClick();
    // Copied, not referenced: the callback may lead to new inputs and a rebuild that replaces
    // m_rows while the destination is still in use.
    const models::MoveDestination destination = m_rows.at(row).destination;
    if (m_inputs.onSelected)
        m_inputs.onSelected(destination);
}

void DestinationSuggestionList::paintRow(QPainter &p, const QRectF &rect,
                                         const pickers::PickerRowState &state) const
{
    // m_rows changes before the list is told about it, so an index from the longer, earlier list
    // must be ignored here.
    if (state.row < 0 || state.row >= m_rows.size())
        return;
    const DestinationOption &row = m_rows.at(state.row);
    // Each depth adds 16 px: areas 0, projects 16, sub-projects 32. A destination without a colour
    // of its own is tinted with kHighlight.
    paintSuggestion(p, rect, state, 16 * row.depth, row.icon, row.label, row.color.value_or(QColor(kHighlight)),
                    theme::appColorsOf(this));
}

// ---- sections ---------------------------------------------------------------------------

SectionSuggestionList::SectionSuggestionList(toolkit::state::Container &container, Inputs inputs,
                                             QWidget *parent)
    : pickers::MentionCard({kSectionGlyph, QStringLiteral("Section"), 220, 280, 320,
                            QStringLiteral("sections")},
                           {}, parent),
      m_container(container), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("sectionSuggestionList"));
    m_navigation = pickers::PickerListNavigation(!m_inputs.query.trimmed().isEmpty());
    list()->setPainter([this](QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) {
        paintRow(p, rect, state);
    });
    attachKeys(m_inputs.hook);
    watchSections();
}

SectionSuggestionList::~SectionSuggestionList() = default;

void SectionSuggestionList::watchSections()
{
    // Replacing the watch ends the subscription to the former project, whose later changes would
    // otherwise overwrite m_sections.
    m_watch = std::make_unique<toolkit::state::Watch>(m_container);
    // Without a project there is nothing to subscribe to, so an empty loaded list is stored;
    // leaving the state at loading would show a wait that never ends.
    if (!m_inputs.projectId) {
        m_sections = AsyncValue<QList<models::Section>>::data({});
        rebuild();
        return;
    }
    m_watch->on(projectSectionsProvider(*m_inputs.projectId),
                [this](const AsyncValue<QList<models::Section>> &sections) {
                    m_sections = sections;
                    rebuild();
                });
}

void SectionSuggestionList::setInputs(Inputs inputs)
{
    const bool newHook = inputs.hook != m_inputs.hook;
    const bool newQuery = inputs.query != m_inputs.query;
    const bool newProject = inputs.projectId != m_inputs.projectId;
    m_inputs = std::move(inputs);
    if (newHook)
        attachKeys(m_inputs.hook);
    // A new project counts as a new query for the highlight, as a row index from the old project's
    // list means nothing in the new one.
    if (newQuery || newProject)
        m_navigation.markQueryChanged();
    // When both changed, watchSections alone is enough: its rebuilds read the new query, which is
    // already in m_inputs.
    if (newProject)
        watchSections();
    else if (newQuery)
        rebuild();
}

void SectionSuggestionList::rebuild()
{
    const QList<models::Section> *sections = m_sections.valueOrNull();
    if (!sections) {
        m_rows.clear();
        if (m_sections.hasError())
            showText(QStringLiteral("Could not load sections"));
        else
            showLoading();
        return;
    }
    // Checked before the options are built, because those would still offer "No section" for an
    // empty list and the card would show that single row instead of this text.
    if (sections->isEmpty()) {
        m_rows.clear();
        showText(QStringLiteral("No sections in this project"));
        return;
    }
    m_rows = buildSectionOptions(*sections, m_inputs.query);
    const QStringList labels = sectionLabels(m_rows);
    if (m_rows.isEmpty()) {
        (void)m_navigation.applyPendingBestMatch(labels, m_inputs.query);
        showText(QStringLiteral("No matching sections"));
        return;
    }
    showRowsMatched(labels, labels, m_inputs.query);
}

void SectionSuggestionList::chooseRow(int row)
{
    interaction::haptics::selectionClick();
    // An empty optional is a real choice, "No section", and is passed on like any other. The copy
    // outlives a rebuild triggered by the callback.
    const std::optional<models::Section> section = m_rows.at(row).section;
    if (m_inputs.onSelected)
        m_inputs.onSelected(section);
}

void SectionSuggestionList::paintRow(QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) const
{
    if (state.row < 0 || state.row >= m_rows.size())
        return;
    const SectionOption &row = m_rows.at(state.row);
    // The glyph follows the optional, not the label, so a real section that is named "No section"
    // still gets the section glyph. Sections do not nest, hence the indent of 0.
    paintSuggestion(p, rect, state, 0, row.section ? kSectionGlyph : kNoSectionGlyph, row.label,
                    QColor(kHighlight), theme::appColorsOf(this));
}

} // namespace organize
