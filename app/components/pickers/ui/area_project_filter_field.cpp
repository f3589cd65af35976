/*
 * Draws the field from its inputs: chips for the chosen ids, then either the add button or the
 * open checklist. A click on a chip or row only calls onToggleArea or onToggleProject; what is
 * shown changes when the caller answers with setInputs(), which rebuilds the field and passes the
 * inputs on to an open checklist. The search text and the unfolded areas live in the checklist
 * alone, so they are gone once it is closed. Replaced widgets are hidden at once and deleted
 * later, because the click that led to the rebuild may still be running inside one of them.
 */
#include "app/components/pickers/ui/area_project_filter_field.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/delayed_tooltip.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/pickers/ui/themed_text.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace pickers {

namespace {

constexpr char32_t kFolderGlyph = 0xF091;
constexpr char32_t kProjectGlyph = 0xEFAE;
constexpr char32_t kAddGlyph = 0xE047;
constexpr char32_t kUnfolded = 0xE353;
constexpr char32_t kFolded = 0xE355;
constexpr char32_t kTicked = 0xE157;
constexpr char32_t kUnticked = 0xE158;
constexpr char32_t kNoAreaGlyph = 0xF0601;
// Shared by painting and hit testing: the fold arrow's column ends at 4 + 22 = 26 px, and tap()
// compares against the same sum, so a change here moves both.
constexpr int kToggleWidth = 22;
constexpr int kRowHeight = 36;
// Five rows of 36 px take 180; a sixth makes 216 and passes this cap.
constexpr int kListMaxHeight = 200;

// sizeHint() measures with this style and no real colour, and the chip's paintEvent() draws with
// it, so the measured width fits the drawn text.
theme::TextStyle chipLabelStyle(const QColor &color)
{
    return theme::TextStyle{12, 500, 0.5, 1.3, color};
}

} // namespace

// ---- chip and button --------------------------------------------------------------------

FilterChoiceChip::FilterChoiceChip(const QString &label, char32_t glyph, std::function<void()> onRemove,
                                   QWidget *parent)
    : QWidget(parent), m_label(label), m_glyph(glyph)
{
    auto *remove =
        new controls::GlyphButton(icons::glyphs::close, 16, QStringLiteral("Remove"), std::move(onRemove), this);
    remove->setObjectName(QStringLiteral("filterChipRemove"));
    remove->setBox({.padding = 6, .minimumSide = 28, .radius = 7});
    remove->setLabel(QStringLiteral("Remove ") + label);
    m_remove = remove;
    setFixedSize(sizeHint());
    // Must follow setFixedSize(), since width() is only right from then on. The 28 px button sits
    // one pixel inside the outline on the right, and 1 + 28 + 1 gives the chip's height of 30.
    m_remove->move(width() - 28 - 1, 1);
}

QSize FilterChoiceChip::sizeHint() const
{
    const qreal text = lineWidth(m_label, chipLabelStyle(QColor()));
    // From the left: outline, padding, glyph, gap, text, gap, remove button, outline. The fixed
    // parts add up to 60, so a text of 40.2 px is rounded up to 41 and gives a chip 101 px wide.
    // paintEvent() repeats these offsets by hand: the text starts at 29 and may use 101 - 29 - 30
    // = 42 px.
    return QSize(1 + 8 + 14 + 6 + int(std::ceil(text)) + 2 + 28 + 1, 30);
}

void FilterChoiceChip::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colors.borderStrong, 1));
    p.setBrush(colors.backgroundSunken);
    // A 1 px pen is centred on its path; the half-pixel inset puts the line on whole pixels and
    // keeps it inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const qreal centre = height() / 2.0;
    paintGlyph(p, m_glyph, 14, colors.text, 9, centre);
    paintLine(p, m_label, chipLabelStyle(colors.text), 9 + 14 + 6, centre, width() - (9 + 14 + 6) - 30);
}

