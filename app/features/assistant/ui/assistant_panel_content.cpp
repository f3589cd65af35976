/*
 * Runs the assistant panel: a header, a banner, one of three bodies (home, conversation, history)
 * and a composer. The id of the open session lives in a provider, not in the panel: choosing,
 * starting or deleting a conversation writes it there, and the watch on it stores a copy and calls
 * syncBody to pick the body. Text goes from the composer, a tile or a suggestion to
 * sendToAssistant, which creates a session if none is open and passes the message to the chat
 * stream. The coroutines can outlast the panel.
 */
#include "app/features/assistant/ui/assistant_panel_content.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/mention_text/ui/mention_field.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/chat_stream.h"
#include "app/features/assistant/state/chat_units.h"
#include "app/features/assistant/ui/assistant_home_card.h"
#include "app/features/assistant/ui/chat_message_list.h"
#include "app/features/assistant/ui/chat_panel_parts.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/router/motion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace assistant {

namespace ts = toolkit::state;

namespace {

constexpr char32_t kPanelHistoryGlyph = 0xF102; // history
constexpr char32_t kPanelBackGlyph = 0xF572;    // arrow_back
constexpr char32_t kPanelNewGlyph = 0xE047;     // add
constexpr char32_t kPanelCloseGlyph = 0xE16A;   // close
constexpr char32_t kPanelLearnedGlyph = 0xEEA9; // auto_awesome
constexpr int kPanelHeaderHeight = 48;
constexpr int kComposerMaxLines = 4;

// The label serves as the tooltip too. The glyph's colour is a function of the widget, so it is
// looked up in the current theme and not fixed when the button is made. setShowHistory later
// reaches the glyph as the button's child to swap it.
interaction::Pressable *panelHeaderButton(char32_t code, const QString &label, std::function<void()> action, QWidget *parent)
{
    auto *glyph = new feedback::GlyphView(code, 18, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; });
    auto *button = new interaction::Pressable(glyph, parent);
    button->setLabel(label);
    button->setTooltipText(label);
    button->setCornerRadius(6);
    button->setMinimumTarget(28);
    button->setOnTap(std::move(action));
    return button;
}

// Starts a coroutine from a plain callback that cannot wait for it; the caller goes on as soon as
// the task first suspends.
void runPanelTask(QCoro::Task<> task)
{
    toolkit::async::runDetached(std::move(task), QStringLiteral("assistant panel"));
}

} // namespace

// ---- composer ------------------------------------------------------------------------------

