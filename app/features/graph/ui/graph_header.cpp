/*
 * Shows the graph's summary, controls and notices in one card, derived from the graph data and
 * five watched state values. Any change to these ends in refresh(), which recomputes the flags
 * first and then the summary, the buttons and the notices from them. Presses go the other way:
 * they call the owner's actions or write to the state container, and the card changes only when
 * that comes back through a watch or setData(). The find picker and the settings sheet run as
 * detached tasks, so the card may be gone before they end.
 */
#include "app/features/graph/ui/graph_header.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/ui/connections_settings_sheet.h"
#include "app/features/graph/ui/graph_colors.h"
#include "app/features/graph/ui/graph_item_finder.h"
#include "toolkit/async/detached.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace graph {

namespace {

constexpr char32_t kGroupedIcon = 0xF02C8;
constexpr char32_t kItemsIcon = 0xE6F7;
constexpr char32_t kSettingsIcon = 0xF0258;
constexpr char32_t kFindIcon = 0xF013D;
constexpr char32_t kFitAllIcon = 0xF627;

// The summary line, its figures in tabular widths so that they do not jump as they change.
class SummaryLine final : public QWidget {
public:
    // The expanding width lets the line fill the card, while its height stays at one text line.
    explicit SummaryLine(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("graphHeaderSummary"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setText(const QString &text)
    {
        m_text = text;
        // The text is painted by hand, so assistive technology can read it only through the
        // accessible name.
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    // Rounded up so that a fractional width such as 103.2 gets 104 px and the last glyph is not
    // cut.
    QSize sizeHint() const override { return {int(std::ceil(naturalWidth(style()))), int(std::ceil(style().linePixels()))}; }
    // A minimum width of 0 lets the card get narrower than the text; paintEvent() then fits the
    // runs into what is left.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const theme::TextStyle s = style().withColor(theme::appColorsOf(this).textMuted);
        double x = 0;
        // Draws the runs side by side, x being where the next one starts. Text runs are limited to
        // the remaining width, and the loop ends once the line is full.
        for (const Run &run : runs()) {
            if (run.digits) {
                structure::drawTabular(p, QPointF(x, 0), run.text, s);
                x += structure::tabularWidth(run.text, s);
            } else {
                // At least 1 px, so that the block never gets a zero or negative width.
                const theme::TextBlock block(run.text, s, std::max(1.0, width() - x), 1);
                block.draw(p, QPointF(x, 0), std::max(1.0, width() - x), Qt::AlignLeft);
                x += block.size().width();
            }
            if (x >= width())
                break;
        }
    }

private:
    struct Run {
        QString text;
        bool digits;
    };
    // Hides QWidget::style() inside this class. The colour stays unset because measuring does not
    // need it; paintEvent() adds the themed one.
    static theme::TextStyle style() { return theme::TextStyle{12, 400, 0, 1.35, QColor()}; }
    // Splits the text wherever digits meet other characters: "12 items, 455 possible" becomes
    // "12", " items, ", "455" and " possible". Joined in order, the runs give the text back, and
    // an empty text gives none.
    [[nodiscard]] std::vector<Run> runs() const
    {
        std::vector<Run> out;
        for (const QChar c : m_text) {
            const bool digit = c.isDigit();
            if (out.empty() || out.back().digits != digit)
                out.push_back({QString(), digit});
            out.back().text.append(c);
        }
        return out;
    }
    // Uses the same split and the same measures as paintEvent(), so the size hint agrees with what
    // is drawn. The width of 1e6 keeps a text run from being shortened while it is measured.
    [[nodiscard]] double naturalWidth(const theme::TextStyle &s) const
    {
        double total = 0;
        for (const Run &run : runs())
            total += run.digits ? structure::tabularWidth(run.text, s) : theme::TextBlock(run.text, s, 1e6, 1).size().width();
        return total;
    }

    QString m_text;
};

class NoticeGlyph final : public QWidget {
public:
    explicit NoticeGlyph(char32_t icon, QWidget *parent = nullptr) : QWidget(parent), m_icon(icon) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The pixmap is requested at each paint, so it takes the current theme's colour and the
        // screen's pixel ratio.
        p.drawPixmap(0, 0, icons::pixmap(m_icon, 14, theme::appColorsOf(this).textSubtle, devicePixelRatioF()));
    }

private:
    char32_t m_icon;
};

} // namespace

// ---- button -------------------------------------------------------------------------------

GraphHeaderButton::GraphHeaderButton(char32_t icon, const QString &label, std::function<void()> onPressed,
                                     QWidget *parent)
    : QWidget(parent), m_button(new controls::GlyphButton(icon, 20, label, std::move(onPressed), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setBox({12, 44, 22});
    m_button->setMinimumTarget(44);
    // Needed here because setActive(false) returns early on a new button and would leave the icon
    // without its role.
    recolour();
}

void GraphHeaderButton::setIcon(char32_t icon, const QString &label)
{
    m_button->setIcon(icon);
    // The tooltip is the only copy of the label; label() reads it back from there.
    m_button->setTooltip(label);
}

QString GraphHeaderButton::label() const
{
    return m_button->tooltip();
}

void GraphHeaderButton::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    recolour();
}

void GraphHeaderButton::recolour()
{
    // Passes the AppColors member to use rather than a resolved colour, so this class has no
    // colour of its own to update when the theme changes.
    m_button->setIconRole(m_active ? &theme::AppColors::text : &theme::AppColors::textMuted);
}

// ---- notice -------------------------------------------------------------------------------

GraphHeaderNotice::GraphHeaderNotice(char32_t icon, const QString &message, const QString &actionLabel,
                                     std::function<void()> onAction, QWidget *parent)
    : QWidget(parent), m_icon(icon)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_glyph = new NoticeGlyph(icon);
    row->addWidget(m_glyph, 0, Qt::AlignVCenter);
    // Built without a colour; restyle() at the end of the constructor supplies it.
    m_message = new theme::TextLabel(message, theme::TextStyle{11, 700, 0, 1.3, QColor()});
    m_message->setWordWrap(true);
    m_message->setMaxLines(2);
    // The label shows two lines at most, while the accessible name keeps the whole message.
    m_message->setAccessibleName(message);
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    m_action = new QPushButton(actionLabel);
    m_action->setObjectName(QStringLiteral("graphNoticeAction"));
    theme::setButtonVariant(m_action, theme::ButtonVariant::text);
    m_action->setMinimumSize(44, 44);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setAccessibleName(actionLabel + QStringLiteral(": ") + message);
    // The closure owns the action, and an empty one makes the button do nothing.
    QObject::connect(m_action, &QPushButton::clicked, this, [onAction = std::move(onAction)] {
        if (onAction)
            onAction();
    });
    row->addWidget(m_action, 0, Qt::AlignVCenter);
    restyle();
}

