/*
 * Shows one conversation as a scrolling column in which just the rows near the viewport have
 * widgets. Two watches feed the list: the stored messages and the reply stream; both end in
 * rebuild(), which picks the loading, connection, home or rows page and hands messages and flags
 * to setRows(). The rows keep a table of offsets built from estimated heights, and place() makes
 * widgets, measures them exactly and corrects the table. The reply in progress is one extra last
 * row that watches the stream itself, so streamed text reaches it without rebuilding the list.
 * Offsets must be computed before rows are placed.
 */
#include "app/features/assistant/ui/chat_message_list.h"

#include "app/components/cards/ui/entity_card_view.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/message_text/ui/chat_message_view.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/state/text_style.h"
#include "app/core/api/api_error.h"
#include "app/core/api/http_types.h"
#include "app/features/assistant/state/chat_units.h"
#include "app/features/assistant/ui/chat_panel_pieces.h"
#include "app/features/assistant/ui/chat_scroll_controller.h"
#include "app/features/assistant/ui/tool_approval_prompt.h"
#include "app/features/assistant/ui/tool_views.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QAccessible>
#include <QEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <QFontMetrics>

#include <algorithm>

namespace assistant {

namespace ts = toolkit::state;
using models::ChatMessage;
using models::ChatRole;

namespace {

// Used between rows and also inside a row, between its steps and its text. The offsets add it
// after each row, so code that reads a row's height back from them has to subtract it.
constexpr int kMessageRowGap = 8;

// Asks for the wrapped height at this width first, from the widget and then from its layout. The
// size hint is the last resort, as it takes no account of the width.
int rowHeightAt(QWidget *widget, int width)
{
    if (widget->hasHeightForWidth())
        return widget->heightForWidth(width);
    if (QLayout *layout = widget->layout(); layout && layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    return widget->sizeHint().height();
}

bool messageHasToolCalls(const ChatMessage &message)
{
    return message.role == ChatRole::assistant && message.toolCalls && !message.toolCalls->isEmpty();
}

// A 404 from the server: the session is gone.
bool isMissingSession(const ts::AsyncError *error)
{
    // With no stored exception there is nothing to rethrow: std::rethrow_exception() must not be
    // given a null pointer.
    if (!error || !error->exception)
        return false;
    // Rethrowing is how the type behind the stored exception is found. Two error types carry a
    // status code; other exceptions end in the catch-all and count as not missing, so the list
    // shows its connection page for them.
    try {
        std::rethrow_exception(error->exception);
    } catch (const api::ApiRequestError &failure) {
        return failure.statusCode() == 404;
    } catch (const api::HttpError &http) {
        return http.statusCode() == 404;
    } catch (...) {
    }
    return false;
}

// The box is made without a parent; the stack it is added to takes it over.
QWidget *centredInList(QWidget *child)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(child, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

// ---- the live reply ------------------------------------------------------------------------

LiveReplyArea::LiveReplyArea(ts::Container &container, QString sessionId, TitleLookup lookup, QWidget *parent)
    : QWidget(parent), m_container(container), m_sessionId(std::move(sessionId)), m_lookup(std::move(lookup)),
      m_column(new QVBoxLayout(this)), m_watch(container)
{
    setObjectName(QStringLiteral("liveReplyArea"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_watch.on(chatStreamProvider, [this](const ChatStreamState &state) { apply(state); });
}

LiveReplyArea::~LiveReplyArea()
{
    // Stops updates before the child widgets that apply() works on are destroyed.
    m_watch.clear();
}

// Runs on each stream change and brings the parts in line with the state: a part is made when its
// condition first holds, updated while it holds and deleted when it ends. For another session's
// reply every condition is false, so the area empties itself.
void LiveReplyArea::apply(const ChatStreamState &state)
{
    // Another session's reply is not this conversation's.
    const bool ours = state.sessionId && *state.sessionId == m_sessionId;
    // A stopped reply still counts as running, so its steps and text stay on screen above the
    // "Stopped" line.
    const bool running = ours && (state.isStreaming || state.stopped);
    const bool hasSteps = running && (!state.toolCalls.isEmpty() || state.pendingApproval);

    // Steps, with the prompt after them while an approval waits.
    const std::optional<QString> promptFor =
        hasSteps && state.pendingApproval ? std::optional(state.pendingApproval->toolCallId) : std::nullopt;
    // The prompt is passed to the steps view when that is built, so a prompt that comes, goes or
    // changes its call means building the view again. Going from no approval to one for call "a"
    // rebuilds; another state with "a" still waiting just updates the view in place.
    if (!hasSteps || promptFor != m_promptFor) {
        delete m_steps;
        m_steps = nullptr;
        // The prompt was handed to the steps view, so its pointer is dropped together with the
        // view.
        m_prompt = nullptr;
        m_promptFor.reset();
    }
    if (hasSteps && !m_steps) {
        if (promptFor) {
            const PendingToolApproval &approval = *state.pendingApproval;
            // The callback captures the container and not this widget, because the detached call
            // may still be running after the area is deleted. The container has to outlive it.
            ts::Container *container = &m_container;
            m_prompt = new ToolApprovalPrompt(
                approval, approvalSubjectText(approval.toolName, approval.arguments, m_lookup),
                [container](const ApprovalResponse &response) {
                    toolkit::async::runDetached(container->notifier(chatStreamProvider)
                                               .respondToApproval(response.toolCallId, response.approved,
                                                                  response.remember), QStringLiteral("assistant panel"));
                });
            m_promptFor = promptFor;
        }
        m_steps = new ToolStepsView(state.toolCalls, state.isStreaming, m_prompt, {},
                                    cards::cardOpener(this, m_container), this);
        // The column's own spacing is 0, so the gap down to the text is carried by the steps as a
        // margin.
        m_steps->setContentsMargins(0, 0, 0, kMessageRowGap);
        // Inserted at the top because the text bubble may already be in the column when steps
        // first appear or are rebuilt.
        m_column->insertWidget(0, m_steps);
        if (m_prompt) {
            // No live regions in this toolkit: the waiting question is announced as an alert.
            QAccessibleEvent alert(m_prompt, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    } else if (m_steps) {
        m_steps->setCalls(state.toolCalls);
        m_steps->setStreaming(state.isStreaming);
        if (m_prompt && state.pendingApproval)
            m_prompt->setApproval(*state.pendingApproval);
    }

    // The text so far, with the caret while it streams.
    const bool hasText = running && !state.content.isEmpty();
    if (hasText) {
        message_text::ChatMessageView::Inputs inputs;
        inputs.message.id = QStringLiteral("streaming");
        inputs.message.sessionId = m_sessionId;
        inputs.message.role = ChatRole::assistant;
        inputs.message.content = state.content.toString();
        inputs.message.createdAt = toolkit::time::clock().now();
        inputs.isStreaming = state.isStreaming;
        inputs.showActions = false;
        if (!m_bubble) {
            m_bubble = new message_text::ChatMessageView(std::move(inputs), this);
            m_column->insertWidget(m_steps ? 1 : 0, m_bubble);
        } else {
            // Keeps the time of the first piece of text; otherwise the message's time would move
            // forward with each update.
            inputs.message.createdAt = m_bubble->inputs().message.createdAt;
            m_bubble->setInputs(std::move(inputs));
        }
    } else if (m_bubble) {
        delete m_bubble;
        m_bubble = nullptr;
    }

    // Needs the stream to have ended as well, so the line does not show while text may still come.
    // With no text yet it reads just "Stopped.", since nothing was written to keep.
    const bool stopped = ours && state.stopped && !state.isStreaming;
    if (stopped) {
        const QString text = state.content.isEmpty() ? QStringLiteral("Stopped.") : QStringLiteral("Stopped. Saved up to here.");
        if (!m_stopped) {
            m_stopped = new theme::TextLabel(text, theme::TextStyle{12, 400, 0, 1.4, {}}, this);
            structure::followAppColor(m_stopped, &theme::AppColors::textMuted);
            m_stopped->setObjectName(QStringLiteral("replyStopped"));
            m_stopped->setContentsMargins(0, 4, 0, 0);
            m_column->addWidget(m_stopped);
        }
        m_stopped->setText(text);
    } else if (m_stopped) {
        delete m_stopped;
        m_stopped = nullptr;
    }

    // The indicator fills the gap before anything arrives. The first text, step or approval
    // question replaces it.
    const bool waiting = ours && state.isStreaming && state.content.isEmpty() && state.toolCalls.isEmpty()
                         && !state.pendingApproval;
    if (waiting && !m_indicator) {
        m_indicator = new ReplyProgressIndicator(false, this);
        m_column->addWidget(m_indicator, 0, Qt::AlignLeft);
    } else if (!waiting && m_indicator) {
        delete m_indicator;
        m_indicator = nullptr;
    }

    // A running reply hides the pause, so continuing takes the notice away once streaming starts.
    // The notice is rebuilt only when the number changes: nothing to 5 makes one, 5 again leaves
    // it alone, and 5 to nothing deletes it.
    const std::optional<qint64> paused = ours && !running ? state.pausedAfterRounds : std::nullopt;
    if (paused != m_pausedFor) {
        delete m_paused;
        m_paused = nullptr;
        m_pausedFor = paused;
        if (paused) {
            ts::Container *container = &m_container;
            m_paused = new PausedStepsNotice(int(*paused), [container, session = m_sessionId] {
                toolkit::async::runDetached(container->notifier(chatStreamProvider).continueReply(session), QStringLiteral("assistant panel"));
            }, this);
            m_column->addWidget(m_paused);
        }
    }
    updateGeometry();
}

// ---- the rows ------------------------------------------------------------------------------

ChatMessageRows::ChatMessageRows(ts::Container &container, QString sessionId, TitleLookup lookup, QWidget *parent)
    : QAbstractScrollArea(parent), m_container(container), m_sessionId(std::move(sessionId)), m_lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("chatMessageRows"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

ChatMessageRows::~ChatMessageRows() = default;

int ChatMessageRows::columnWidth() const
{
    // Caps the column on wide viewports and leaves kSide free on both sides, but does not go below
    // 120, so a viewport without a real width yet still gives a usable number for wrapping.
    return std::max(120, std::min(kMaxColumn, viewport()->width() - 2 * kSide));
}

int ChatMessageRows::columnLeft() const
{
    return std::max(kSide, (viewport()->width() - columnWidth()) / 2);
}

int ChatMessageRows::rowCount() const
{
    // The live reply is the row after the last message, so a row index equal to m_messages.size()
    // means the live one throughout this class.
    return int(m_messages.size()) + (m_live ? 1 : 0);
}

int ChatMessageRows::contentHeight() const
{
    // The table has one entry more than there are rows; the last is the bottom of the last row,
    // its gap included.
    return m_offsets.empty() ? 0 : m_offsets.back();
}

QList<QWidget *> ChatMessageRows::rowWidgets() const
{
    // Placed rows stand in the order they were made, not top to bottom: after scrolling up,
    // earlier rows come last. A copy is sorted so that m_placed stays as it is.
    std::vector<Placed> placed = m_placed;
    std::sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.row < b.row; });
    QList<QWidget *> widgets;
    for (const Placed &p : placed)
        widgets.push_back(p.widget);
    return widgets;
}

void ChatMessageRows::setRows(QList<ChatMessage> messages, bool live, bool streaming)
{
    const bool streamingChanged = streaming != m_streaming;
    // A new conversation opens at its end, as does one the user reads at its end.
    QScrollBar *bar = verticalScrollBar();
    // Read before the messages and the range change, since afterwards the bar can no longer tell
    // whether the user was at the end. The 2 pixels allow for small differences.
    const bool toEnd = m_messages.isEmpty() || bar->value() >= bar->maximum() - 2;
    m_messages = std::move(messages);
    m_streaming = streaming;
    m_live = live;
    // Rows keep their widgets only while they show the same thing.
    for (Placed &placed : m_placed)
        release(placed);
    // Emptied before the live widget may be deleted below, as an entry holds a plain pointer to
    // it.
    m_placed.clear();
    if (streamingChanged)
        m_heights.clear(); // the retry action of the steps comes and goes
    if (m_live && !m_liveWidget) {
        m_liveWidget = new LiveReplyArea(m_container, m_sessionId, m_lookup, viewport());
        m_liveWidget->installEventFilter(this);
    } else if (!m_live && m_liveWidget) {
        // The tracked pointer becomes null by itself, so a later live reply makes a new area.
        delete m_liveWidget.data();
    }
    computeOffsets();
    if (toEnd)
        bar->setValue(bar->maximum()); // placing waits for the end: the rows at the top never get made
    // Moving the bar places rows through scrollContentsBy(), but only if its value changed. This
    // call covers the other case and finds little left to do when rows are already placed.
    place();
}

// Gives the best height known without making a widget: the live area measured afresh, a stored
// exact height if it was taken at this width, or else the estimate. A height stored for another
// width is ignored, so a resize needs no clearing of m_heights.
int ChatMessageRows::measure(int row)
{
    const int width = columnWidth();
    if (row >= m_messages.size())
        return m_liveWidget ? rowHeightAt(m_liveWidget, width) : 0;
    const ChatMessage &message = m_messages[row];
    if (auto found = m_heights.constFind(message.id); found != m_heights.cend() && found->first == width)
        return found->second;
    return estimate(message, width);
}

int ChatMessageRows::estimate(const ChatMessage &message, int width) const
{
    // Rows far from the viewport take the height their text would wrap to; a row's own widget
    // measures it exactly once it comes near.
    // By characters, not by shaping: a thousand texts shaped would cost what a screen of rows does.
    static const int charWidth = QFontMetrics(theme::TextStyle{14, 400}.font()).averageCharWidth();
    const bool user = message.role == ChatRole::user;
    // For example, at width 700 with 7 pixels a character, an assistant line holds 100 characters.
    // A text of 250 then takes (250 + 99) / 100 = 3 lines, and 3 * 22 + 8 = 74 pixels. User text
    // gets a narrower bubble with its own padding. The lower bounds keep the divisor and the line
    // length above zero.
    const int perLine = std::max(8, (user ? int(width * 0.82) - 28 : width) / std::max(1, charWidth));
    int lines = 0;
    // Each line break starts a new line, and an empty line still counts as one.
    for (const QStringView line : QStringView(message.content).split(u'\n'))
        lines += std::max<int>(1, int((line.size() + perLine - 1) / perLine));
    int height = lines * 22 + (user ? 20 : 8);
    // Steps are taken as 28 pixels, plus the gap if text follows. An empty text was already
    // counted as one line, 22 + 8 = 30, so the -30 takes that out and leaves 28 for the steps
    // alone.
    if (messageHasToolCalls(message))
        height += 28 + (message.content.isEmpty() ? -30 : kMessageRowGap);
    return std::max(24, height);
}

// Replaces an estimate with the widget's real height and tells whether the offsets are now out of
// date. If 74 was estimated and the widget needs 96, the rows below must move by 22. Once stored
// for this width the answer is false, which is what lets the passes in place() come to rest.
bool ChatMessageRows::measureExactly(const Placed &placed)
{
    // The live row is left out: measure() asks its widget each time, so it has no estimate to
    // correct.
    if (placed.row >= m_messages.size() || !placed.widget)
        return false;
    const int width = columnWidth();
    const ChatMessage &message = m_messages[placed.row];
    if (auto found = m_heights.constFind(message.id); found != m_heights.cend() && found->first == width)
        return false;
    const int used = m_offsets[std::size_t(placed.row) + 1] - m_offsets[std::size_t(placed.row)] - kMessageRowGap;
    const int exact = rowHeightAt(placed.widget, width);
    m_heights.insert(message.id, {width, exact});
    return exact != used;
}

// Sets `pooled` for a plain text row, which can later show any other text message. A row with
// steps is built for its message alone and is not reused.
QWidget *ChatMessageRows::makeRow(int row, bool &pooled)
{
    const ChatMessage &message = m_messages[row];
    if (!messageHasToolCalls(message)) {
        pooled = true;
        message_text::ChatMessageView *view = nullptr;
        if (!m_pool.empty()) {
            view = m_pool.back();
            m_pool.pop_back();
            view->setInputs({message, false, true});
        } else {
            view = new message_text::ChatMessageView({message, false, true}, viewport());
            // Counts widgets created; a view taken from the pool does not add to it.
            ++m_made;
        }
        return view;
    }
    pooled = false;
    ++m_made;
    auto *column = new QWidget(viewport());
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kMessageRowGap);
    const QList<models::ToolCallState> calls = storedToolCalls(message);
    if (!calls.isEmpty()) {
        std::function<void(const models::ToolCallState &)> retry;
        // While a reply streams the steps get no retry action. That can change their height, which
        // is why setRows() drops the stored heights when streaming starts or ends.
        if (!m_streaming) {
            ts::Container *container = &m_container;
            retry = [container, session = m_sessionId](const models::ToolCallState &call) {
                toolkit::async::runDetached(container->notifier(chatStreamProvider)
                                           .retryFailedTool(session, call.name, toolCallErrorText(call)), QStringLiteral("assistant panel"));
            };
        }
        layout->addWidget(new ToolStepsView(calls, false, nullptr, std::move(retry), cards::cardOpener(this, m_container),
                                            column));
    }
    if (!message.content.isEmpty())
        layout->addWidget(new message_text::ChatMessageView({message, false, true}, column));
    // Rows with steps are watched because they can be opened and grow after they were measured.
    column->installEventFilter(this);
    return column;
}

void ChatMessageRows::release(Placed &placed)
{
    if (!placed.widget)
        return;
    // The live area is just detached from its entry, neither pooled nor deleted: setRows() decides
    // how long it lives.
    if (placed.widget == m_liveWidget.data()) {
        placed.widget = nullptr;
        return;
    }
    // Up to 8 text views wait hidden for reuse. The cast holds because makeRow() marks a row as
    // pooled only when it is a ChatMessageView.
    if (placed.pooled && m_pool.size() < 8) {
        placed.widget->hide();
        m_pool.push_back(static_cast<message_text::ChatMessageView *>(placed.widget));
    } else {
        // Deletion waits for the event loop, so a row that is still handling an event can finish
        // it; hiding takes it off the screen at once.
        placed.widget->deleteLater();
        placed.widget->hide();
    }
    placed.widget = nullptr;
}

// Row r reaches from offset r to offset r + 1, with its gap at the end. Heights of 74 and 100 give
// 0, 82 and 190. The table is refilled in full, so it fits the present row count before any row is
// looked up.
void ChatMessageRows::computeOffsets()
{
    m_offsets.assign(std::size_t(rowCount()) + 1, 0);
    for (int row = 0; row < rowCount(); ++row)
        m_offsets[std::size_t(row) + 1] = m_offsets[std::size_t(row)] + measure(row) + kMessageRowGap;
    // kSide is added because rows are placed half of it down from the top, which leaves the other
    // half as room below the last one.
    const int total = contentHeight() + kSide;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void ChatMessageRows::relayout()
{
    computeOffsets();
    place();
}

void ChatMessageRows::place()
{
    // Changing the bar's range or value below calls scrollContentsBy() and so this method again;
    // the flag keeps that from starting a second placing inside the first.
    if (m_placing)
        return;
    m_placing = true;
    // Rows measured exactly as they come near move the rows after them: a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        if (!placeOnce())
            break;
        QScrollBar *bar = verticalScrollBar();
        // Has to be read before computeOffsets() changes the range. A reader at the end stays at
        // the end, even when the rows above turn out taller.
        const bool atEnd = bar->value() >= bar->maximum() - 2;
        const int top = bar->value();
        // The first row on screen stays where it is.
        const auto first = std::upper_bound(m_offsets.begin(), m_offsets.end(), top);
        // The last offset not beyond `top` belongs to the row crossing the top edge. With offsets
        // 0, 82, 190 and top 100 this is row 1 at 82. If row 0 then grows from 74 to 96, row 1
        // starts at 104 and the bar goes to 100 + 104 - 82 = 122, so row 1 does not move on
        // screen.
        const int anchorRow = std::max<int>(0, int(first - m_offsets.begin()) - 1);
        const int anchorOffset = m_offsets.empty() ? 0 : m_offsets[std::size_t(anchorRow)];
        computeOffsets();
        if (atEnd)
            bar->setValue(bar->maximum());
        else if (std::size_t(anchorRow) < m_offsets.size())
            bar->setValue(top + m_offsets[std::size_t(anchorRow)] - anchorOffset);
    }
    m_placing = false;
}

// Makes one pass with the present offsets: lets go of rows out of range, makes those missing and
// sets their geometry. True means a height differed from the one in the table, so the positions
// just set are outdated and place() must recompute them.
bool ChatMessageRows::placeOnce()
{
    const int top = verticalScrollBar()->value();
    const int screen = viewport()->height();
    // The rows on screen and one screen either side.
    const int from = top - screen;
    // With the bar at 1000 and a screen of 600, rows touching 400 to 2200 are kept.
    const int to = top + 2 * screen;
    const int left = columnLeft();
    const int width = columnWidth();
    std::vector<Placed> kept;
    // Rows are released before new ones are made, so views that scrolled out at one end are in the
    // pool for the other end.
    for (Placed &placed : m_placed) {
        const int row = placed.row;
        const bool inRange = row < rowCount() && m_offsets[std::size_t(row) + 1] >= from && m_offsets[std::size_t(row)] <= to;
        if (inRange)
            kept.push_back(placed);
        else
            release(placed);
    }
    m_placed = std::move(kept);
    // A binary search finds the first row in range, so a long conversation is not walked from its
    // start.
    const int firstRow = std::max<int>(
        0, int(std::upper_bound(m_offsets.begin(), m_offsets.end(), std::max(0, from)) - m_offsets.begin()) - 1);
    bool moved = false;
    for (int row = firstRow; row < rowCount(); ++row) {
        const int rowTop = m_offsets[std::size_t(row)];
        const int rowBottom = m_offsets[std::size_t(row) + 1];
        if (rowTop > to)
            break;
        if (rowBottom < from)
            continue;
        auto found = std::find_if(m_placed.begin(), m_placed.end(), [row](const Placed &p) { return p.row == row; });
        if (found == m_placed.end()) {
            Placed placed;
            placed.row = row;
            placed.widget = row < m_messages.size() ? makeRow(row, placed.pooled) : m_liveWidget.data();
            m_placed.push_back(placed);
            // Adding to the vector may move its elements, so the iterator is taken again.
            found = m_placed.end() - 1;
        }
        QWidget *widget = found->widget;
        if (!widget)
            continue;
        if (measureExactly(*found))
            moved = true;
        // Positions are relative to the viewport, hence minus `top`. The height comes from the
        // table, even if measureExactly() has just found another one; the next pass puts that
        // right.
        widget->setGeometry(left, kSide / 2 + rowTop - top, width, rowBottom - rowTop - kMessageRowGap);
        widget->show();
    }
    return moved;
}

void ChatMessageRows::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ChatMessageRows::scrollContentsBy(int, int)
{
    // The base class is not asked to scroll: each placed row gets its new position from the bar's
    // value.
    place();
}

bool ChatMessageRows::viewportEvent(QEvent *event)
{
    return QAbstractScrollArea::viewportEvent(event);
}

bool ChatMessageRows::eventFilter(QObject *watched, QEvent *event)
{
    // A row that grew (steps opened, the live reply's text) moves the rows after it.
    if (event->type() == QEvent::LayoutRequest && !m_placing) {
        // The stored height of the grown row is dropped, or measure() would go on returning it.
        // The live row has none stored.
        if (watched != m_liveWidget.data())
            for (const Placed &placed : m_placed)
                if (placed.widget == watched && placed.row < m_messages.size())
                    m_heights.remove(m_messages[placed.row].id);
        // Put off until this event is done, because the filter runs before the watched widget has
        // handled its own layout request.
        QTimer::singleShot(0, this, [this] { relayout(); });
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- the list ------------------------------------------------------------------------------

ChatMessageList::ChatMessageList(ts::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_container(container), m_inputs(std::move(inputs)), m_stack(new QStackedLayout(this)),
      m_watch(container)
{
    setObjectName(QStringLiteral("chatMessageList"));
    // The three fixed pages are built before the watches are set up, since both watches end in
    // rebuild(), which switches between the pages and fills the rows.
    m_loading = centredInList(new ReplyProgressIndicator(true));
    m_stack->addWidget(m_loading);

    auto *issue = new QWidget;
    auto *issueColumn = new QVBoxLayout(issue);
    issueColumn->setSpacing(6);
    issueColumn->addWidget(new feedback::GlyphView(icons::glyphs::cloudOff, 32,
                                                   [](const QWidget *w) { return theme::appColorsOf(w).textSubtle; }),
                           0, Qt::AlignHCenter);
    issueColumn->addWidget(new theme::TextLabel(QStringLiteral("Connection issue"), theme::TextStyle{15, 600, 0, 1.3, {}}),
                           0, Qt::AlignHCenter);
    auto *tapText = new theme::TextLabel(QStringLiteral("Tap to retry"), theme::TextStyle{13, 400, 0, 1.3, {}});
    structure::followAppColor(tapText, &theme::AppColors::textMuted);
    issueColumn->addWidget(tapText, 0, Qt::AlignHCenter);
    auto *retry = new QPushButton(QStringLiteral("Retry"));
    retry->setProperty("variant", QStringLiteral("outlined"));
    retry->setCursor(Qt::PointingHandCursor);
    QObject::connect(retry, &QPushButton::clicked, this, [this] {
        toolkit::async::runDetached(m_container.notifier(chatMessagesProvider(m_inputs.sessionId)).refresh(), QStringLiteral("assistant panel"));
    });
    issueColumn->addSpacing(6);
    issueColumn->addWidget(retry, 0, Qt::AlignHCenter);
    m_issue = centredInList(issue);
    m_stack->addWidget(m_issue);

    m_rows = new ChatMessageRows(container, m_inputs.sessionId, m_inputs.lookup);
    m_stack->addWidget(m_rows);
    if (m_inputs.scroll)
        m_inputs.scroll->attach(m_rows);

    m_watch.on(chatMessagesProvider(m_inputs.sessionId), [this](const ts::AsyncValue<QList<ChatMessage>> &messages) {
        m_messages = messages;
        rebuild();
    });
    m_watch.on(chatStreamProvider, [this](const ChatStreamState &state) {
        const bool ours = state.sessionId && *state.sessionId == m_inputs.sessionId;
        const bool busy = ours && (state.isStreaming || state.stopped);
        // A reply paused after some rounds is not busy but still live: the live row has to remain
        // to hold the notice that continues it.
        const bool live = busy || (ours && state.pausedAfterRounds.has_value());
        // Not limited to this session: a reply streaming in another conversation also takes the
        // retry action off the stored steps here.
        const bool streaming = state.isStreaming;
        // Only the three flags rebuild the list: the text is the live area's.
        if (busy == m_busy && live == m_live && streaming == m_streaming)
            return;
        m_busy = busy;
        m_live = live;
        m_streaming = streaming;
        rebuild();
    });
}

ChatMessageList::~ChatMessageList()
{
    m_watch.clear();
    // The controller is handed in from outside, so it must let go of the rows before they are
    // destroyed with this list.
    if (m_inputs.scroll)
        m_inputs.scroll->attach(nullptr);
}

void ChatMessageList::show(Shown shown)
{
    m_shown = shown;
    switch (shown) {
    case Shown::loading:
        m_stack->setCurrentWidget(m_loading);
        break;
    case Shown::connectionIssue:
        m_stack->setCurrentWidget(m_issue);
        break;
    case Shown::home:
        // The home card is made the first time it is needed and then kept. Without a maker for it
        // the current page stays.
        if (!m_home && m_inputs.homeCard) {
            m_home = m_inputs.homeCard();
            m_stack->addWidget(m_home);
        }
        if (m_home)
            m_stack->setCurrentWidget(m_home);
        break;
    case Shown::rows:
        m_stack->setCurrentWidget(m_rows);
        break;
    }
}

// Loading and errors take over the page only while there are no messages yet; once a value is
// held, a refresh that runs or fails leaves the conversation in view.
void ChatMessageList::rebuild()
{
    if (m_messages.isLoading() && !m_messages.hasValue()) {
        show(Shown::loading);
        return;
    }
    if (m_messages.hasError() && !m_messages.hasValue()) {
        if (isMissingSession(m_messages.error())) {
            show(Shown::loading);
            // rebuild() can come here again for the same session, with each stream change for
            // instance. Remembering the id asks for a replacement once.
            if (m_replacedFor != m_inputs.sessionId) {
                m_replacedFor = m_inputs.sessionId;
                // Runs after the present watch callback has returned, as the replacement may take
                // this list away. The timer is tied to the list, so it does not fire once the list
                // is gone.
                QTimer::singleShot(0, this, [this, id = m_inputs.sessionId] {
                    if (m_inputs.replaceMissing)
                        m_inputs.replaceMissing(id);
                });
            }
            return;
        }
        show(Shown::connectionIssue);
        return;
    }
    const QList<ChatMessage> &messages = m_messages.value();
    // A first message whose reply is already running counts as a conversation even before any
    // stored message arrives, so the rows are shown with the live row alone.
    if (messages.isEmpty() && !m_busy) {
        show(Shown::home);
        if (!m_live) {
            // Emptying the rows also deletes the live area and makes the next conversation open at
            // its end.
            m_rows->setRows({}, false, m_streaming);
            return;
        }
    }
    m_rows->setRows(messages, m_live, m_streaming);
    if (!messages.isEmpty() || m_busy)
        show(Shown::rows);
    if (m_inputs.scroll)
        m_inputs.scroll->scrollToBottom();
}

} // namespace assistant