FilterAddButton::FilterAddButton(const QString &label, std::function<void()> onTap, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_text(label)
{
    setObjectName(QStringLiteral("filterAddButton"));
    setLabel(label);
    setCornerRadius(8);
    setOnTap(std::move(onTap));
    setMinimumTarget(36);
    // Measured once, from m_text set in the initialiser list. The text has no setter, so the size
    // stays right for the button's life. The height, 16 + 2 * 10, equals the minimum target of 36.
    setFixedSize(sizeHint());
}

QSize FilterAddButton::sizeHint() const
{
    return QSize(12 + 16 + 6 + int(std::ceil(lineWidth(m_text, chipLabelStyle(QColor())))) + 12, 16 + 2 * 10);
}

void FilterAddButton::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the outline, plus and label end up on top of whatever it
    // draws.
    interaction::Pressable::paintEvent(event);
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withAlpha(colors.text, 0.10), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const qreal centre = height() / 2.0;
    paintGlyph(p, kAddGlyph, 16, colors.textMuted, 12, centre);
    paintLine(p, m_text, theme::TextStyle{12, 500, 0, 1.3, colors.textMuted}, 12 + 16 + 6, centre,
              width() - 12 - 16 - 6 - 12);
}

// ---- checklist --------------------------------------------------------------------------

AreaProjectChecklist::AreaProjectChecklist(AreaProjectFilterInputs inputs, std::function<void()> onClose,
                                           QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("areaProjectChecklist"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto *header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 4, 4, 4);
    headerLayout->setSpacing(4);
    overlay::AppSearchFieldOptions options;
    options.hint = QStringLiteral("Search…");
    options.variant = overlay::SearchFieldVariant::inline_;
    // Each edit filters again through rebuild(), which leaves m_unfolded alone: clearing the
    // search brings back the areas the user had opened.
    options.onChanged = [this](const QString &text) {
        m_query = text;
        rebuild();
    };
    m_search = new overlay::AppSearchField(std::move(options), header);
    headerLayout->addWidget(m_search, 1);
    auto *close = new controls::GlyphButton(icons::glyphs::close, 18, QStringLiteral("Close"), [this] {
        if (m_onClose) {
            // The copy keeps the function alive during its own call. In the field that call is
            // setExpanded(false), which gives up this checklist, the owner of m_onClose.
            const std::function<void()> onClose = m_onClose;
            onClose();
        }
    }, header);
    close->setObjectName(QStringLiteral("checklistClose"));
    close->setBox({.padding = 6, .minimumSide = 32, .radius = 8});
    close->setIconRole(&theme::AppColors::textMuted);
    m_close = close;
    headerLayout->addWidget(m_close);
    layout->addWidget(header);
    layout->addSpacing(1); // the divider, painted
    // The list knows its rows only by label and number; paintRow() and tap() look the number up in
    // m_rows. The two must therefore stay in the same order, which rebuild() sees to.
    m_list = new PickerRowList(
        [this](QPainter &p, const QRectF &rect, const PickerRowState &state) {
            paintRow(p, rect, state.row, state.hovered);
        },
        this);
    m_list->setObjectName(QStringLiteral("checklistRows"));
    m_list->setRowHeight(kRowHeight);
    m_list->setEndPadding(4, 4);
    m_list->setOnTapAt([this](int row, QPointF inRow) { tap(row, inRow); });
    layout->addWidget(m_list);
    // Last in the constructor, because it fills and sizes m_list.
    rebuild();
}

void AreaProjectChecklist::setInputs(AreaProjectFilterInputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void AreaProjectChecklist::rebuild()
{
    // The rows are derived anew from the inputs, the query and the unfolded areas; nothing edits
    // m_rows in place.
    m_rows = areaProjectChecklistRows(m_inputs.areas, m_inputs.standaloneProjects, m_query, m_unfolded);
    QStringList labels;
    QList<bool> chosen;
    for (const ChecklistRow &row : std::as_const(m_rows)) {
        labels.append(row.name);
        chosen.append(row.kind == ChecklistRow::Kind::area ? m_inputs.selectedAreaIds.contains(row.id)
                                                             : m_inputs.selectedProjectIds.contains(row.id));
    }
    // A click on a tick leaves the labels as they were, so a repaint is enough: paintRow() reads
    // the ticks from m_inputs and the arrows from m_rows. Rows are handed over again only when the
    // labels differ, as after a search or an unfolding.
    if (labels != m_list->rowModel().labels())
        m_list->setRows(labels, chosen);
    else
        m_list->viewport()->update();
    // Comes after setRows(), so the height follows the new rows: a short result shrinks the list,
    // a long one stops at the cap.
    m_list->setFixedHeight(std::min(kListMaxHeight, m_list->contentHeight()));
}

void AreaProjectChecklist::tap(int row, QPointF inRow)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // A copy, not a reference: the calls below may come back through setInputs() and replace
    // m_rows while entry.id is still in use.
    const ChecklistRow entry = m_rows.at(row);
    switch (entry.kind) {
    case ChecklistRow::Kind::noAreaHeader:
        return;
    case ChecklistRow::Kind::area:
        // Only an area with projects has a fold arrow. On such a row a click at x = 25 folds or
        // unfolds and one at x = 26 toggles the selection; on an area without projects the whole
        // width selects.
        if (entry.hasProjects && inRow.x() < 4 + kToggleWidth) {
            if (m_unfolded.contains(entry.id))
                m_unfolded.remove(entry.id);
            else
                m_unfolded.insert(entry.id);
            rebuild();
            return;
        }
        // The selection is not touched here; the tick changes once the caller sends the new id
        // list.
        if (m_inputs.onToggleArea)
            m_inputs.onToggleArea(entry.id);
        return;
    case ChecklistRow::Kind::project:
        if (m_inputs.onToggleProject)
            m_inputs.onToggleProject(entry.id);
        return;
    }
}

