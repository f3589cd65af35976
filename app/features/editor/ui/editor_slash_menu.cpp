/*
 * Runs the slash menu as a state object plus a floating panel, while the text itself stays in the
 * editor. open() starts the state and the event filters, and the panel follows a frame later; from
 * then on keys and document changes go to the state, whose answers lead to redraw(), runItem() or
 * close(). Focus never moves to the panel, so typing goes on in the document and the query is read
 * back from there. close() ends state, filters and panel together, whichever way the menu goes.
 */
#include "app/features/editor/ui/editor_slash_menu.h"

#include "app/components/editor_overlays/ui/slash_menu_panel.h"
#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/features/editor/state/block_edits.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_tools.h"
#include "toolkit/log/log.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace editor {

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;

// For a size of 300 in a room of 1000, a value of 900 becomes 692. If the size doesn't fit at all,
// the near margin wins and the far end runs over: in a room of 200 the result is 8.
int clampInto(int value, int size, int room)
{
    return std::max(kMargin, std::min(value, room - size - kMargin));
}

} // namespace

// The view is also the QObject parent, so the menu goes with it and the reference doesn't outlive
// its view.
EditorSlashMenu::EditorSlashMenu(BlockEditorView &view) : QObject(&view), m_view(view) {}

// The panel is a child of the overlay stack, not of this object, so it must be deleted by hand. If
// the stack went first, the QPointer is already null.
EditorSlashMenu::~EditorSlashMenu()
{
    if (m_panel)
        delete m_panel;
}

editor_overlays::SlashMenuPanel *EditorSlashMenu::panel() const
{
    return m_panel.data();
}

// The selection is read without a test of its own at the end, so slashTriggerApplies has to refuse
// a state that has none.
std::optional<document::Position> EditorSlashMenu::triggerAt(const QString &typed) const
{
    if (typed != QLatin1String("/") || !slashMenuEnabled(m_view.mode(), m_view.isReadOnly()))
        return std::nullopt;
    const auto &state = m_view.controller()->state();
    if (!slashTriggerApplies(state))
        return std::nullopt;
    return state.selection()->head;
}

void EditorSlashMenu::open(const document::Position &slash)
{
    m_state.open(slash.path, slash.offset);
    // The flag pairs installing with removing when open() is called on an open menu. The
    // application-wide filter is there for clicks, which can land on any widget.
    if (!m_filtering) {
        m_filtering = true;
        m_view.installEventFilter(this);
        qApp->installEventFilter(this);
    }
    QPointer<EditorSlashMenu> self(this);
    // Within that frame the menu may be closed or destroyed, or the view hidden, so all three are
    // checked again.
    lifecycle::afterFrame(&m_view, [self] {
        if (self && self->m_state.isOpen() && self->m_view.isVisible())
            self->showPanel();
    });
}

// May run from a click inside the panel, by way of runItem, so the panel is hidden now and deleted
// later; deleting it at once would destroy a widget still handling its event. Clearing the pointer
// makes panel() answer null immediately.
void EditorSlashMenu::close()
{
    m_state.close();
    if (m_filtering) {
        m_filtering = false;
        m_view.removeEventFilter(this);
        qApp->removeEventFilter(this);
    }
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
}

// In a window 800 high, a caret at 300 with height 20 leaves 480 below, and the card goes to 326.
// A caret at 600 leaves 180, so a card of 300 goes above, to 294. The test uses the fixed
// kRoomBelow and not the card's height, so the card doesn't change sides as the list shrinks.
QRect EditorSlashMenu::placeCard(const QRect &caret, const QSize &window, int cardHeight)
{
    const int width = editor_overlays::SlashMenuPanel::kWidth;
    const int left = clampInto(caret.left(), width, window.width());
    const int caretBottom = caret.top() + caret.height();
    if (window.height() - caretBottom >= kRoomBelow)
        return QRect(left, caretBottom + kGap, width, cardHeight);
    const int top = clampInto(caret.top() - kGap - cardHeight, cardHeight, window.height());
    return QRect(left, top, width, cardHeight);
}

