/*
 * Builds the graph screen's loading view, empty states and legend. The loading view paints its
 * header by hand above a skeleton list, and the empty state picks its texts from two flags and
 * lays an optional header on top. The legend overlay is driven by setGraph(), which works out the
 * legend's inputs and the note, hands the panel a new builder when the inputs changed, and then
 * places both parts. The overlay has no layout, so its event() repeats that placing when a child
 * or its own size changes, and it also paints the pill behind the note.
 */
#include "app/features/graph/ui/graph_states.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/pickers/ui/graph_legend_panel.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/text_scale_of.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/graph/ui/graph_colors.h"
#include "app/features/graph/ui/graph_glyphs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace graph {

namespace {

const QColor kTerracotta(226, 114, 91);
const QColor kSlate(62, 87, 102);
// 20 px above the emblem's box, the 44 px box and 16 px below it: 80 px. GraphLoadingView uses it
// as its top margin, so it has to follow the box painted in paintLoadingHeader().
constexpr int kLoadingHeader = 20 + 44 + 16;

// The header of the loading page: the emblem in its tinted box and "Connections".
void paintLoadingHeader(QPainter &p, const QWidget *widget)
{
    const theme::AppColors colors = theme::appColorsOf(widget);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(24, 20, 44, 44);
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, withAlpha(kTerracotta, 0.2));
    gradient.setColorAt(1, withAlpha(kSlate, 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(box, 12, 12);
    // (44 - 24) / 2 = 10 px on each side centres the emblem in its box. The device pixel ratio is
    // passed so that the glyph is made for the screen's real pixels.
    p.drawPixmap(QPointF(box.left() + 10, box.top() + 10), icons::pixmap(kGraphEmblem, 24, kTerracotta, widget->devicePixelRatioF()));
    // The title gets what is left after the box, a 16 px gap and a 24 px right margin: 360 - 68 -
    // 16 - 24 = 252 px. The lower limit of 1 keeps the width positive in a very narrow widget.
    const theme::TextBlock title(QStringLiteral("Connections"), theme::TextStyle{28, 700, 0, 1.2, colors.text},
                                 std::max(1.0, widget->width() - box.right() - 16 - 24), 1);
    title.draw(p, QPointF(box.right() + 16, box.center().y() - title.size().height() / 2), title.size().width(),
               Qt::AlignLeft);
}

// Each legend row: an 18 or 22 px slot, 8 px, and a 12 px label.
QWidget *legendRow(QWidget *slot, const QString &label, const QColor &textColor)
{
    // Made without a parent: the row takes over the slot and the label through its layout, and the
    // row itself gets its parent when the caller adds it to a column.
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(slot, 0, Qt::AlignVCenter);
    line->addWidget(new theme::TextLabel(label, theme::TextStyle{12, 400, 0, 1.3, textColor}), 1, Qt::AlignVCenter);
    return row;
}

theme::TextLabel *sectionTitle(const QString &text, const QColor &color)
{
    // Like a legend row, it has no parent until the caller's layout takes it.
    return new theme::TextLabel(text, theme::TextStyle{11, 700, 0.4, 1.3, color});
}

// A small painted slot: the size row's two dots, or a line style.
class LegendMark final : public QWidget {
public:
    enum class Kind { sizes, solid, dashed };
    explicit LegendMark(Kind kind) : m_kind(kind) { setFixedSize(22, 18); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colors.text, 0.55));
        // The dots share this lower edge. In the fixed 18 px height it is 9 + 5 = 14, so the small
        // dot spans y 8 to 14 and the large one 4 to 14.
        const double bottom = height() / 2.0 + 5;
        switch (m_kind) {
        case Kind::sizes:
            p.drawEllipse(QRectF(2, bottom - 6, 6, 6));
            p.drawEllipse(QRectF(2 + 6 + 2, bottom - 10, 10, 10));
            break;
        case Kind::solid:
            p.drawRect(QRectF(2, height() / 2.0 - 1, 18, 2));
            break;
        case Kind::dashed:
            // Dashes start at x 2, 9 and 16, each 4 px wide with 3 px between them. The last ends
            // at 20, where the solid line ends too.
            for (int i = 0; i < 3; ++i)
                p.drawRect(QRectF(2 + i * 7, height() / 2.0 - 1, 4, 2));
            break;
        }
    }

private:
    Kind m_kind;
};

} // namespace

// ---- loading --------------------------------------------------------------------------------

GraphLoadingView::GraphLoadingView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("graphLoadingView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kLoadingHeader, 0, 0);
    column->setSpacing(0);
    loading::SkeletonRow row;
    row.leading = loading::SkeletonLeading::circle;
    row.leadingSize = 36;
    row.titleWidth = 150;
    row.subtitleWidth = 100;
    row.padding = QMarginsF(20, 14, 20, 14);
    column->addWidget(loading::skeletonListView(QStringLiteral("your connections"), row, 5));
    // Takes up the spare height, so the five rows stay at the top under the header.
    column->addStretch(1);
}

