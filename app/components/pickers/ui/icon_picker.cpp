/*
 * Offers an icon in two stages: a row with a "No icon" tile, suggestions for the name and a browse
 * toggle, and under it a panel with a search field, group chips and a scrolling grid. Picks from
 * tiles and grid all go through choose(), which reports them and closes the panel; the marked icon
 * changes only when setInputs() brings the new value back. The search text and the group filter
 * together decide what rebuildGrid() lists. Suggestions are widgets while grid entries are only
 * painted, and paintIconTile() draws both alike.
 */
#include "app/components/pickers/ui/icon_picker.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/pickers/ui/themed_text.h"
#include "app/components/theme/ui/app_colors.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace pickers {

namespace {

constexpr char32_t kNoIconGlyph = 0xE0E1;
constexpr int kGap = 8;
constexpr int kGlyphSize = 20;
// Limits the grid's height, not its entries; further rows are reached by scrolling.
constexpr int kMaxGridRows = 4;

// A horizontally scrolling strip without a frame or bars; its content is `content`.
QScrollArea *strip(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content fills the strip and scrolls only once its minimum size is wider than the strip.
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    // The area owns the content from here on, which is why callers create it without a parent.
    area->setWidget(content);
    // setWidget() turns on the content's background fill, so the clearing has to come after it.
    clearScrollAreaFill(area);
    return area;
}

// A group chip: pill-shaped, accent while it is the filter.
class GroupChip final : public interaction::Pressable {
public:
    GroupChip(const QString &group, bool selected, std::optional<QColor> accent, int height, std::function<void()> onTap,
              QWidget *parent)
        : interaction::Pressable(nullptr, parent), m_group(group), m_accent(accent)
    {
        setLabel(group);
        setSelected(selected);
        setOnTap(std::move(onTap));
        setMinimumTarget(height);
        // The text width is rounded up and given 12 px on each side: 30.4 becomes 31 + 24 = 55.
        // paintEvent() starts the text at 12 to match.
        setFixedSize(int(std::ceil(lineWidth(group, style()))) + 24, height);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        const QColor accent = m_accent.value_or(colors.text);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool on = isSelected();
        p.setPen(QPen(on ? accent : colors.border, 1));
        p.setBrush(on ? withAlpha(accent, 0.16) : QBrush(colors.surface));
        // A radius of half the height makes the ends full half circles at whatever height the chip
        // was given.
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(colors.text, 0.04));
            p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        }
        paintLine(p, m_group, style().withColor(on ? accent : colors.textMuted), 12, height() / 2.0,
                  width() - 24);
    }

private:
    static theme::TextStyle style() { return theme::TextStyle{11, 700, 0.2, 1.2, QColor()}; }
    QString m_group;
    std::optional<QColor> m_accent;
};

} // namespace

// Draws one tile within the given box, for the tile widgets and the grid alike; the context widget
// only supplies the theme colours. An empty entry is the "No icon" choice.
void paintIconTile(QPainter &p, const QRectF &box, const std::optional<IconCatalogueEntry> &entry,
                   bool selected, bool hovered, const std::optional<QColor> &accentGiven, const QWidget *context)
{
    const theme::AppColors colors = theme::appColorsOf(context);
    const QColor accent = accentGiven.value_or(colors.text);
    // The grid draws its tiles with one painter, so pen, brush and hints are put back after each.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = box.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(selected ? accent : colors.border, 1));
    p.setBrush(selected ? withAlpha(accent, 0.16) : QBrush(colors.surface));
    p.drawRoundedRect(frame, 6, 6);
    // A selected tile shows no hover fill, unlike the group chips, which lay it over the accent.
    if (hovered && !selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colors.text, 0.04));
        p.drawRoundedRect(frame, 6, 6);
    }
    const QColor glyph = selected ? accent : colors.textMuted;
    const qreal left = box.center().x() - kGlyphSize / 2.0;
    // An entry with a code point is drawn from that; a code point of zero falls back to the icon's
    // name.
    if (!entry)
        paintGlyph(p, kNoIconGlyph, kGlyphSize, glyph, left, box.center().y());
    else if (entry->codePoint)
        paintGlyph(p, entry->codePoint, kGlyphSize, glyph, left, box.center().y());
    else
        paintNamedGlyph(p, entry->iconName, kGlyphSize, glyph, left, box.center().y());
    p.restore();
}

