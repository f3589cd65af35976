/*
 * Wraps the assistant's content widget so that its users deal with one type, whichever content is
 * inside. The constructor fills in default routing functions, then asks the registered builder for
 * the content, or makes the placeholder if none is set. History calls go through the functions
 * held in m_content. The builder is read once per host, so setAssistantContentBuilder has to run
 * before a host is made to affect it.
 */
#include "app/features/panels/ui/assistant_content_host.h"

#include "app/features/assistant/assistant_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/panels/ui/assistant_chat_placeholder.h"

#include "toolkit/router/router.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace panels {

namespace {

AssistantContentBuilder &builder()
{
    static AssistantContentBuilder held;
    return held;
}

AssistantContent placeholder(toolkit::state::Container &container, AssistantContentInputs inputs)
{
    // The actions reach the placeholder they belong to, made right after them.
    auto chat = std::make_shared<QPointer<AssistantChatPlaceholder>>();
    AssistantChatPlaceholder::Actions actions;
    actions.close = std::move(inputs.close);
    // The shared pointer box is still null here and is filled once the placeholder is constructed;
    // it reads null again after the widget is destroyed, hence the test on each call.
    actions.toggleHistory = [chat] {
        if (*chat)
            (*chat)->setShowHistory(!(*chat)->showsHistory());
    };
    toolkit::state::Container *state = &container;
    actions.newConversation = [state, chat] {
        state->notifier(assistant::aiPanelSessionIdProvider).set(std::nullopt);
        if (*chat)
            (*chat)->setShowHistory(false);
    };
    *chat = new AssistantChatPlaceholder(std::move(actions));
    QPointer<AssistantChatPlaceholder> made = *chat;
    return {made, [made] { return made && made->showsHistory(); },
            [made](bool show) {
                if (made)
                    made->setShowHistory(show);
            }};
}

} // namespace

void setAssistantContentBuilder(AssistantContentBuilder build)
{
    builder() = std::move(build);
}

AssistantContentHost::AssistantContentHost(toolkit::state::Container &container, AssistantContentInputs inputs,
                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("assistantContentHost"));
    toolkit::state::Container *state = &container;
    // Defaults go in before inputs is moved away below; functions the caller gave are kept. The
    // router is looked up on each call.
    if (!inputs.openRoute)
        inputs.openRoute = [state](const QString &route) { navigation::appRouter(*state)->push(route); };
    if (!inputs.routeLocation)
        inputs.routeLocation = [state] { return navigation::appRouter(*state)->location(); };
    m_content = builder() ? builder()(container, std::move(inputs)) : placeholder(container, std::move(inputs));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout gives the content this host as parent, so it is destroyed with the host.
    column->addWidget(m_content.widget);
}

bool AssistantContentHost::showsHistory() const
{
    // The content may come without this function; the history then counts as closed.
    return m_content.showsHistory && m_content.showsHistory();
}

void AssistantContentHost::setShowHistory(bool show)
{
    if (m_content.setShowHistory)
        m_content.setShowHistory(show);
}

} // namespace panels
