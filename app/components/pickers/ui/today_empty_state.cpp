/*
 * Builds an empty-state view from the current inputs and the window's width class, and replaces it
 * whole when either changes what it shows. The add button exists only at non-compact widths. The
 * first show installs an event filter on the top-level window, so later window resizes are checked
 * against the stored m_compact, and a rebuild happens only when that flag flips.
 */
#include "app/components/pickers/ui/today_empty_state.h"

#include "app/components/interaction/ui/pressable.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace pickers {

namespace {

constexpr char32_t kAddTaskGlyph = 0xE047;

// A text button with the plus glyph in front.
class AddTaskButton final : public interaction::Pressable {
public:
    explicit AddTaskButton(QWidget *parent = nullptr) : interaction::Pressable(nullptr, parent)
    {
        setObjectName(QStringLiteral("todayAddTask"));
        setLabel(QStringLiteral("Add task"));
        setCornerRadius(8);
        // Left margin 12, glyph 18, gap 6, the text, right margin 12. The text therefore starts at
        // 12 + 18 + 6 = 36, and the fixed parts add up to the 48 that paintEvent subtracts from
        // the width to get the text's room. The width is rounded up so the label is not elided.
        setFixedSize(12 + 18 + 6 + int(std::ceil(lineWidth(QStringLiteral("Add task"), style()))) + 12, 36);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        interaction::Pressable::paintEvent(event);
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        paintGlyph(p, kAddTaskGlyph, 18, colors.accent, 12, height() / 2.0);
        paintLine(p, QStringLiteral("Add task"), style().withColor(colors.accent), 36, height() / 2.0, width() - 48);
    }

private:
    static theme::TextStyle style() { return theme::TextStyle{14, 600, 0, 1.2, QColor()}; }
};

} // namespace

TodayEmptyState::TodayEmptyState(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_chosenTitle(m_inputs.title),
      m_chosenMessage(m_inputs.message)
{
    setObjectName(QStringLiteral("todayEmptyState"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    // This widget has no laid-out size yet, so the parent is asked when there is one; showEvent
    // checks again.
    m_compact = overlay::isCompactWidth(parent ? parent : this);
    rebuild();
}

void TodayEmptyState::setInputs(Inputs inputs)
{
    // The pair stays the one chosen at creation.
    const bool changed = inputs.noTasksAtAll != m_inputs.noTasksAtAll;
    // Stored even when nothing is rebuilt: the button reads m_inputs.onAddTask at the tap, so a
    // new callback takes effect at once.
    m_inputs = std::move(inputs);
    if (changed)
        rebuild();
}

bool TodayEmptyState::hasAddButton() const
{
    return m_view && m_view->action() != nullptr;
}

void TodayEmptyState::rebuild()
{
    if (m_view) {
        // deleteLater waits for the event loop, so the old view is hidden now and does not show
        // beside its successor.
        m_view->hide();
        m_view->deleteLater();
    }
    logo::EmptyStateOptions options;
    options.iconSize = 64;
    if (m_inputs.noTasksAtAll) {
        options.title = QStringLiteral("Start with one thing.");
        options.subtitle = QStringLiteral(
            "Add whatever you do not want to lose track of. Varnoset connects it to the rest as you go.");
    } else {
        options.title = m_chosenTitle;
        options.subtitle = m_chosenMessage;
    }
    if (!m_compact) {
        auto *add = new AddTaskButton;
        add->setOnTap([this] {
            if (m_inputs.onAddTask)
                m_inputs.onAddTask();
        });
        options.action = add;
    }
    m_view = new logo::EmptyStateView(std::move(options), this);
    layout()->addWidget(m_view);
}

void TodayEmptyState::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on every show, since the widget may have moved to another window; installing the same
    // filter twice on one object does not double the calls.
    if (QWidget *top = window(); top && top != this)
        top->installEventFilter(this);
    const bool compact = overlay::isCompactWidth(this);
    if (compact != m_compact) {
        m_compact = compact;
        rebuild();
    }
}

bool TodayEmptyState::eventFilter(QObject *watched, QEvent *event)
{
    // A former window may still carry the filter; comparing with window() ignores its resizes.
    if (watched == window() && event->type() == QEvent::Resize) {
        const bool compact = overlay::isCompactWidth(this);
        if (compact != m_compact) {
            m_compact = compact;
            rebuild();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pickers