void GraphLoadingView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The background goes first, as it covers the whole widget and would wipe out a header painted
    // before it.
    p.fillRect(rect(), theme::appColorsOf(this).background);
    paintLoadingHeader(p, this);
}

// ---- empty states ---------------------------------------------------------------------------

GraphEmptyTexts graphEmptyTexts(bool hasItems, bool nothingConnected)
{
    // Tested first, so it wins over hasItems: with both flags true the title is "Nothing is
    // connected yet", and with hasItems alone it is the one about filters.
    if (nothingConnected)
        return {QStringLiteral("Nothing is connected yet"),
                QStringLiteral("Link a task to a project, or mention a note in another, and it will show up here.")};
    if (hasItems)
        return {QStringLiteral("No items match these filters"),
                QStringLiteral("Adjust connection settings or restore every item type.")};
    return {QStringLiteral("No connections yet"),
            QStringLiteral("Create tasks, notes, or contacts to see how they connect")};
}

GraphEmptyState::GraphEmptyState(bool hasItems, bool nothingConnected, std::function<void()> onShowEverything,
                                 QWidget *header, QWidget *parent)
    : QWidget(parent), m_header(header)
{
    setObjectName(QStringLiteral("graphEmptyState"));
    const GraphEmptyTexts texts = graphEmptyTexts(hasItems, nothingConnected);
    // The button depends on hasItems alone, so it also comes with the "Nothing is connected yet"
    // texts when both flags are true. Otherwise m_button stays null, and showEverythingButton()
    // returns null.
    if (hasItems) {
        m_button = new QPushButton(QStringLiteral("Show everything"));
        m_button->setObjectName(QStringLiteral("graphShowEverything"));
        theme::setButtonVariant(m_button, theme::ButtonVariant::filled);
        // "restore": the filters go back to every item.
        m_button->setIcon(icons::icon(0xE534, 18, theme::appColorsOf(this).surface));
        m_button->setMinimumHeight(44);
        // The callback moves into the lambda, so the parameter must not be used after this. An
        // empty callback is allowed, and the click then does nothing.
        QObject::connect(m_button, &QPushButton::clicked, this, [onShowEverything = std::move(onShowEverything)] {
            if (onShowEverything)
                onShowEverything();
        });
    }
    logo::EmptyStateOptions options;
    options.icon = kGraphEmblem;
    options.iconSize = 64;
    options.title = texts.title;
    options.subtitle = texts.message;
    options.action = m_button;
    m_view = new logo::EmptyStateView(options, this);
    // Comes after the view is made: the header becomes a sibling of the view, and raise() puts it
    // on top so that it gets the mouse. From here on this widget owns and deletes it.
    if (m_header) {
        m_header->setParent(this);
        m_header->raise();
    }
}

void GraphEmptyState::resizeEvent(QResizeEvent *event)
{
    m_view->setGeometry(rect());
    if (m_header) {
        // 16 px stay free on both sides, up to a width of 480: a 360 px widget gives 328, an 800
        // px one gives 480, and one below 32 px gives 0 rather than a negative width.
        const int width = std::max(0, std::min(480, this->width() - 32));
        // A header that wraps is asked for its height at this very width; otherwise its size hint
        // decides.
        m_header->setGeometry(16, 16, width, m_header->hasHeightForWidth() ? m_header->heightForWidth(width)
                                                                           : m_header->sizeHint().height());
    }
    QWidget::resizeEvent(event);
}

// ---- legend ---------------------------------------------------------------------------------

GraphLegendContents::GraphLegendContents(const GraphLegendInputs &inputs, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("graphLegendContents"));
    // Colours are read once, here, and there is no method to change the contents later. A changed
    // legend means a new GraphLegendContents.
    const theme::AppColors colors = theme::appColorsOf(parent ? parent : this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 12);
    column->setSpacing(3);
    // `grouped` changes two things that have to agree: this title, and below it what a larger dot
    // is said to mean.
    column->addWidget(sectionTitle(inputs.grouped ? QStringLiteral("Groups") : QStringLiteral("Item types"),
                                       colors.textMuted));
    for (const QString &kind : inputs.kinds)
        column->addWidget(legendRow(new NodeSwatch(kind), entities::entityKindLabelOrFallback(kind), colors.text));
    column->addWidget(legendRow(new LegendMark(LegendMark::Kind::sizes),
                                inputs.grouped ? QStringLiteral("Larger = holds more")
                                               : QStringLiteral("Larger = more connections"),
                                colors.text));
    // A section that isn't wanted leaves out its gap and title as well as its rows. With both
    // flags off, the legend ends after the size row.
    if (inputs.showState) {
        column->addSpacing(4);
        column->addWidget(sectionTitle(QStringLiteral("State"), colors.textMuted));
        column->addWidget(legendRow(new NodeSwatch(QStringLiteral("task"), true), QStringLiteral("Completed"), colors.text));
    }
    if (inputs.showConnections) {
        column->addSpacing(4);
        column->addWidget(sectionTitle(QStringLiteral("Connections"), colors.textMuted));
        column->addWidget(legendRow(new LegendMark(LegendMark::Kind::solid), QStringLiteral("Solid = established"), colors.text));
        column->addWidget(legendRow(new LegendMark(LegendMark::Kind::dashed), QStringLiteral("Dashed = possible"), colors.text));
    }
}