// ---- tile -------------------------------------------------------------------------------

IconTile::IconTile(std::optional<IconCatalogueEntry> entry, bool selected, std::optional<QColor> accent,
                   std::function<void()> onTap, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_entry(std::move(entry)), m_accent(accent)
{
    // An absent entry is a real choice here, so it gets a label and tooltip of its own.
    const QString label = m_entry ? m_entry->label : QStringLiteral("No icon");
    setLabel(label);
    setTooltipText(label);
    setSelected(selected);
    setOnTap(std::move(onTap));
    setMinimumTarget(40);
    setFixedSize(40, 40);
}

void IconTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintIconTile(p, QRectF(rect()), m_entry, isSelected(), isHovered(), m_accent, this);
}

// ---- grid -------------------------------------------------------------------------------

IconGrid::IconGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("iconGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events arrive only while a button is held, and tiles would not light
    // up under the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void IconGrid::setEntries(QList<IconCatalogueEntry> entries, std::optional<QString> value,
                          std::optional<QColor> accent)
{
    m_entries = std::move(entries);
    m_value = std::move(value);
    m_accent = accent;
    // The old index means nothing in the new list and may lie past its end.
    m_hovered = -1;
    updateGeometry();
    // Needed whenever the number of entries changes; narrowing the range also pulls a scroll
    // position beyond it back in.
    updateScrollRange();
    viewport()->update();
}

// The count must be at least 1, because tileSide() and tileRect() divide by it.
int IconGrid::columns() const
{
    return iconGridColumns(viewport()->width(), interaction::touchTargetSize(this));
}

// The width left after the gaps, shared equally: 328 px with 7 columns gives (328 - 48) / 7 = 40.
qreal IconGrid::tileSide() const
{
    const int cols = columns();
    return (viewport()->width() - kGap * (cols - 1)) / qreal(cols);
}

// In viewport coordinates, so the scroll position is already taken off and mouse positions compare
// directly. With 7 columns of 40 px, index 9 is row 1, column 2, at x = 96 and y = 48 when
// unscrolled.
QRectF IconGrid::tileRect(int index) const
{
    const int cols = columns();
    const qreal side = tileSide();
    const int row = index / cols;
    const int column = index % cols;
    return QRectF(column * (side + kGap), row * (side + kGap) - verticalScrollBar()->value(), side, side);
}

// The height of all rows, shown or not. The division rounds up: 15 entries in 7 columns make 3
// rows, 3 * 40 + 2 * 8 = 136 px. No entries give 0, where the formula alone would give -8.
int IconGrid::contentHeight(int width) const
{
    const int cols = iconGridColumns(width, interaction::touchTargetSize(this));
    const qreal side = (width - kGap * (cols - 1)) / qreal(cols);
    const int rows = int((m_entries.size() + cols - 1) / cols);
    return rows <= 0 ? 0 : int(std::ceil(rows * side + (rows - 1) * kGap));
}

// The same sum as contentHeight(), but stopping at four rows: 50 entries in 7 columns need 8 rows,
// yet the grid asks for 4 * 40 + 3 * 8 = 184 px.
int IconGrid::heightForWidth(int width) const
{
    const int cols = iconGridColumns(width, interaction::touchTargetSize(this));
    const qreal side = (width - kGap * (cols - 1)) / qreal(cols);
    const int rows = std::min(kMaxGridRows, int((m_entries.size() + cols - 1) / cols));
    return rows <= 0 ? 0 : int(std::ceil(rows * side + (rows - 1) * kGap));
}

