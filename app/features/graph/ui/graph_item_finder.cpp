/*
 * Shows a searchable list of graph nodes in a dialog and hands back the key of the one chosen. The
 * order of nodes is computed once; each query filters it into m_rows, whose entries are node
 * positions in m_graph, and painting, labels and choosing go from a row number through m_rows to
 * the node. A tap on a row and Return in the search field both end in choose, which records the
 * key and closes the surface. showGraphFindPicker wraps this in a coroutine that waits for the
 * surface's result.
 */
#include "app/features/graph/ui/graph_item_finder.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/graph/state/graph_legend_rules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace graph {

namespace {

constexpr int kFinderMostWidth = 520;
constexpr int kFinderRowHeight = 52;
constexpr char32_t kFinderGlyph = 0xF013D;

} // namespace

GraphItemFinder::GraphItemFinder(GraphData graph, std::optional<QString> currentKey, QString noun,
                                 overlay::Surface *surface, QWidget *parent)
    : QWidget(parent), m_graph(std::move(graph)), m_currentKey(std::move(currentKey)), m_noun(std::move(noun)),
      m_surface(surface)
{
    setObjectName(QStringLiteral("graphItemFinder"));
    setAttribute(Qt::WA_TranslucentBackground);
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    // Layouts and widgets are made here without a parent; adding them to the column, which belongs
    // to this widget, gives them one and so an owner.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *glyph = new QLabel;
    glyph->setPixmap(icons::pixmap(kFinderGlyph, 20, colors.textMuted, devicePixelRatioF()));
    glyph->setFixedSize(20, 20);
    header->addWidget(glyph, 0, Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    // Reads m_noun, not the parameter, which was moved from in the initialiser list; the same goes
    // for m_graph below.
    m_title = new theme::TextLabel(finderTitle(m_noun), theme::TextStyle{16, 500, 0.15, 1.3, QColor()});
    m_title->setObjectName(QStringLiteral("graphFinderTitle"));
    m_subtitle = new theme::TextLabel(finderSubtitle(qsizetype(m_graph.nodes().size()), m_noun),
                                      theme::TextStyle{12, 400, 0, 1.3, colors.textMuted});
    m_subtitle->setObjectName(QStringLiteral("graphFinderSubtitle"));
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    // Dismissing passes no key, unlike choose, so the waiting picker completes with no choice.
    auto *close = new controls::GlyphButton(icons::glyphs::close, 20, QStringLiteral("Close item finder"), [this] {
        if (m_surface)
            m_surface->dismiss();
    });
    close->setBox({12, 44, 22});
    header->addWidget(close, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(12);

    overlay::AppSearchFieldOptions options;
    options.hint = QStringLiteral("Search visible items");
    options.onChanged = [this](const QString &text) { setQuery(text); };
    m_search = new overlay::AppSearchField(options);
    m_search->setObjectName(QStringLiteral("graph-node-browser-search"));
    // Lets eventFilter see Return before the line edit handles it.
    m_search->lineEdit()->installEventFilter(this);
    column->addWidget(m_search);
    column->addSpacing(8);

    m_list = new pickers::PickerRowList(
        [this](QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) {
            paintRow(p, rect, state.row, state.hovered);
        },
        this);
    m_list->setObjectName(QStringLiteral("graphFinderList"));
    m_list->setAccessibleName(QStringLiteral("Visible items"));
    m_list->setRowHeight(kFinderRowHeight);
    m_list->setOnTap([this](int row) { choose(row); });
    // The list and the empty label both stretch, but rebuild shows just one of them, so whichever
    // is visible fills the space under the search field.
    column->addWidget(m_list, 1);
    m_empty = new QLabel(QStringLiteral("No matching items"));
    m_empty->setObjectName(QStringLiteral("graphFinderEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(theme::TextStyle{12, 400, 0, 1.3, QColor()}.font());
    QPalette palette = m_empty->palette();
    palette.setColor(QPalette::WindowText, colors.textMuted);
    m_empty->setPalette(palette);
    m_empty->hide();
    column->addWidget(m_empty, 1);

    // The order is fixed now, whatever the graph does while the finder is open.
    m_order = finderOrder(m_graph, m_currentKey);
    // Needs the order, the list and the empty label in place, so it comes after all of them are
    // made.
    rebuild();
    if (m_surface)
        m_surface->setInitialFocus(m_search->lineEdit());
}

QSize graphFinderSize(const QSize &window)
{
    // A window of 1000 by 800 gives 520 by 560, one of 400 by 500 gives 352 by 436. The inner max
    // keeps the width from going negative in a window narrower than 48.
    return QSize(std::min(kFinderMostWidth, std::max(0, window.width() - 48)), std::clamp(window.height() - 64, 240, 560));
}

QSize GraphItemFinder::sizeHint() const
{
    // A finder that is its own top-level window would otherwise be sized from itself, so it
    // assumes a window of 1000 by 800.
    const QWidget *top = window();
    return graphFinderSize(top && top != this ? top->size() : QSize(1000, 800));
}

void GraphItemFinder::setQuery(const QString &query)
{
    m_query = query;
    // Typing arrives here with the field already holding the text, so it isn't written back. When
    // code sets the query, the field is brought in line; should that report a change, the nested
    // call finds equal texts and goes no further.
    if (m_search->text() != query)
        m_search->setText(query);
    rebuild();
}

void GraphItemFinder::rebuild()
{
    // Filters the fixed order, not the previous rows, so shortening the query brings rows back.
    m_rows = finderMatches(m_graph, m_order, m_query);
    QStringList labels;
    QList<bool> selected;
    labels.reserve(qsizetype(m_rows.size()));
    const std::span<const QString> keys = m_graph.nodeKeys();
    for (const int i : m_rows) {
        labels.append(finderRowTexts(m_graph.nodes()[std::size_t(i)]).accessibleLabel);
        // Labels and selected flags are filled in step with m_rows, so index n in all three is the
        // same row. Without a current key no row is selected.
        selected.append(m_currentKey && keys[std::size_t(i)] == *m_currentKey);
    }
    m_list->setRows(labels, selected);
    m_list->setVisible(!m_rows.empty());
    m_empty->setVisible(m_rows.empty());
}

QStringList GraphItemFinder::rowKeys() const
{
    QStringList out;
    for (const int i : m_rows)
        out.append(m_graph.nodeKeys()[std::size_t(i)]);
    return out;
}

bool GraphItemFinder::submit()
{
    // With no matches nothing is chosen and the finder stays open.
    if (m_rows.empty())
        return false;
    choose(0);
    return true;
}

void GraphItemFinder::choose(int row)
{
    // A row number is only good for the current m_rows; one outside it is ignored.
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    // The key is recorded before closing, so chosenKey answers even when there is no surface to
    // carry the result.
    m_chosen = m_graph.nodeKeys()[std::size_t(m_rows[std::size_t(row)])];
    if (m_surface)
        m_surface->close(*m_chosen);
}

bool GraphItemFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            (void)submit();
            // Return and the keypad's Enter are consumed even when submit found no row, so the
            // line edit doesn't act on them; other keys go on to it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GraphItemFinder::paintRow(QPainter &p, const QRectF &rect, int row, bool hovered) const
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    const GraphNode &node = m_graph.nodes()[std::size_t(m_rows[std::size_t(row)])];
    const bool current = m_currentKey && node.key() == *m_currentKey;
    const FinderRowTexts texts = finderRowTexts(node);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels off the top and bottom leave a gap of 4 between the boxes of neighbouring rows: a
    // row of 52 paints a box of 48.
    const QRectF box = rect.adjusted(0, 2, 0, -2);
    if (current || hovered) {
        p.setPen(Qt::NoPen);
        // The current row keeps its stronger tint while hovered.
        p.setBrush(pickers::withAlpha(colors.text, current ? 0.08 : 0.04));
        p.drawRoundedRect(box, 8, 8);
    }
    const qreal mid = box.center().y();
    pickers::paintGlyph(p, entities::entityKindIconForState(node.type, node.isCompleted), 20, node.color(),
                        box.left() + 12, mid);
    const qreal left = box.left() + 12 + 20 + 12;
    // The text stops 12 before the right edge, or 38 on the current row: 12 of margin, 18 for the
    // check mark and 8 between it and the text. A box 488 wide leaves 432 for text, or 406 on the
    // current row.
    const qreal room = box.right() - left - (current ? 18 + 20 : 12);
    const theme::TextStyle title{14, current ? 600 : 500, 0, 1.3, colors.text};
    const theme::TextStyle subtitle{12, 400, 0, 1.3, colors.textMuted};
    pickers::paintLine(p, texts.title, title, left, mid - 9, room);
    pickers::paintLine(p, texts.subtitle, subtitle, left, mid + 10, room);
    if (current)
        pickers::paintGlyph(p, icons::glyphs::check, 18, colors.accent, box.right() - 12 - 18, mid);
}

void GraphItemFinder::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1 pixel border on pixel centres and inside the widget. The
    // corners outside the rounding stay see-through thanks to the translucent background set in
    // the constructor.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(colors.surface);
    p.drawRoundedRect(box, 16, 16);
}

QCoro::Task<std::optional<QString>> showGraphFindPicker(QWidget *context, GraphData graph,
                                                        std::optional<QString> currentKey, QString noun)
{
    const overlay::SurfaceResult result = co_await overlay::showAppDialog(
        context, [graph = std::move(graph), currentKey = std::move(currentKey), noun = std::move(noun)](
                     overlay::Surface &surface) -> QWidget * {
            // The closure is const, so its captures are copied into the finder, not moved.
            auto *finder = new GraphItemFinder(graph, currentKey, noun, &surface);
            const QSize window = surface.window() ? surface.window()->size() : QSize(1000, 800);
            // The size is taken from the window once, when the dialog is built.
            finder->setFixedSize(graphFinderSize(window));
            return finder;
        });
    // Closing without a key, as the close button does, leaves nothing to read as a string and
    // counts as no choice.
    if (!result || !result->canConvert<QString>())
        co_return std::nullopt;
    co_return result->toString();
}

} // namespace graph