GraphLegendOverlay::GraphLegendOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("graphLegendOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The panel starts with a count of 0 and no builder; setGraph() supplies both.
    m_panel = new pickers::GraphLegendPanel({0, {}, theme::textScaleOf(this)}, this);
    m_notePill = new QWidget(this);
    m_notePill->setObjectName(QStringLiteral("graphStatusNote"));
    // The pill leaves its background to the overlay, whose event() paints it from the pill's
    // geometry.
    m_notePill->setAttribute(Qt::WA_StyledBackground, false);
    auto *pillLayout = new QHBoxLayout(m_notePill);
    pillLayout->setContentsMargins(8, 4, 8, 4);
    // The colour is left unset here; event() supplies it on a style or palette change.
    m_note = new theme::TextLabel(QString(), theme::TextStyle{11, 500, 0, 1.3, QColor()});
    pillLayout->addWidget(m_note);
    m_notePill->hide();
}

void GraphLegendOverlay::setGraph(const GraphData &graph)
{
    const GraphLegendInputs inputs = graphLegendInputs(graph);
    const std::optional<QString> note = graphStatusNote(graph);
    // The flag is needed for the first graph: its inputs may equal the default ones, and without
    // the flag the panel would then get no builder. Later graphs with equal inputs leave the panel
    // alone.
    if (!m_hasInputs || !(inputs == m_inputs)) {
        m_inputs = inputs;
        m_hasInputs = true;
        // The builder keeps its own copy, so it doesn't depend on this call's locals or on a later
        // change of m_inputs.
        const GraphLegendInputs shown = inputs;
        m_panel->setInputs({int(inputs.kinds.size()),
                            [shown, this] { return static_cast<QWidget *>(new GraphLegendContents(shown, this)); },
                            theme::textScaleOf(this)});
    }
    m_note->setText(note.value_or(QString()));
    m_notePill->setVisible(note.has_value());
    // Has to follow both updates, since the note's place depends on the panel's height and its
    // size on the new text.
    relayout();
}

QString GraphLegendOverlay::statusNote() const
{
    // isVisible() is false while a parent is hidden, so the text is checked too and the note can
    // be read before the overlay is on screen.
    return m_notePill->isVisible() || !m_note->text().isEmpty() ? m_note->text() : QString();
}

QSize GraphLegendOverlay::sizeHint() const
{
    const QSize panel = m_panel->isVisible() ? m_panel->sizeHint() : QSize();
    const QSize note = m_note->text().isEmpty() ? QSize() : m_notePill->sizeHint();
    // The gap counts only when both parts are there: a 200 x 100 panel and a 150 x 22 note give
    // 200 x 130. relayout() uses the same 8 px, and the two have to match.
    const int gap = !panel.isEmpty() && !note.isEmpty() ? 8 : 0;
    return QSize(std::max(panel.width(), note.width()), panel.height() + gap + note.height());
}

void GraphLegendOverlay::relayout()
{
    const QSize panel = m_panel->isVisible() ? m_panel->sizeHint() : QSize();
    // Without a visible panel the note moves up to the top edge.
    int y = 0;
    if (!panel.isEmpty()) {
        m_panel->setGeometry(0, 0, panel.width(), panel.height());
        y = panel.height() + 8;
    }
    if (!m_note->text().isEmpty()) {
        const QSize note = m_notePill->sizeHint();
        // A note wider than the overlay is cut to its width; the panel keeps the full size it asks
        // for.
        m_notePill->setGeometry(0, y, std::min(note.width(), std::max(0, width())), note.height());
    }
    // Tells the layout around the overlay to ask for sizeHint() again, as either part may have
    // changed size.
    updateGeometry();
}

bool GraphLegendOverlay::event(QEvent *event)
{
    // With no layout of its own, the overlay gets LayoutRequest when a child's size hint changes
    // and has to place the children itself. The event still goes on to QWidget below.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        relayout();
    if (event->type() == QEvent::Paint) {
        // The note's pill: the surface at 85 %, 6 px corners.
        if (m_notePill->isVisible()) {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(theme::appColorsOf(this).surface, 0.85));
            p.drawRoundedRect(QRectF(m_notePill->geometry()), 6, 6);
        }
        // Paint ends here without reaching paintEvent(). Qt paints child widgets after their
        // parent, so the note's text lies over the pill.
        return true;
    }
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        m_note->setStyle(theme::TextStyle{11, 500, 0, 1.3, theme::appColorsOf(this).textMuted});
    return QWidget::event(event);
}

} // namespace graph