ChatComposer::ChatComposer(ts::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_container(container), m_inputs(std::move(inputs)), m_button(new SendStopButton(this))
{
    setObjectName(QStringLiteral("chatComposer"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 4, 4);
    row->setSpacing(4);
    // The quick add's field through the seam the shell fills: "@" only, Enter sends.
    mention_text::MentionFieldSettings field;
    field.hint = m_inputs.hint;
    field.style = theme::TextStyle{14, 400};
    field.minLines = 1;
    field.maxLines = kComposerMaxLines;
    // Text and mentions are reported separately but stored as one draft, so both lead to
    // changed().
    field.onChanged = [this](const QString &) { changed(); };
    field.onMentionsChanged = [this](const QList<mention_text::MentionSpan> &) { changed(); };
    field.onSubmitted = [this] {
        // Enter with the list open and nothing in it neither sends nor inserts.
        if (!m_field->mentionListOpen())
            submit();
    };
    field.popupAnchor = this;
    m_field = mention_text::makeMentionField(container, std::move(field), this);
    m_field->setObjectName(QStringLiteral("chatComposerField"));
    m_field->setAccessibleName(m_inputs.hint);
    m_field->setTabChangesFocus(true);
    m_field->installEventFilter(this);
    // One line of text stands level with the button's middle; more lines grow upwards from there.
    auto *fieldColumn = new QVBoxLayout;
    // Half of the height the button has over the field goes under the field: a button of 36 px and
    // a field of 20 px would give 8 px. The result is held at 0 or more for a field taller than
    // the button. It is measured here, while the field has its starting height.
    fieldColumn->setContentsMargins(0, 0, 0, std::max(0, (m_button->sizeHint().height() - m_field->height()) / 2));
    fieldColumn->addWidget(m_field);
    row->addLayout(fieldColumn, 1);
    row->setAlignment(fieldColumn, Qt::AlignBottom);
    row->addWidget(m_button, 0, Qt::AlignBottom);
    // Runs between 0 and 1 as the strength of the focus ring; eventFilter chooses the direction
    // and paintEvent reads the value.
    m_focus.setDuration(200);
    m_focus.setStartValue(0.0);
    m_focus.setEndValue(1.0);
    m_focus.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&m_focus, &QVariantAnimation::valueChanged, this, [this] { update(); });

    // The draft outlives the composer.
    const ChatInputDraft draft = m_container.read(chatInputDraftProvider);
    if (!draft.text.isEmpty() || !draft.mentions.isEmpty())
        m_field->setContent(draft.text, draft.mentions);
    // Gives the button its first inputs, which is needed even when there was no draft to put back.
    syncButton();
}

ChatComposer::~ChatComposer() = default;

QString ChatComposer::text() const
{
    return m_field->text();
}

QList<mention_text::MentionSpan> ChatComposer::mentions() const
{
    return m_field->mentionSpans();
}

// Text of spaces or line breaks alone does not count, and nothing can be sent while a reply
// streams, though the user can go on typing.
bool ChatComposer::canSend() const
{
    return !m_streaming && !text().trimmed().isEmpty();
}

void ChatComposer::setStreaming(bool streaming)
{
    m_streaming = streaming;
    syncButton();
}

// An empty function means there is nothing to stop; the button is given its inputs again because
// it holds a copy of them.
void ChatComposer::setStop(std::function<void()> stop)
{
    m_inputs.stop = std::move(stop);
    syncButton();
}

// Clears the stored draft along with the field, so a caller that may need the text back has to
// read the draft before this call.
void ChatComposer::clear()
{
    restore(QString(), {});
}

void ChatComposer::restore(const QString &text, const QList<mention_text::MentionSpan> &mentions)
{
    m_field->setContent(text, mentions);
    // Called directly so that the draft and the button match the new content whether or not the
    // field reports a change made by code.
    changed();
}

void ChatComposer::changed()
{
    m_container.notifier(chatInputDraftProvider).set(ChatInputDraft{text(), mentions()});
    syncButton();
}

void ChatComposer::syncButton()
{
    // The button's inputs are replaced as a whole, so every change of text, streaming or stop
    // comes through here and none of them can be left behind at an old value.
    SendStopButton::Inputs inputs;
    inputs.canSend = canSend();
    inputs.streaming = m_streaming;
    inputs.send = [this] { submit(); };
    inputs.stop = m_inputs.stop;
    m_button->setInputs(std::move(inputs));
}

// Reached by Enter as well as by the button, so canSend is tested again here and not left to the
// button's state. The field is not cleared here: that is done by the receiver, sendToAssistant,
// once it has accepted the message.
void ChatComposer::submit()
{
    if (!canSend() || !m_inputs.send)
        return;
    // The mentions keep their places in the untrimmed text.
    m_inputs.send(text().trimmed(), mentions());
    // Returns the focus after a click on the button, so the next message can be typed straight
    // away.
    m_field->setFocus(Qt::OtherFocusReason);
}

bool ChatComposer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Turning the direction of a running animation makes it go back from where it is, so a
        // quick change of focus does not make the ring jump. With reduced motion the time is set
        // straight to the end or the start.
        m_focus.setDirection(event->type() == QEvent::FocusIn ? QAbstractAnimation::Forward
                                                               : QAbstractAnimation::Backward);
        if (toolkit::motion::reducedMotion())
            m_focus.setCurrentTime(event->type() == QEvent::FocusIn ? m_focus.duration() : 0);
        else
            m_focus.start();
        update();
    }
    // The filter just looks on; the event still reaches the field, which needs it for its cursor.
    return QWidget::eventFilter(watched, event);
}

