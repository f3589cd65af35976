/*
 * Builds the five pages of the stack once and then only switches between them; the header's show()
 * picks which one from the list's state. Each switch records m_shown beside the current widget, so
 * the two have to change together. Only the error content is rebuilt, since it carries one
 * failure's exception and reload.
 */
#include "app/features/people/ui/item_page_states.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/loading/ui/list_loading_placeholder.h"
#include "app/features/tasks/tasks_module.h"

#include <QVBoxLayout>

namespace people {

ItemPageStates::ItemPageStates(const QString &loadingLabel, QWidget *notFound, QWidget *content, QWidget *parent)
    : QStackedWidget(parent), m_notFound(notFound), m_content(content)
{
    loading::ListLoadingPlaceholderInputs inputs;
    inputs.label = loadingLabel;
    m_loading = new loading::ListLoadingPlaceholder(inputs, this);
    addWidget(m_loading);
    m_errorPage = new QWidget(this);
    (void)new QVBoxLayout(m_errorPage);
    addWidget(m_errorPage);
    m_empty = new QWidget(this);
    addWidget(m_empty);
    addWidget(m_notFound);
    addWidget(m_content);
    setCurrentWidget(m_loading);
}

void ItemPageStates::showLoading()
{
    m_shown = Shown::loading;
    setCurrentWidget(m_loading);
}

void ItemPageStates::showError(const std::exception_ptr &error, std::function<void()> reload)
{
    m_shown = Shown::error;
    // Deleting the old view also takes it out of the layout, so errors never pile up; on the first
    // error the pointer is null and this does nothing.
    delete m_errorContent;
    m_errorContent = new feedback::ErrorView(error, std::move(reload), false, m_errorPage);
    m_errorPage->layout()->addWidget(m_errorContent);
    setCurrentWidget(m_errorPage);
}

void ItemPageStates::showMissing(toolkit::state::Container &container, const QString &id)
{
    m_shown = tasks::isPendingDelete(container, id) ? Shown::pendingDelete : Shown::notFound;
    setCurrentWidget(m_shown == Shown::pendingDelete ? m_empty : m_notFound);
}

void ItemPageStates::showItem()
{
    m_shown = Shown::item;
    setCurrentWidget(m_content);
}

} // namespace people