QString GraphHeaderNotice::message() const
{
    return m_message->text();
}

void GraphHeaderNotice::restyle()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // setStyle() takes a whole style, so the size, weight and line height have to match those
    // given in the constructor.
    m_message->setStyle(theme::TextStyle{11, 700, 0, 1.3, colors.textSubtle});
    theme::setButtonForeground(m_action, colors.accent);
}

void GraphHeaderNotice::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        restyle();
    QWidget::changeEvent(event);
}

// ---- card ---------------------------------------------------------------------------------

GraphHeaderCard::GraphHeaderCard(toolkit::state::Container &container, GraphHeaderActions actions, QWidget *parent)
    : QWidget(parent), m_container(container), m_actions(std::move(actions)), m_watch(container)
{
    setObjectName(QStringLiteral("graphHeaderCard"));
    // paintEvent() draws a rounded, slightly translucent card, so the area around its corners has
    // to let the canvas show through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 8, 10);
    column->setSpacing(2);
    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    m_title = new theme::TextLabel(QStringLiteral("Connections"), theme::TextStyle{22, 700, 0, 1.25, QColor()});
    m_title->setObjectName(QStringLiteral("graphHeaderTitle"));
    top->addWidget(m_title, 1, Qt::AlignVCenter);
    top->addSpacing(8);

    // m_flags is read when the button is pressed, so the request is for the opposite of the mode
    // shown at that moment. The flags themselves change later, in refresh().
    m_viewMode = new GraphHeaderButton(kItemsIcon, QStringLiteral("Group by project and area"), [this] {
        if (m_actions.viewMode)
            m_actions.viewMode(m_flags.grouped ? models::GraphViewMode::items : models::GraphViewMode::constellation);
    });
    m_settings = new GraphHeaderButton(kSettingsIcon, QStringLiteral("Connections settings"), [this] { openSettings(); });
    m_find = new GraphHeaderButton(kFindIcon, QStringLiteral("Find an item"), [this] { openFind(); });
    m_fitAll = new GraphHeaderButton(kFitAllIcon, QStringLiteral("Fit all"), [this] {
        if (m_actions.fitAll)
            m_actions.fitAll();
    });
    top->addWidget(m_viewMode, 0, Qt::AlignVCenter);
    top->addSpacing(4);
    top->addWidget(m_settings, 0, Qt::AlignVCenter);
    top->addSpacing(4);
    top->addWidget(m_find, 0, Qt::AlignVCenter);
    top->addWidget(m_fitAll, 0, Qt::AlignVCenter);
    column->addLayout(top);
    // Under the controls, across the card: a long summary ("… · 455 possible") keeps its room.
    auto *summary = new SummaryLine;
    m_summary = summary;
    // The row above is as tall as its 44 px buttons, which leaves a gap below the shorter title.
    // The negative spacing pulls the summary up into it.
    column->addSpacing(-8);
    column->addWidget(summary);
    m_noticeColumn = new QVBoxLayout;
    m_noticeColumn->setSpacing(0);
    column->addLayout(m_noticeColumn);

    // The values passed in are ignored, since refresh() reads all five together. A further
    // provider read there needs its own watch here, or the card would go stale.
    m_watch.on(graphWalkProvider, [this](const GraphWalkState &) { refresh(); });
    m_watch.on(graphViewModeProvider, [this](models::GraphViewMode) { refresh(); });
    m_watch.on(graphFiltersProvider, [this](const QSet<QString> &) { refresh(); });
    m_watch.on(graphShowOnlyConnectedProvider, [this](bool) { refresh(); });
    m_watch.on(graphShowWeakProvider, [this](bool) { refresh(); });
}