void ChatComposer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal focus = m_focus.currentValue().isValid() ? m_focus.currentValue().toReal() : 0.0;
    // The inset of 1 px leaves room for half of the 1.5 px ring, which would otherwise be cut at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setBrush(colors.surface);
    p.setPen(QPen(colors.border, 1));
    p.drawRoundedRect(box, 22, 22);
    if (focus > 0) {
        QColor ring = colors.accent;
        ring.setAlphaF(focus);
        p.setPen(QPen(ring, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 22, 22);
    }
}

// ---- the panel -----------------------------------------------------------------------------

AssistantPanelContent::AssistantPanelContent(ts::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_container(container), m_inputs(std::move(inputs)), m_watch(container)
{
    setObjectName(QStringLiteral("assistantPanelContent"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    // A docked panel keeps its leftmost pixel free for the border that paintEvent draws there;
    // children would cover it.
    column->setContentsMargins(m_inputs.docked ? 1 : 0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto *header = new QWidget(this);
    header->setFixedHeight(kPanelHeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 10, 0);
    row->setSpacing(4);
    m_title = new theme::TextLabel(QStringLiteral("Ask Varnoset"), theme::TextStyle{15, 600, 0, 1.3, {}}, header);
    m_title->setObjectName(QStringLiteral("assistantTitle"));
    row->addWidget(m_title, 1);
    m_historyButton = panelHeaderButton(kPanelHistoryGlyph, QStringLiteral("Chat history"), [this] { setShowHistory(!m_history); }, header);
    m_historyButton->setObjectName(QStringLiteral("assistantHistory"));
    row->addWidget(m_historyButton);
    // No session is created here: clearing the id leads to the home body, and sendToAssistant
    // creates the session with the first message. While the history is open the change of id
    // leaves it showing, so setShowHistory(false) is what brings the home card up.
    auto *newButton = panelHeaderButton(kPanelNewGlyph, QStringLiteral("New conversation"), [this] {
        m_container.notifier(aiPanelSessionIdProvider).set(std::nullopt);
        setShowHistory(false);
    }, header);
    newButton->setObjectName(QStringLiteral("assistantNewConversation"));
    row->addWidget(newButton);
    if (m_inputs.docked) {
        // Leaves the history before closing, so that a panel kept alive by its holder opens on the
        // chat the next time.
        m_closeButton = panelHeaderButton(kPanelCloseGlyph, QStringLiteral("Close (Esc)"), [this] {
            setShowHistory(false);
            if (m_inputs.close)
                m_inputs.close();
        }, header);
        m_closeButton->setObjectName(QStringLiteral("assistantClose"));
        row->addWidget(m_closeButton);
    }
    column->addWidget(header);

    // The banner of learned knowledge.
    m_banner = new QWidget(this);
    m_banner->setObjectName(QStringLiteral("knowledgeLearnedBanner"));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(16, 8, 10, 8);
    bannerRow->setSpacing(8);
    bannerRow->addWidget(new feedback::GlyphView(kPanelLearnedGlyph, 16, [](const QWidget *w) { return theme::appColorsOf(w).accent; }));
    m_bannerText = new theme::TextLabel(QString(), theme::TextStyle{13, 500, 0, 1.3, {}}, m_banner);
    bannerRow->addWidget(m_bannerText, 1);
    auto *review = new QPushButton(QStringLiteral("Review"), m_banner);
    review->setProperty("variant", QStringLiteral("text"));
    review->setCursor(Qt::PointingHandCursor);
    QObject::connect(review, &QPushButton::clicked, this, [this] {
        // The panel is asked to close before the route opens. Either callback may be empty and is
        // then passed over.
        if (m_inputs.close)
            m_inputs.close();
        if (m_inputs.openRoute)
            m_inputs.openRoute(QStringLiteral("/settings/knowledge"));
    });
    bannerRow->addWidget(review);
    m_banner->hide();
    column->addWidget(m_banner);

    // The body.
    auto *body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    column->addWidget(body, 1);

    // The notice and the composer.
    m_bottom = new QWidget(this);
    auto *bottom = new QVBoxLayout(m_bottom);
    bottom->setContentsMargins(12, 8, 12, 12);
    bottom->setSpacing(8);
    m_notice = new ChatErrorNotice(m_container, m_bottom);
    bottom->addWidget(m_notice);
    ChatComposer::Inputs composer;
    composer.hint = QStringLiteral("Message Varnoset\u2026");
    composer.send = [this](const QString &text, const QList<mention_text::MentionSpan> &mentions) {
        runPanelTask(sendToAssistant(text, mentions));
    };
    m_composer = new ChatComposer(m_container, std::move(composer), m_bottom);
    bottom->addWidget(m_composer);
    column->addWidget(m_bottom);

    m_fade.setDuration(200);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);

    // The watches are set up last because their callbacks use the banner, the composer and the
    // stack made above.
    m_watch.on(patchStatsProvider, [this](const ts::AsyncValue<PatchStats> &stats) {
        const std::optional<QString> text = learnedBannerText(pendingReviewCount(stats));
        if (text)
            m_bannerText->setText(*text);
        m_banner->setVisible(text.has_value() && !m_history);
        // The text is kept as a property, empty for none, so that setShowHistory can tell whether
        // to bring the banner back without reading the stats again.
        m_banner->setProperty("learned", text.value_or(QString()));
    });
    m_watch.on(aiPanelSessionIdProvider, [this](const std::optional<QString> &session) {
        // The copy is stored before syncBody, which chooses the body from it.
        m_sessionId = session;
        // Stop only reaches a reply of a conversation shown.
        m_composer->setStop(session ? std::function<void()>([this] {
            runPanelTask(m_container.notifier(chatStreamProvider).stop());
        }) : std::function<void()>());
        syncBody();
    });
    // Turns the composer's button between send and stop, and blocks sending from the field while a
    // reply runs.
    m_watch.on(chatStreamProvider, [this](const ChatStreamState &state) { m_composer->setStreaming(state.isStreaming); });
}

AssistantPanelContent::~AssistantPanelContent()
{
    // Stops the callbacks before the widgets they use are destroyed.
    m_watch.clear();
}

ChatMessageList *AssistantPanelContent::messageList() const
{
    return m_list;
}

ChatHistoryList *AssistantPanelContent::historyList() const
{
    return m_historyList;
}

AssistantHomeCard *AssistantPanelContent::homeCard() const
{
    return m_home;
}

// Switches the title, the button, the composer and the banner together, then the body. m_history
// is set first because syncBody reads it; a call with the present value returns early and changes
// nothing.
void AssistantPanelContent::setShowHistory(bool show)
{
    if (show == m_history)
        return;
    m_history = show;
    m_title->setText(show ? QStringLiteral("Chat History") : QStringLiteral("Ask Varnoset"));
    m_historyButton->setTooltipText(show ? QStringLiteral("Back to chat") : QStringLiteral("Chat history"));
    m_historyButton->setLabel(show ? QStringLiteral("Back to chat") : QStringLiteral("Chat history"));
    // The cast gives null if the button's child is some other widget, and the icon is then left as
    // it is.
    if (auto *glyph = dynamic_cast<feedback::GlyphView *>(m_historyButton->child()))
        glyph->setGlyph(show ? kPanelBackGlyph : kPanelHistoryGlyph);
    m_bottom->setVisible(!show);
    m_banner->setVisible(!show && !m_banner->property("learned").toString().isEmpty());
    syncBody();
}

// Reads the route and the name at the moment the card is made. Used for the panel's own home body
// and, through Inputs::homeCard, for a card the message list asks for, so each call returns a new
// one.
QWidget *AssistantPanelContent::makeHomeCard()
{
    AssistantHomeCard::Inputs inputs;
    inputs.routeLocation = m_inputs.routeLocation ? m_inputs.routeLocation() : QString();
    inputs.displayName = m_inputs.displayName ? m_inputs.displayName() : std::nullopt;
    inputs.onPrompt = [this](const QString &prompt) { runPanelTask(sendToAssistant(prompt, {})); };
    return new AssistantHomeCard(m_container, std::move(inputs));
}

// Brings a body to the front, adding it to the stack the first time. A stacked layout makes the
// first widget it receives current by itself, so the first body passes the second test as already
// shown and appears without a fade.
void AssistantPanelContent::showBody(QWidget *widget)
{
    if (m_stack->indexOf(widget) < 0)
        m_stack->addWidget(widget);
    if (m_stack->currentWidget() == widget)
        return;
    m_stack->setCurrentWidget(widget);
    // A panel that is not visible switches at once, since there is nobody to see the fade.
    if (toolkit::motion::reducedMotion() || !isVisible())
        return;
    // The new body fades in over the old one's place.
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto *fade = new QVariantAnimation(widget);
    fade->setDuration(200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // The effect is the receiver of this connection, so values stop arriving if the widget deletes
    // it, which it does when it is given another effect or none.
    QObject::connect(fade, &QVariantAnimation::valueChanged, effect, [effect](const QVariant &v) { effect->setOpacity(v.toReal()); });
    // Removing the effect at the end lets the widget paint directly again and not through an
    // offscreen image.
    QObject::connect(fade, &QVariantAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Chooses the body in a fixed order: history if it is open, home if there is no session, else the
// conversation. It is called on every change of either and is written to be repeated, reusing what
// already fits.
void AssistantPanelContent::syncBody()
{
    if (m_history) {
        m_body = Body::history;
        // The history list is made on first use and kept. The message list is left alone here, so
        // going back to the same conversation finds it as it was.
        if (!m_historyList) {
            ChatHistoryList::Actions actions;
            actions.select = [this](const QString &id) {
                // The id is set while the history still shows, so the body changes once, when the
                // history closes, and goes straight to the chosen conversation.
                m_container.notifier(aiPanelSessionIdProvider).set(id);
                setShowHistory(false);
            };
            actions.remove = [this](const QString &id) { runPanelTask(deleteSession(id)); };
            m_historyList = new ChatHistoryList(m_container, std::move(actions));
        }
        showBody(m_historyList);
        return;
    }
    if (!m_sessionId) {
        m_body = Body::home;
        // The home card is made once; when it is used again it gets the present route, as the
        // screen behind the panel may have changed in between.
        if (!m_home)
            m_home = static_cast<AssistantHomeCard *>(makeHomeCard());
        else if (m_inputs.routeLocation)
            m_home->setRouteLocation(m_inputs.routeLocation());
        showBody(m_home);
        // The list goes after the home card has taken its place, so the stack is not left without
        // a current body. m_list has to read as null from then on, since the next conversation
        // tests it.
        delete m_list.data();
        return;
    }
    m_body = Body::conversation;
    // A message list belongs to one session for life: moving from session "a" to "b" deletes the
    // list and makes a new one, while a repeated call for "a" keeps it.
    if (!m_list || m_list->sessionId() != *m_sessionId) {
        delete m_list.data();
        ChatMessageList::Inputs inputs;
        inputs.sessionId = *m_sessionId;
        inputs.scroll = &m_scroll;
        inputs.onSuggestion = [this](const QString &prompt) { runPanelTask(sendToAssistant(prompt, {})); };
        inputs.homeCard = [this] { return makeHomeCard(); };
        inputs.replaceMissing = [this](const QString &id) { runPanelTask(replaceMissingSession(id)); };
        inputs.lookup = m_inputs.lookup;
        m_list = new ChatMessageList(m_container, std::move(inputs));
    }
    showBody(m_list);
}

// Sends one message, creating its session when none is open. The arguments are taken by value
// because the caller returns while the coroutine is still waiting.
QCoro::Task<> AssistantPanelContent::sendToAssistant(QString text, QList<mention_text::MentionSpan> mentions)
{
    // One send at a time: a second Enter while the first creates or sends does nothing.
    if (m_sending || m_container.read(chatStreamProvider).isStreaming)
        co_return;
    // Taken before the first wait; it turns false once the panel is gone.
    const auto guard = m_lifetime.guard();
    m_sending = true;
    // Has to be read before clear(), which empties the stored draft; it is what the composer gets
    // back if the send fails.
    const ChatInputDraft before = m_container.read(chatInputDraftProvider);
    m_composer->clear();
    // Waits for the next turn of the event loop, and is dropped with the panel because the panel
    // is its context object.
    QTimer::singleShot(0, this, [this] { m_scroll.scrollToBottom(true, true); });
    ts::Container &container = m_container;
    std::optional<QString> session = container.read(aiPanelSessionIdProvider);
    if (!session) {
        try {
            QCoro::Task<ChatSession> creating = container.notifier(chatMutationsProvider).createSession();
            const ChatSession created = co_await std::move(creating);
            session = created.id;
            // Publishing the id before the message is sent lets the watch open the conversation,
            // so its list is already there when the message goes out.
            container.notifier(aiPanelSessionIdProvider).set(created.id);
        } catch (const std::exception &) {
            // Logged by the create; the text goes back where it was.
            if (guard) {
                m_composer->restore(before.text, before.mentions);
                m_sending = false;
            }
            co_return;
        }
    }
    QCoro::Task<> sending = container.notifier(chatStreamProvider).sendMessage(*session, text, mentions);
    // The reply runs now, and a running reply turns the next send away by itself.
    m_sending = false;
    co_await std::move(sending);
    if (!guard)
        co_return;
    // The text comes back if the message was not saved, the stream reports an error and the field
    // is still empty. A reply that fails after the message was saved restores nothing, since a
    // second send would repeat the message, and words typed during the wait are not overwritten.
    if (!container.notifier(chatStreamProvider).lastMessageSaved() && container.read(chatStreamProvider).error
        && m_composer->text().isEmpty())
        m_composer->restore(before.text, before.mentions);
}

// Deletes a session and leaves it if it was the open one. After the wait it uses the container and
// its own copy of the id, not the panel's members.
QCoro::Task<> AssistantPanelContent::deleteSession(QString sessionId)
{
    ts::Container &container = m_container;
    const bool current = container.read(aiPanelSessionIdProvider) == std::optional(sessionId);
    try {
        QCoro::Task<> deleting = container.notifier(chatMutationsProvider).deleteSession(sessionId);
        co_await std::move(deleting);
    } catch (const std::exception &) {
        co_return; // the list was read again; the panel keeps its conversation
    }
    // The open session is compared again because the user may have moved to another one while the
    // delete ran; that one must stay open.
    if (current && container.read(aiPanelSessionIdProvider) == std::optional(sessionId))
        container.notifier(aiPanelSessionIdProvider).set(std::nullopt);
}

// Replaces an open session that turns out not to exist with a new one. Each id is handled at most
// once by a panel, so a list that reports the same id repeatedly does not create a session every
// time.
QCoro::Task<> AssistantPanelContent::replaceMissingSession(QString sessionId)
{
    if (m_replaced.contains(sessionId))
        co_return;
    m_replaced.insert(sessionId);
    const auto guard = m_lifetime.guard();
    ts::Container &container = m_container;
    // A late report about a session the user has already left creates nothing.
    if (container.read(aiPanelSessionIdProvider) != std::optional(sessionId))
        co_return;
    try {
        QCoro::Task<ChatSession> creating = container.notifier(chatMutationsProvider).createSession();
        const ChatSession created = co_await std::move(creating);
        // Checked again after the wait: a conversation opened in the meantime must not be pushed
        // aside by the new one.
        if (guard && container.read(aiPanelSessionIdProvider) == std::optional(sessionId))
            container.notifier(aiPanelSessionIdProvider).set(created.id);
    } catch (const std::exception &) {
    }
}

void AssistantPanelContent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    // An undocked panel paints no surface or side border, so what its holder draws shows through;
    // the lines between its parts are drawn either way.
    if (m_inputs.docked) {
        p.fillRect(rect(), colors.surface);
        p.fillRect(QRect(0, 0, 1, height()), colors.border);
    }
    const int left = m_inputs.docked ? 1 : 0;
    p.fillRect(QRect(left, kPanelHeaderHeight, width() - left, 1), colors.border);
    // The composer's area is a direct child, so its y is already in the panel's coordinates and
    // the line follows it up as the field grows. It is left out while the history hides that area.
    if (m_bottom->isVisible())
        p.fillRect(QRect(left, m_bottom->y(), width() - left, 1), colors.border);
}

} // namespace assistant
