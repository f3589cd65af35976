/*
 * Builds the header, divider and body once, then lets two watches drive them: a new route location
 * refreshes the header alone, while new content goes through showContent(). That method keeps the
 * view if the switch key is unchanged; otherwise it flushes and deletes the old view and builds
 * the next. When a visible view is replaced, its picture stays in m_leaving while m_fade drives
 * both opacities, and the end of the animation removes picture and effect. The header texts depend
 * on m_content and m_location together, so both paths call syncHeader().
 */
#include "app/features/panels/ui/detail_panel_view.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/leaving_picture.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/panels/state/panel_units.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace panels {

namespace {

constexpr char32_t kBackGlyph = 0xE092;     // arrow_back
constexpr char32_t kOpenFullGlyph = 0xE45C; // open_in_new
constexpr char32_t kCollapseGlyph = 0xE15F; // chevron_right
constexpr int kHeaderHeight = 48;
constexpr std::chrono::milliseconds kFade{200};

feedback::GlyphView *glyph(char32_t code, int size)
{
    return new feedback::GlyphView(code, size, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; });
}

// The icon carries no text, so the label also serves as the tooltip.
interaction::Pressable *iconButton(char32_t code, const QString &label, QWidget *parent)
{
    auto *button = new interaction::Pressable(glyph(code, 18), parent);
    button->setLabel(label);
    button->setTooltipText(label);
    button->setCornerRadius(6);
    button->setMinimumTarget(28);
    return button;
}

// Lays every child over its whole area, the views stacked from the top.
class FillBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Runs only when the box itself is resized; a view added in between gets its geometry from
    // placeBody(). The search stops at direct children, as a deeper one would stretch the widgets
    // inside each view too.
    void resizeEvent(QResizeEvent *) override
    {
        for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

} // namespace

DetailPanelView::DetailPanelView(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_fade(new QVariantAnimation(this)), m_watch(container)
{
    setObjectName(QStringLiteral("detailPanelView"));
    const theme::Tokens &tokens = theme::tokensOf(this);
    auto *column = new QVBoxLayout(this);
    // The 1 px border on the left edge is painted.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setFixedHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(tokens.spacing.lg, 0, tokens.spacing.md, 0);
    row->setSpacing(tokens.spacing.sm);

    auto *backRow = new QWidget;
    auto *backLayout = new QHBoxLayout(backRow);
    backLayout->setContentsMargins(tokens.spacing.xs, 0, tokens.spacing.md, 0);
    backLayout->setSpacing(tokens.spacing.xs);
    backLayout->addWidget(glyph(kBackGlyph, 16));
    m_backLabel = new theme::TextLabel(QString(), theme::TextStyle{13, 500, 0, 1.3, {}}, backRow);
    m_backLabel->setObjectName(QStringLiteral("detailPanelBackLabel"));
    backLayout->addWidget(m_backLabel);
    m_back = new interaction::Pressable(backRow, m_header);
    m_back->setObjectName(QStringLiteral("detailPanelBack"));
    m_back->setCornerRadius(6);
    // The tap touches no widget itself: the changed content arrives through the watch set up at
    // the end of this constructor.
    m_back->setOnTap([this] { m_container.notifier(detailPanelContentProvider).clear(); });
    row->addWidget(m_back);

    // Only a starting icon; syncHeader() swaps it when the content's kind has another glyph.
    m_kindGlyph = glyph(detailKindGlyph(DetailPanelKind::todaysNote), 18);
    row->addWidget(m_kindGlyph);
    m_title = new theme::TextLabel(QString(), theme::TextStyle{14, 600, 0, 1.3, {}}, m_header);
    m_title->setObjectName(QStringLiteral("detailPanelTitle"));
    m_title->setMaxLines(1);
    row->addWidget(m_title, 1);

    m_openFull = iconButton(kOpenFullGlyph, QStringLiteral("Open full view"), m_header);
    m_openFull->setObjectName(QStringLiteral("detailPanelOpenFull"));
    m_openFull->setOnTap([this] { openFullView(); });
    row->addWidget(m_openFull);
    m_collapse = iconButton(kCollapseGlyph, collapsePanelLabel(), m_header);
    m_collapse->setObjectName(QStringLiteral("detailPanelCollapse"));
    // The argument differs from openFullView(), which passes false to hide the panel for now.
    m_collapse->setOnTap([this] {
        (void)m_container.read(panelLayoutCoordinatorProvider);
        m_container.notifier(panelLayoutCoordinatorProvider).hideDetailPanel(true);
    });
    row->addWidget(m_collapse);
    column->addWidget(m_header);

    // This widget draws nothing: paintEvent() finds it by its object name and fills its geometry,
    // so a changed name must change there too.
    auto *divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("detailPanelDivider"));
    divider->setFixedHeight(1);
    column->addWidget(divider);

    m_body = new FillBox(this);
    m_body->setObjectName(QStringLiteral("detailPanelBody"));
    column->addWidget(m_body, 1);

    // One value drives both layers: at t = 0.25 the old picture has opacity 0.75 and the new view
    // 0.25.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal t = value.toReal();
        // m_leaving is declared as a plain QWidget; the cast holds because showContent() stores
        // nothing but a LeavingPicture or null there.
        if (auto *leaving = static_cast<lifecycle::LeavingPicture *>(m_leaving))
            leaving->setOpacity(1 - t);
        if (m_view)
            if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_view->graphicsEffect()))
                effect->setOpacity(t);
    });
    // Removing the effect lets the settled view paint directly again instead of through an
    // off-screen image.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        delete m_leaving;
        m_leaving = nullptr;
        if (m_view)
            m_view->setGraphicsEffect(nullptr);
    });

    // The watches come last because their callbacks use the header, the body and m_fade created
    // above.
    m_watch.on(navigation::currentRouteLocationProvider, [this](const QString &location) {
        m_location = location;
        syncHeader();
    });
    m_watch.on(detailPanelContentProvider, [this](const DetailPanelContent &content) { showContent(content); });
}