// Members are destroyed in reverse order of declaration, so m_watch goes first, before m_lifetime
// and the data that its callbacks use. The child widgets follow later, in QWidget's destructor.
GraphHeaderCard::~GraphHeaderCard() = default;

void GraphHeaderCard::setData(const GraphData &data)
{
    // Tests for the same object rather than equal content, so handing over the same graph again
    // costs no refresh.
    if (data.isSameObject(m_data))
        return;
    m_data = data;
    refresh();
}

void GraphHeaderCard::refresh()
{
    // Read once, so that the flags and the notices below describe the same walk.
    const GraphWalkState walk = m_container.read(graphWalkProvider);
    // Set before anything else, because the summary, the buttons, the notices and the later
    // presses all depend on these flags.
    m_flags = graphHeaderFlags(m_data, walk, m_container.read(graphViewModeProvider),
                               m_container.read(graphFiltersProvider), m_container.read(graphShowOnlyConnectedProvider),
                               m_container.read(graphShowWeakProvider));
    m_summaryText = graphSummaryLine(m_data, m_flags);
    // m_summary is declared as a QWidget because SummaryLine is local to this source; the
    // constructor puts nothing else there, which makes the cast valid.
    static_cast<SummaryLine *>(m_summary)->setText(m_summaryText);
    // The icon shows the current mode, while the label says what a press will do: the grouped icon
    // goes with "Show every item".
    m_viewMode->setIcon(m_flags.grouped ? kGroupedIcon : kItemsIcon,
                        m_flags.grouped ? QStringLiteral("Show every item") : QStringLiteral("Group by project and area"));
    m_viewMode->setActive(m_flags.grouped);
    m_settings->setActive(m_flags.settingsActive);
    m_find->setIcon(kFindIcon, m_flags.grouped ? QStringLiteral("Find a group") : QStringLiteral("Find an item"));

    const QList<GraphNoticeLine> notices = graphHeaderNotices(m_data, walk, m_flags);
    // Equal notices keep their widgets, so a refresh that changes only the summary does not take
    // the keyboard focus from a notice's button.
    if (notices == m_notices)
        return;
    m_notices = notices;
    // A notice's own click can lead here through runNotice() and a watch. Deleting the view at
    // once would destroy the button while it is still emitting clicked, hence deleteLater().
    for (GraphHeaderNotice *view : m_noticeViews)
        view->deleteLater();
    m_noticeViews.clear();
    for (const GraphNoticeLine &line : m_notices) {
        const GraphNoticeKind kind = line.kind;
        // The kind is captured by value because line refers into m_notices, which a later refresh
        // replaces.
        auto *view = new GraphHeaderNotice(line.icon, line.message, line.actionLabel, [this, kind] { runNotice(kind); });
        m_noticeColumn->addWidget(view);
        m_noticeViews.append(view);
    }
    updateGeometry();
    // The stack has no Qt layout and places the card itself when it gets a LayoutRequest. Posting
    // it lets this refresh finish before the card is measured again.
    if (parentWidget())
        QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
}