void AreaProjectChecklist::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withAlpha(colors.text, 0.10), 1));
    p.setBrush(withAlpha(colors.text, 0.02));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The pixel above the list is the one the constructor's spacing left free, so the divider
    // follows the header whatever its height.
    const int divider = m_list->geometry().top() - 1;
    p.fillRect(QRect(1, divider, width() - 2, 1), withAlpha(colors.text, 0.10));
}

void AreaProjectChecklist::paintRow(QPainter &p, const QRectF &rect, int index, bool hovered) const
{
    // rebuild() replaces m_rows before it tells the list, so for a moment the list may hold more
    // rows than m_rows has.
    if (index < 0 || index >= m_rows.size())
        return;
    const ChecklistRow &row = m_rows.at(index);
    const theme::AppColors colors = theme::appColorsOf(this);
    // The "no area" header does nothing when clicked, so it gets no hover tint either.
    if (hovered && row.kind != ChecklistRow::Kind::noAreaHeader)
        p.fillRect(rect, withAlpha(colors.text, 0.03));
    const qreal centre = rect.center().y();
    const qreal right = rect.right() - 12;
    if (row.kind == ChecklistRow::Kind::noAreaHeader) {
        qreal x = rect.left() + 4 + kToggleWidth;
        paintGlyph(p, kNoAreaGlyph, 16, colors.textMuted, x, centre);
        x += 16 + 8;
        paintLine(p, row.name, theme::TextStyle{14, 400, 0, 1.3, colors.textMuted}, x, centre, right - x);
        return;
    }
    if (row.kind == ChecklistRow::Kind::area) {
        qreal x = rect.left() + 4;
        // The arrow follows projectsListed, the state of the rows as built, rather than
        // m_unfolded.
        if (row.hasProjects)
            paintGlyph(p, row.projectsListed ? kUnfolded : kFolded, 18, colors.textMuted, x + 2, centre);
        x += kToggleWidth;
        paintGlyph(p, kFolderGlyph, 16, colors.textMuted, x, centre);
        x += 16 + 8;
        const bool chosen = m_inputs.selectedAreaIds.contains(row.id);
        paintGlyph(p, chosen ? kTicked : kUnticked, 20, chosen ? colors.text : colors.textMuted, right - 20, centre);
        // The name gets what is left before the tick. In a row 300 px wide, right is 288 and x is
        // 50, which leaves 288 - 20 - 8 - 50 = 210 px.
        paintLine(p, row.name, theme::TextStyle{14, 400, 0, 1.3, colors.text}, x, centre, right - 20 - 8 - x);
        return;
    }
    // Projects are indented to 44 px, past the area glyph at 26, with or without an area above
    // them; their names start at 66.
    qreal x = rect.left() + 44;
    paintGlyph(p, kProjectGlyph, 14, colors.textMuted, x, centre);
    x += 14 + 8;
    const bool chosen = m_inputs.selectedProjectIds.contains(row.id);
    paintGlyph(p, chosen ? kTicked : kUnticked, 18, chosen ? colors.text : colors.textMuted, right - 18, centre);
    paintLine(p, row.name, theme::TextStyle{12, 400, 0, 1.3, colors.text}, x, centre, right - 18 - 8 - x);
}

