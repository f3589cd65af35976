/*
 * Keeps one row of widgets in step with the selection of a single list key and runs one bulk
 * action at a time. The count arrives through m_watch and the ids through setAllIds; both end in
 * refresh(), which derives texts, enabled states and visibility from m_count, m_allIds and
 * m_processing. The exit and select buttons write to the selection notifier, not to the bar's own
 * fields. A press on an action button enters runAction, which reads the selection afresh, switches
 * the bar to its processing form, awaits the handler and switches back.
 */
#include "app/features/task_actions/ui/selection_action_bar.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/task_actions/ui/task_action_glyphs.h"
#include "app/features/task_actions/ui/task_row_actions.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace task_actions {

namespace {

constexpr int kBarHeight = 48;
constexpr int kBarIconSize = 20;

} // namespace

SelectionActionBar::SelectionActionBar(toolkit::state::Container &container, QString listKey,
                                       QList<BulkAction> actions, QWidget *parent)
    : QWidget(parent), m_container(container), m_listKey(std::move(listKey)),
      m_actions(std::move(actions)), m_watch(container)
{
    setObjectName(QStringLiteral("selectionActionBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(8);

    auto *exit = new controls::GlyphButton(glyph::exitSelection, kBarIconSize, QStringLiteral("Exit selection"), [this] {
        m_watch.notifier(tasks::listSelectionProvider).clearSelection(m_listKey);
    });
    exit->setObjectName(QStringLiteral("exitSelection"));
    // A role, not a colour: the bar may be built before the window takes its theme.
    exit->setIconRole(&theme::AppColors::text);
    row->addWidget(exit);

    m_countLabel = new QLabel;
    m_countLabel->setObjectName(QStringLiteral("selectedCount"));
    QFont bold = m_countLabel->font();
    bold.setWeight(QFont::Bold);
    m_countLabel->setFont(bold);
    row->addWidget(m_countLabel);

    m_selectAll = new QPushButton;
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    theme::setButtonVariant(m_selectAll, theme::ButtonVariant::text);
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        tasks::ListSelectionNotifier &selection = m_watch.notifier(tasks::listSelectionProvider);
        // The same test as in refresh(), so a click does what the label says: with 3 ids, a count
        // of 3 deselects and a count of 2 selects all. Without the isEmpty() check an empty list
        // would pass as fully selected, since 0 == 0.
        if (!m_allIds.isEmpty() && m_count == m_allIds.size())
            selection.deselectAll(m_listKey);
        else
            selection.selectAll(m_listKey, m_allIds);
    });
    row->addWidget(m_selectAll);

    m_spinner = new loading::LoadingSpinner(16);
    m_spinner->setObjectName(QStringLiteral("processingSpinner"));
    m_spinner->hide();
    row->addWidget(m_spinner);
    m_processingLabel = new QLabel(QStringLiteral("Processing…"));
    m_processingLabel->setObjectName(QStringLiteral("processingLabel"));
    m_processingLabel->hide();
    row->addWidget(m_processingLabel);
    row->addStretch(1);

    for (int i = 0; i < m_actions.size(); ++i) {
        const BulkAction &action = m_actions[i];
        // The button holds an index, not the action. runAction uses it for both m_actions and
        // m_buttons, so the two lists must keep the same order and length.
        auto *button = new controls::GlyphButton(action.icon, kBarIconSize, action.label, [this, i] {
            toolkit::async::runDetached(runAction(i), QStringLiteral("[BulkActionConfigs] bar action"));
        });
        button->setObjectName(QStringLiteral("bulkAction"));
        button->setIconRole(&theme::AppColors::text);
        button->setIconColor(action.color);
        row->addWidget(button);
        m_buttons.push_back(button);
    }

    // Registered after the widgets exist, because the callback's refresh() dereferences them.
    m_watch.on(tasks::selectedCountProvider(m_listKey), [this](int count) {
        m_count = count;
        refresh();
    });
}

QSize SelectionActionBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), kBarHeight};
}

void SelectionActionBar::setAllIds(QStringList ids)
{
    m_allIds = std::move(ids);
    refresh();
}

void SelectionActionBar::refresh()
{
    m_countLabel->setText(QStringLiteral("%1 selected").arg(m_count));
    const bool all = !m_allIds.isEmpty() && m_count == m_allIds.size();
    m_selectAll->setText(all ? QStringLiteral("Deselect all") : QStringLiteral("Select all"));
    for (controls::GlyphButton *button : m_buttons)
        button->setEnabled(m_count >= 1);
    m_countLabel->setVisible(!m_processing);
    m_selectAll->setVisible(!m_processing);
    m_spinner->setVisible(m_processing);
    m_processingLabel->setVisible(m_processing);
    for (controls::GlyphButton *button : m_buttons)
        button->setVisible(!m_processing);
}

void SelectionActionBar::setProcessing(bool processing)
{
    m_processing = processing;
    refresh();
}

QCoro::Task<> SelectionActionBar::runAction(int actionIndex)
{
    // m_processing is set before the handler starts, so a second press during a run ends here.
    if (m_processing || actionIndex < 0 || actionIndex >= m_actions.size())
        co_return;
    const QSet<QString> selected = m_container.read(tasks::selectedIdsProvider(m_listKey));
    if (selected.isEmpty())
        co_return;
    // The bar can be destroyed while the handler is suspended; after the await, members are
    // touched only if this guard still holds.
    const auto guard = m_lifetime.guard();
    // Measured before setProcessing() hides the buttons and the row is laid out again.
    const QRectF anchor = windowRectOf(this, m_buttons[actionIndex]->geometry());
    // A copy in the coroutine's frame, so the handler and its captures survive even if m_actions
    // goes away with the bar.
    const BulkAction action = m_actions[actionIndex];
    setProcessing(true);
    try {
        QCoro::Task<> running = action.handler(anchor, tasks::inDisplayOrder(selected, m_allIds));
        co_await std::move(running);
    } catch (...) {
        if (guard)
            setProcessing(false);
        // The bar is usable again by now; the error goes on to whoever awaits or detached the
        // task.
        throw;
    }
    if (guard)
        setProcessing(false);
}

} // namespace task_actions