// Going back and leaving the grouped view are left to the owner's actions, which may be empty. The
// other two write to the container, and the watches then bring the change back to refresh().
void GraphHeaderCard::runNotice(GraphNoticeKind kind)
{
    switch (kind) {
    case GraphNoticeKind::focused:
        if (m_actions.back)
            m_actions.back();
        break;
    case GraphNoticeKind::hiddenItems:
        m_container.notifier(graphShowOnlyConnectedProvider).set(false);
        break;
    case GraphNoticeKind::grouped:
        if (m_actions.viewMode)
            m_actions.viewMode(models::GraphViewMode::items);
        break;
    case GraphNoticeKind::filters:
        resetGraphFilters(m_container);
        break;
    }
}

void GraphHeaderCard::openFind()
{
    // Taken before the picker opens, since the card can be destroyed while the picker is waiting
    // for a choice.
    const auto alive = m_lifetime.guard();
    QCoro::Task<std::optional<QString>> picking =
        showGraphFindPicker(this, m_data, m_selectedKey, m_flags.grouped ? QStringLiteral("group") : QStringLiteral("item"));
    // The lambda captures nothing on purpose: a coroutine keeps its parameters in its own frame,
    // but captures would live in the temporary lambda and be gone after the first suspension.
    toolkit::async::runDetached(
        [](QCoro::Task<std::optional<QString>> picking, toolkit::async::Lifetime::Guard alive,
           GraphHeaderCard *card) -> QCoro::Task<> {
            const std::optional<QString> chosen = co_await std::move(picking);
            // The guard is tested first, because card may be dereferenced only while it holds. An
            // empty choice leaves the focus as it is.
            if (alive && chosen && card->m_actions.focus)
                card->m_actions.focus(*chosen);
        }(std::move(picking), alive, this),
        QStringLiteral("[graph] find"));
}

void GraphHeaderCard::openSettings()
{
    // The builder captures the container instead of the card, so it does not depend on the card
    // still existing. The sheet gets the surface as its parent, which owns it.
    toolkit::state::Container *container = &m_container;
    toolkit::async::runDetached(overlay::showAdaptiveSurface(
                                    this,
                                    [container](overlay::Surface &surface) -> QWidget * {
                                        return new ConnectionsSettingsSheet(*container, &surface);
                                    },
                                    overlay::SurfaceIntent::compose),
                                QStringLiteral("[graph] connections settings"));
}

int GraphHeaderCard::heightForWidth(int width) const
{
    // The layout does the work, since the notices' messages wrap and need more height in a narrow
    // card.
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

QSize GraphHeaderCard::sizeHint() const
{
    // The height belongs to the full 480 px; a narrower card asks heightForWidth() instead, as
    // place() does.
    return QSize(kMostWidth, heightForWidth(kMostWidth));
}

void GraphHeaderCard::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the 1 px outline on pixel centres, so its straight sides stay sharp.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The shadow comes first, so that the card's surface covers its inner part.
    overlay::paintShadows(p, card, 12, {{withAlpha(colors.shadowColor, 0.06), QPointF(0, 4), 16, 0}});
    p.setPen(QPen(withAlpha(colors.text, 0.06), 1));
    p.setBrush(withAlpha(colors.surface, 0.96));
    p.drawRoundedRect(card, 12, 12);
}

// ---- overlay -------------------------------------------------------------------------------

void GraphHeaderOverlay::place(const QRect &area) const
{
    if (!m_card)
        return;
    // 32 is the 16 px margin on both sides: an area 400 px wide gives 368, one of 1,000 gives 480,
    // and one of 20 gives 0 instead of -12.
    const int width = std::max(0, std::min(GraphHeaderCard::kMostWidth, area.width() - 32));
    m_card->setGeometry(area.left() + 16, area.top() + 16, width, m_card->heightForWidth(width));
}

} // namespace graph