QSize IconGrid::sizeHint() const
{
    // The floor of 200 keeps the hint sensible while the viewport is still very narrow.
    const int width = std::max(200, viewport()->width());
    return QSize(width, heightForWidth(width));
}

void IconGrid::updateScrollRange()
{
    const int content = contentHeight(viewport()->width());
    // The hidden part of the content: 376 px of rows in a viewport of 184 can scroll by 192. When
    // everything fits, the range is empty.
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // One step is a tile and its gap, so the grid moves by about a row.
    verticalScrollBar()->setSingleStep(int(tileSide() + kGap));
}

void IconGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    // The rows follow the width.
    const int wanted = heightForWidth(width());
    // Setting the height causes another resize. The wanted height depends on the width alone, so
    // the second pass finds it met and the recursion ends.
    if (height() != wanted)
        setFixedHeight(wanted);
}

// Gives -1 for the gaps between tiles and for the space after the last one; callers test for that
// before using the index.
int IconGrid::indexAt(QPoint pos) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (tileRect(int(i)).contains(pos))
            return int(i);
    return -1;
}

void IconGrid::paintEvent(QPaintEvent *)
{
    // In a scroll area the paint event belongs to the viewport, so the painter must open there and
    // not on the grid.
    QPainter p(viewport());
    const QRectF visible(viewport()->rect());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QRectF box = tileRect(int(i));
        // Rows scrolled out of view are skipped; only their position is worked out.
        if (!box.intersects(visible))
            continue;
        paintIconTile(p, box, m_entries[i], m_value && *m_value == m_entries[i].id, i == m_hovered, m_accent, this);
    }
}

void IconGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    // Repaints when the pointer reaches another tile or a gap, not at each movement within one.
    if (index != m_hovered) {
        m_hovered = index;
        viewport()->update();
        viewport()->setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void IconGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0 || !m_onChoose)
        return;
    // Called through a copy, so the function lives on even if the call leads to setOnChoose()
    // replacing it.
    const std::function<void(const QString &)> choose = m_onChoose;
    choose(m_entries.at(index).id);
}