// Both sources of callbacks are cut off first, so neither a provider change nor an animation step
// reaches a half-destroyed panel. The flush then runs while the view still exists.
DetailPanelView::~DetailPanelView()
{
    m_watch.clear();
    m_fade->stop();
    disconnect(m_fade, nullptr, this, nullptr);
    if (m_view)
        m_view->flushPendingEdits();
}

bool DetailPanelView::isFading() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

void DetailPanelView::showContent(const DetailPanelContent &content)
{
    // m_built keeps the default m_content from passing for an item that is already shown.
    const bool sameView = m_built && content.switchKey() == m_content.switchKey();
    // Stored even when the view stays, so that the header and openFullView() work with the latest
    // content.
    m_content = content;
    syncHeader();
    if (sameView && m_view)
        return;
    // The first build, and a change while the panel is not visible, switch at once without a fade.
    const bool fade = m_built && m_view && isVisible();
    m_built = true;

    // Stopping an animation before its end does not emit finished(), so the picture of an
    // interrupted fade has to be deleted here.
    m_fade->stop();
    delete m_leaving;
    m_leaving = nullptr;
    if (DetailContentView *old = m_view) {
        // Nothing typed may be lost with the view: it saves first, then goes.
        old->flushPendingEdits();
        if (fade)
            m_leaving = new lifecycle::LeavingPicture(old->grab(), m_body);
        // The picture was taken from the live view, so the delete must follow it. m_view is a
        // QPointer and becomes null by itself.
        delete old;
    }
    m_view = buildDetailContent(m_container, content);
    m_view->setParent(m_body);
    // setParent() leaves a widget hidden, hence the explicit show().
    m_view->show();
    if (m_leaving) {
        // Starting at 0 keeps the new view from flashing at full opacity before the first
        // animation step.
        auto *effect = new QGraphicsOpacityEffect(m_view);
        effect->setOpacity(0);
        m_view->setGraphicsEffect(effect);
        m_leaving->show();
        // The new view joined m_body after the picture and would cover it, so the picture is
        // raised back to the top.
        m_leaving->raise();
    }
    // Both children are new and m_body may not be resized for a while, so FillBox alone would not
    // place them.
    placeBody();
    if (m_leaving) {
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        lifecycle::playOrSettle(*m_fade, {kFade, QEasingCurve(QEasingCurve::Linear)});
    }
}

// An empty back text hides the back control altogether.
void DetailPanelView::syncHeader()
{
    const DetailPanelHeaderTexts texts = detailPanelHeaderTexts(m_content.kind, m_location);
    m_back->setVisible(!texts.back.isEmpty());
    m_backLabel->setText(texts.back);
    m_back->setLabel(texts.back);
    m_title->setText(texts.title);
    if (m_kindGlyph->glyph() != detailKindGlyph(m_content.kind)) {
        auto *next = glyph(detailKindGlyph(m_content.kind), 18);
        // replaceWidget() keeps the icon's place in the row and adopts the new widget, but leaves
        // the old one alive; it is deleted separately below.
        if (auto *row = qobject_cast<QHBoxLayout *>(m_header->layout()))
            delete row->replaceWidget(m_kindGlyph, next); // the old item is ours to free
        delete m_kindGlyph;
        m_kindGlyph = next;
    }
}

// Pushes the item's page, then hides the panel. A task with id "t1" gives "/tasks/t1"; an empty
// route or an absent router skips the push, yet the panel is still hidden.
void DetailPanelView::openFullView()
{
    QString route;
    switch (m_content.kind) {
    case DetailPanelKind::todaysNote:
        // Today's note's page, once its view holds the note.
        if (m_view)
            route = m_view->fullViewRoute();
        break;
    case DetailPanelKind::task: route = QStringLiteral("/tasks/") + m_content.id; break;
    case DetailPanelKind::note: route = QStringLiteral("/notes/") + m_content.id; break;
    }
    if (!route.isEmpty())
        if (toolkit::router::Router *router = navigation::appRouterOf(m_container))
            router->push(route);
    // Hidden for now; still requested at the next start.
    (void)m_container.read(panelLayoutCoordinatorProvider);
    m_container.notifier(panelLayoutCoordinatorProvider).hideDetailPanel(false);
}

void DetailPanelView::placeBody()
{
    const QRect area(QPoint(0, 0), m_body->size());
    if (m_view)
        m_view->setGeometry(area);
    if (m_leaving)
        m_leaving->setGeometry(area);
}

void DetailPanelView::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.fillRect(rect(), colors.surface);
    // Fills the 1 px column that the layout's left margin keeps free of children.
    p.fillRect(QRect(0, 0, 1, height()), colors.border);
    if (const QWidget *divider = findChild<QWidget *>(QStringLiteral("detailPanelDivider")))
        p.fillRect(divider->geometry(), colors.border);
}

} // namespace panels