void EditorSlashMenu::showPanel()
{
    const QRect caret = m_view.caretRect();
    QWidget *window = m_view.window();
    if (caret.isEmpty() || !window) {
        close();
        return;
    }
    if (m_panel)
        delete m_panel;
    overlay::OverlayStack *stack = overlay::OverlayStack::of(window);
    m_panel = new editor_overlays::SlashMenuPanel({}, stack);
    m_panel->setFocusPolicy(Qt::NoFocus);
    // Filled and placed before it is shown, so it doesn't appear empty or in the wrong spot.
    redraw();
    // On the stack over the window, above the page; the focus stays in the editor, which the
    // keys reach through the filter.
    stack->addFloating(m_panel);
    m_panel->show();
}

void EditorSlashMenu::redraw()
{
    if (!m_panel)
        return;
    QPointer<EditorSlashMenu> self(this);
    editor_overlays::SlashMenuPanel::Inputs inputs;
    inputs.groups = slashMenuSections();
    inputs.query = m_state.query();
    inputs.highlighted = m_state.highlighted();
    inputs.emptyText = QStringLiteral("No blocks match \"") + m_state.query() + QStringLiteral("\"")
                       + QChar(QChar::LineSeparator) + QStringLiteral("Esc to dismiss · keep typing to search");
    inputs.runItem = [self](const editor_overlays::SlashMenuItem &item) {
        if (self)
            self->runItem(item);
    };
    // Must come before sizeHint() below, as the height follows from the items shown.
    m_panel->setInputs(std::move(inputs));
    QWidget *window = m_view.window();
    const QRect caret = m_view.caretRect();
    if (caret.isEmpty())
        return;
    // The stack lies over the whole window: window coordinates are its own.
    const QRect inWindow(m_view.viewport()->mapTo(window, caret.topLeft()), caret.size());
    // The size hint includes the shadow's room on every side. It is taken off to place the visible
    // card, then added back around it for the widget's geometry.
    const int room = editor_overlays::SlashMenuPanel::kShadowRoom;
    const QRect card = placeCard(inWindow, window->size(), m_panel->sizeHint().height() - 2 * room);
    m_panel->setGeometry(card.adjusted(-room, -room, room, room));
}

void EditorSlashMenu::updateQuery()
{
    switch (m_state.updateQuery(m_view.controller()->state())) {
    case SlashMenuState::Update::close: close(); break;
    case SlashMenuState::Update::redraw: redraw(); break;
    case SlashMenuState::Update::unchanged: break;
    }
}

// The removal is taken before close(), which ends the state it is worked out from. Without a
// removal nothing is inserted either.
void EditorSlashMenu::runItem(const editor_overlays::SlashMenuItem &item)
{
    auto removal = m_state.takeRunTransaction(m_view.controller()->state());
    close();
    if (!removal)
        return;
    m_view.applyToolEdit(std::move(*removal));
    if (item.id == QLatin1String("image")) {
        m_view.blockTools().pickImage();
        return;
    }
    // The state is read anew because the removal has just moved the caret; the block goes in at
    // that new place.
    if (auto insert = insertBlockAtCaret(m_view.controller()->state(), slashItemBlock(item.id)))
        m_view.applyToolEdit(std::move(*insert));
}

bool EditorSlashMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_state.isOpen())
        return false;
    if (watched == &m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const SlashMenuState::KeyAnswer answer = m_state.handleKey(key->key(), key->isAutoRepeat());
        if (answer.run) {
            runItem(*answer.run);
            return true;
        }
        if (answer.close)
            close();
        if (answer.redraw)
            redraw();
        // An answer can ask for a close or a redraw and still leave the key unhandled, in which
        // case the editor receives it as well.
        if (answer.handled)
            return true;
        // The editor takes the key; a caret it moves is read once it has.
        QPointer<EditorSlashMenu> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->updateQuery();
        });
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && m_panel) {
        // The application filter also sees presses sent to objects that are no widgets, such as
        // the native window; the cast gives null for those and they are ignored, as are presses in
        // other windows.
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool inside = widget && (widget == m_panel || m_panel->isAncestorOf(widget));
        if (!inside && widget && widget->window() == m_view.window())
            close(); // the click still reaches what lies below
    }
    return false;
}

} // namespace editor