// The entries are not widgets and cannot have tooltips of their own, so the text is looked up here
// by position.
bool IconGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = indexAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), m_entries.at(index).label, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    // No move event follows once the pointer has left, so the last tile would stay lit without
    // this.
    if (event->type() == QEvent::Leave && m_hovered >= 0) {
        m_hovered = -1;
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---- picker -----------------------------------------------------------------------------

IconPicker::IconPicker(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("iconPicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *row = new QWidget(this);
    m_row = row;
    row->setFixedHeight(40);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    // rebuildSuggestions(), called at the end, swaps this tile for a fresh one and needs one in
    // the layout to replace.
    m_noIcon = new IconTile(std::nullopt, !m_inputs.value, accent(), [this] { choose(std::nullopt); }, row);
    rowLayout->addWidget(m_noIcon);
    auto *tiles = new QWidget;
    m_suggestionLayout = new QHBoxLayout(tiles);
    m_suggestionLayout->setContentsMargins(0, 0, 0, 0);
    m_suggestionLayout->setSpacing(8);
    // Keeps the tiles to the left; rebuildSuggestions() inserts them in front of it.
    m_suggestionLayout->addStretch(1);
    m_suggestionStrip = strip(tiles, row);
    rowLayout->addWidget(m_suggestionStrip, 1);
    m_hint = new ThemedText(QStringLiteral("Name it to see suggestions"), theme::TextStyle{12, 400, 0, 1.3, QColor()},
                            &theme::AppColors::textFaint, row);
    // The hint has the same stretch as the strip and takes its place, as only one of the two is
    // visible at a time.
    rowLayout->addWidget(m_hint, 1);
    m_toggleText = new ThemedText(QStringLiteral("Browse all"), theme::TextStyle{11, 700, 0.2, 1.2, QColor()},
                                  &theme::AppColors::textMuted);
    m_toggleText->setContentsMargins(8, 0, 8, 0);
    m_toggle = new interaction::Pressable(m_toggleText, row);
    m_toggle->setObjectName(QStringLiteral("iconBrowseToggle"));
    m_toggle->setLabel(QStringLiteral("Browse all"));
    m_toggle->setCornerRadius(6);
    m_toggle->setOnTap([this] { toggleBrowsing(); });
    rowLayout->addWidget(m_toggle);
    layout->addWidget(row);

    m_panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(8);
    overlay::AppSearchFieldOptions options;
    options.hint = QStringLiteral("Search icons");
    options.onChanged = [this](const QString &) { rebuildGrid(); };
    options.onEscape = [this] { closeBrowsing(); };
    m_search = new overlay::AppSearchField(std::move(options), m_panel);
    panelLayout->addWidget(m_search);
    auto *chips = new QWidget;
    new QHBoxLayout(chips);
    chips->layout()->setContentsMargins(0, 0, 0, 0);
    chips->layout()->setSpacing(8);
    m_chipStrip = strip(chips, m_panel);
    m_chipStrip->setFixedHeight(28);
    panelLayout->addWidget(m_chipStrip);
    m_grid = new IconGrid(m_panel);
    // The grid hands over an id, so "No icon" can be chosen only through its tile.
    m_grid->setOnChoose([this](const QString &id) { choose(id); });
    panelLayout->addWidget(m_grid);
    m_emptyGrid = new ThemedText(QStringLiteral("No icons match that search"),
                                 theme::TextStyle{12, 400, 0, 1.3, QColor()}, &theme::AppColors::textFaint, m_panel);
    panelLayout->addWidget(m_emptyGrid);
    // Hidden to match m_browsing. Chips and grid are still empty and are filled when browsing
    // opens.
    m_panel->hide();
    layout->addWidget(m_panel);

    rebuildSuggestions();
}

IconPicker::~IconPicker() = default;

void IconPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Bigger targets in a compact window: known only once the picker sits in one.
    const int target = interaction::touchTargetSize(this);
    // Sizes only grow: a target of 48 makes both row and chips 48, while one of 24 leaves them at
    // 40 and 28.
    m_row->setFixedHeight(std::max(40, target));
    // setFixedHeight() sets the maximum too, so maximumHeight() reads back the chip height in
    // force. rebuildChips() relies on the same.
    if (m_chipStrip->maximumHeight() != std::max(28, target)) {
        m_chipStrip->setFixedHeight(std::max(28, target));
        // Chips get their height when made, so visible ones must be made again; a closed panel
        // does that on opening.
        if (m_browsing)
            rebuildChips();
    }
}

void IconPicker::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuildSuggestions();
    // Search text and group filter are kept, so an open panel stays where the user left it.
    if (m_browsing)
        rebuildGrid();
}

QList<IconTile *> IconPicker::suggestionTiles() const
{
    QList<IconTile *> tiles;
    // The stretch at the end has no widget, so the cast gives null and it is passed over.
    for (int i = 0; i < m_suggestionLayout->count(); ++i)
        if (auto *tile = qobject_cast<IconTile *>(m_suggestionLayout->itemAt(i)->widget()))
            tiles.append(tile);
    return tiles;
}

QString IconPicker::hintText() const
{
    // isHidden() tells whether the hint itself was hidden, so the answer is right even while the
    // whole picker is not on screen.
    return m_hint->isHidden() ? QString() : m_hint->text();
}

QString IconPicker::emptyGridText() const
{
    return m_emptyGrid->isHidden() ? QString() : m_emptyGrid->text();
}