// ---- field ------------------------------------------------------------------------------

AreaProjectFilterField::AreaProjectFilterField(AreaProjectFilterInputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("areaProjectFilterField"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void AreaProjectFilterField::setInputs(AreaProjectFilterInputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

QList<FilterChoiceChip *> AreaProjectFilterField::chips() const
{
    // Searches the current content only, so chips of a replaced content that still wait for
    // deletion are not returned.
    return m_content ? m_content->findChildren<FilterChoiceChip *>() : QList<FilterChoiceChip *>();
}

void AreaProjectFilterField::setExpanded(bool expanded)
{
    // No early return for an equal value: every call rebuilds. With no areas and no projects,
    // rebuild() sets the flag back to false.
    m_expanded = expanded;
    rebuild();
}

void AreaProjectFilterField::rebuild()
{
    // The checklist keeps its query and unfolded areas across the editor's rebuilds.
    if (m_checklist && m_expanded)
        m_checklist->setInputs(m_inputs);
    const bool keepChecklist = m_checklist && m_expanded;
    // Closing comes from the checklist's own button, so the widget must outlive this call; the
    // pointer is cleared now so that the next opening makes a fresh one.
    if (m_checklist && !keepChecklist) {
        m_checklist->hide();
        m_checklist->deleteLater();
        m_checklist = nullptr;
    }
    if (m_content) {
        // Has to happen before the old content is given up: a child still inside it would be
        // deleted along with it, and the query and unfolded areas with the child.
        if (keepChecklist)
            m_checklist->setParent(this);
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
        m_add = nullptr;
    }
    if (m_inputs.areas.isEmpty() && m_inputs.standaloneProjects.isEmpty()) {
        if (m_checklist) {
            m_checklist->deleteLater();
            m_checklist = nullptr;
        }
        // Reset, so that the field starts with the add button when areas or projects come back.
        m_expanded = false;
        return; // nothing at all, not even the label
    }
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *label = new ThemedText(QStringLiteral("AREAS & PROJECTS"), theme::TextStyle{11, 700, 1.76, 1.3, QColor()},
                                 &theme::AppColors::textSubtle, m_content);
    column->addWidget(label);
    column->addSpacing(8);
    const QList<FilterChip> chosen =
        filterChips(m_inputs.areas, m_inputs.standaloneProjects, m_inputs.selectedAreaIds, m_inputs.selectedProjectIds);
    if (!m_inputs.selectedAreaIds.isEmpty() || !m_inputs.selectedProjectIds.isEmpty()) {
        auto *chips = new QWidget(m_content);
        auto *flow = new structure::FlowLayout(chips, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const FilterChip &chip : chosen) {
            // Removing a chip is a toggle of an id that is already chosen. The function and the id
            // are copied into the chip, so they stay valid when the toggle leads to setInputs()
            // and m_inputs is replaced.
            auto toggle = chip.isArea ? m_inputs.onToggleArea : m_inputs.onToggleProject;
            const QString id = chip.id;
            flow->addWidget(new FilterChoiceChip(chip.label, chip.isArea ? kFolderGlyph : kProjectGlyph,
                                                 [toggle, id] {
                                                     if (toggle)
                                                         toggle(id);
                                                 },
                                                 chips));
        }
        column->addWidget(chips);
        column->addSpacing(8);
    }
    if (m_expanded) {
        if (!m_checklist)
            m_checklist = new AreaProjectChecklist(m_inputs, [this] { setExpanded(false); });
        m_checklist->setParent(m_content);
        column->addWidget(m_checklist);
        // Needed for a kept checklist: setParent() hides a widget, even one that was visible
        // before.
        m_checklist->show();
    } else {
        const bool any = !m_inputs.selectedAreaIds.isEmpty() || !m_inputs.selectedProjectIds.isEmpty();
        m_add = new FilterAddButton(any ? QStringLiteral("Add more") : QStringLiteral("Select areas or projects"),
                                    [this] { setExpanded(true); }, m_content);
        column->addWidget(m_add, 0, Qt::AlignLeft);
    }
    layout()->addWidget(m_content);
    // A child created after its parent is on screen starts hidden, so the new content is shown
    // explicitly.
    m_content->show();
}

} // namespace pickers