void IconPicker::rebuildSuggestions()
{
    m_shown = shownIconSuggestions(m_inputs.value, m_cache.suggestionsFor(m_inputs.name));
    // The "No icon" tile is made again: its look takes the accent and selection at creation.
    auto *rowLayout = static_cast<QHBoxLayout *>(m_noIcon->parentWidget()->layout());
    auto *fresh = new IconTile(std::nullopt, !m_inputs.value, accent(), [this] { choose(std::nullopt); },
                               m_noIcon->parentWidget());
    delete rowLayout->replaceWidget(m_noIcon, fresh); // the old item is ours to free
    m_noIcon->hide();
    m_noIcon->deleteLater(); // its tap may be the one running
    m_noIcon = fresh;

    // The loop runs over a separate list, so taking tiles out of the layout does not upset it.
    for (IconTile *tile : suggestionTiles()) {
        m_suggestionLayout->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        // A copy for the tap to capture, since m_shown is replaced at the next rebuild.
        const IconCatalogueEntry entry = m_shown[i];
        m_suggestionLayout->insertWidget(int(i), new IconTile(entry, m_inputs.value && *m_inputs.value == entry.id,
                                                              accent(), [this, entry] { choose(entry.id); }));
    }
    m_suggestionStrip->setVisible(!m_shown.isEmpty());
    m_hint->setVisible(m_shown.isEmpty());
}

void IconPicker::rebuildChips()
{
    QWidget *content = static_cast<QScrollArea *>(m_chipStrip)->widget();
    QLayout *chips = content->layout();
    while (QLayoutItem *item = chips->takeAt(0)) {
        if (QWidget *chip = item->widget()) {
            // A chip's own tap leads here through setGroupFilter(), so it is hidden now and
            // deleted once that call is over.
            chip->hide();
            chip->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the chip.
        delete item;
    }
    // The entry for all icons is not part of iconGroups() and is put in front.
    QStringList groups{QString::fromLatin1(kAllIconGroups)};
    groups.append(iconGroups());
    for (const QString &group : groups)
        chips->addWidget(new GroupChip(group, group == m_groupFilter, accent(), m_chipStrip->maximumHeight(),
                                       [this, group] { setGroupFilter(group); }, content));
}

void IconPicker::rebuildGrid()
{
    // Both conditions apply together, so a search looks only within the chosen group. An empty
    // result swaps the grid for the message.
    const QList<IconCatalogueEntry> entries = browseIconEntries(m_search->text(), m_groupFilter);
    m_grid->setEntries(entries, m_inputs.value, accent());
    m_grid->setVisible(!entries.isEmpty());
    m_emptyGrid->setVisible(entries.isEmpty());
}

// An empty id means "No icon". The callback may come straight back through setInputs() and replace
// the tile whose tap is running, which is why old tiles are deleted later.
void IconPicker::choose(const std::optional<QString> &id)
{
    interaction::haptics::selectionClick();
    if (m_inputs.onSelected)
        m_inputs.onSelected(id);
    if (m_browsing)
        closeBrowsing();
}

void IconPicker::toggleBrowsing()
{
    if (m_browsing) {
        closeBrowsing();
        return;
    }
    const std::optional<IconCatalogueEntry> current = habitIconByName(m_inputs.value);
    // Browsing opens at the group of the current icon, or at all icons when there is none or it is
    // not known.
    m_groupFilter = current ? current->group : QString::fromLatin1(kAllIconGroups);
    m_browsing = true;
    m_toggleText->setText(QStringLiteral("Close"));
    m_toggle->setLabel(QStringLiteral("Close"));
    // Chips and grid are filled before the panel is shown, so that it does not appear with its
    // former contents.
    rebuildChips();
    rebuildGrid();
    m_panel->show();
}

void IconPicker::closeBrowsing()
{
    m_browsing = false;
    // The next opening starts with an empty search. The group filter needs no reset, as
    // toggleBrowsing() sets it again.
    m_search->setText(QString());
    m_toggleText->setText(QStringLiteral("Browse all"));
    m_toggle->setLabel(QStringLiteral("Browse all"));
    m_panel->hide();
}

void IconPicker::setGroupFilter(const QString &group)
{
    m_groupFilter = group;
    // A chip takes its selected look when made, so moving the mark means making the chips again.
    rebuildChips();
    rebuildGrid();
}

} // namespace pickers
