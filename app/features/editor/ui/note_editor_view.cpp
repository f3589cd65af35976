/*
 * Builds a block editor for the asked mode and keeps a header, a footer, a read-only page's height
 * and a floating toolbar in step with it. The header and footer are children of the editor's
 * viewport: placeSlots() adds their heights to the page padding to free the room, then moves them
 * by hand against the scroll. Scrolling, resizing, painting, edits and the slots' own layout
 * requests lead back to it. updateToolbar() works from the controller's selection and the focus,
 * which still counts as the editor's while a keep-focus hold has it on loan.
 */
#include "app/features/editor/ui/note_editor_view.h"

#include "app/components/editor_overlays/state/toolbar_placement.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/formatting_toolbar.h"
#include "app/features/editor/ui/mention_trigger.h"
#include "app/features/editor/ui/note_find_bar.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace editor {

namespace {

constexpr int kFullHeight = 500;
constexpr int kCompactHeight = 192;

// A height that follows the width wins over the size hint. A widget without a layout hints -1,
// which the 0 lifts; with a hint of -1 and a minimum height of 40 the result is 40.
int slotHeight(QWidget *slot, int width)
{
    if (!slot)
        return 0;
    const int wanted = slot->hasHeightForWidth() ? slot->heightForWidth(width) : slot->sizeHint().height();
    return std::max({wanted, slot->minimumHeight(), 0});
}

} // namespace

NoteEditorView::NoteEditorView(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_placement(std::make_unique<editor_overlays::ToolbarPlacement>())
{
    setObjectName(QStringLiteral("noteEditorView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    BlockEditorView::Options options;
    options.mode = m_inputs.mode;
    options.readOnly = m_inputs.readOnly;
    options.placeholder = m_inputs.placeholder;
    options.pagePadding = basePadding();
    options.onMentionsChanged = m_inputs.onMentionsChanged;
    options.onMentionTapped = m_inputs.onMentionTapped;
    options.errorToast = m_inputs.errorToast;
    options.onChanged = [this] { contentChanged(); };
    options.container = m_inputs.container;
    m_editor = new BlockEditorView(m_inputs.controller, std::move(options));
    column->addWidget(m_editor, m_inputs.mode == EditorMode::full && !m_inputs.readOnly ? 1 : 0);
    if (m_inputs.readOnly && m_inputs.mode == EditorMode::full) {
        // A read-only page is as tall as its blocks; whoever holds it scrolls.
        m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column->addStretch(1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    if (m_inputs.mode == EditorMode::compact)
        m_editor->setFixedHeight(m_inputs.height.value_or(kCompactHeight));

    for (QWidget *slot : {m_inputs.header, m_inputs.footer}) {
        if (!slot)
            continue;
        // setParent() hides a widget, so show() has to follow. The viewport now owns the slot and
        // clips it.
        slot->setParent(m_editor->viewport());
        slot->installEventFilter(this);
        slot->show();
    }
    // The QPointers turn null when a slot is deleted; the raw pointers are cleared so that
    // inputs() can't hand out a dangling one.
    m_header = m_inputs.header;
    m_footer = m_inputs.footer;
    m_inputs.header = nullptr;
    m_inputs.footer = nullptr;

    if (m_inputs.mentions && !m_inputs.readOnly && m_inputs.mentionSearch)
        m_mentionTrigger =
            new MentionTrigger(m_editor, MentionTrigger::Settings{m_inputs.mentionSearch, m_inputs.onMentionsChanged});
    if (m_inputs.mode == EditorMode::full && !m_inputs.readOnly) {
        m_findBar = new NoteFindBar(m_editor, this);
        installNoteFind(m_editor, m_findBar);
    }
    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        placeSlots();
        updateToolbar();
    });
    connect(m_editor->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeSlots(); });
    // This first call sets the padding even without slots, since the stored heights start at -1
    // and measured ones are at least 0.
    placeSlots();
    shrinkToContent();
    if (m_inputs.floatingToolbarAllowed && !m_inputs.readOnly && m_inputs.mode == EditorMode::full)
        setFloatingToolbar(new FormattingToolbar(*this));
}

// Defined here because the unique_ptr needs the complete ToolbarPlacement to delete it; the header
// only declares that class.
NoteEditorView::~NoteEditorView() = default;

QMarginsF NoteEditorView::basePadding() const
{
    return m_inputs.pagePadding.value_or(QMarginsF());
}

qreal NoteEditorView::pagePaddingLeft() const
{
    // Where the blocks' text starts: the block handles' gutter is not drawn yet, so the text
    // takes the padding's left edge.
    const auto width = document::editorWidthOf(m_inputs.controller->state().document().page().data);
    return editorContentPadding(m_inputs.mode, m_inputs.readOnly, width, m_editor->viewport()->width(), basePadding())
        .left();
}

void NoteEditorView::setPagePadding(const QMarginsF &padding)
{
    if (m_inputs.pagePadding == padding)
        return;
    m_inputs.pagePadding = padding;
    m_headerHeight = -1; // placed again with the new base
    placeSlots();
}

QSize NoteEditorView::sizeHint() const
{
    const QSize base = QWidget::sizeHint();
    if (m_inputs.mode == EditorMode::compact)
        return {base.width(), m_inputs.height.value_or(kCompactHeight)};
    // A read-only page hints the height it has, which shrinkToContent() sets before
    // updateGeometry() makes the parent's layout ask again.
    if (m_inputs.readOnly)
        return {base.width(), height() > 0 ? height() : base.height()};
    return {base.width(), m_inputs.height.value_or(kFullHeight)};
}

void NoteEditorView::placeSlots()
{
    // Changing the padding or the height below can resize the viewport or move the scroll bar, and
    // their handlers call this method again before it returns.
    if (m_placing)
        return;
    m_placing = true;
    QWidget *viewport = m_editor->viewport();
    const QMarginsF base = basePadding();
    const int left = int(std::lround(pagePaddingLeft()));
    const int right = int(std::lround(m_editor->contentPadding().right()));
    const int width = std::max(0, viewport->width() - left - right);
    const qreal headerHeight = slotHeight(m_header, width);
    const qreal footerHeight = slotHeight(m_footer, width);
    // The padding is set only when a slot's height changed. With 16 px of base padding on every
    // side, a 60 px header and a 40 px footer it becomes 76 at the top and 56 at the bottom, the
    // sides unchanged.
    if (headerHeight != m_headerHeight || footerHeight != m_footerHeight) {
        m_headerHeight = headerHeight;
        m_footerHeight = footerHeight;
        m_editor->setPagePadding(base + QMarginsF(0, headerHeight, 0, footerHeight));
        shrinkToContent();
    }
    // Slot positions are in viewport coordinates, hence the subtraction. With a base top of 20, a
    // 60 px header, 500 px of blocks and a scroll of 100, the header sits at -80 and the footer at
    // 480.
    const int scroll = m_editor->verticalScrollBar()->value();
    if (m_header)
        m_header->setGeometry(left, int(std::lround(base.top())) - scroll, width, int(headerHeight));
    if (m_footer) {
        const qreal top = base.top() + headerHeight + m_editor->contentHeight();
        m_footer->setGeometry(left, int(std::lround(top)) - scroll, width, int(footerHeight));
    }
    m_placing = false;
}

void NoteEditorView::shrinkToContent()
{
    if (!m_inputs.readOnly || m_inputs.mode != EditorMode::full)
        return;
    const QMarginsF padding = m_editor->contentPadding();
    // Rounded up so that a fraction of a pixel doesn't cut the end: 410.2 of content with 76 and
    // 56 of padding gives 543. An equal height is left alone, which ends the round of resizing and
    // placing.
    const int wanted = int(std::ceil(m_editor->measureContentHeight() + padding.top() + padding.bottom()));
    if (m_editor->height() != wanted) {
        m_editor->setFixedHeight(wanted);
        setFixedHeight(wanted);
        updateGeometry();
    }
}

// The slots go first because their heights feed the padding that shrinkToContent() measures; the
// host is told last, once the geometry is updated.
void NoteEditorView::contentChanged()
{
    placeSlots();
    shrinkToContent();
    updateToolbar();
    if (m_inputs.onChanged)
        m_inputs.onChanged();
}

void NoteEditorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_findBar)
        m_findBar->place();
    placeSlots();
}

bool NoteEditorView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_header || watched == m_footer) {
        // A filter sees the event before the widget has handled it, so placing waits for the event
        // loop. Moving a slot may send another Resize, but setting an unchanged geometry sends
        // none, so this comes to rest.
        if (type == QEvent::LayoutRequest || type == QEvent::Resize || type == QEvent::Show)
            QTimer::singleShot(0, this, [this] { placeSlots(); });
    } else if (watched == m_editor->viewport()) {
        // The laid-out heights replace estimates while painting: the footer follows the last block.
        if (type == QEvent::Paint && m_footer)
            QTimer::singleShot(0, this, [this] { placeSlots(); });
        if (type == QEvent::Resize)
            placeSlots();
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
            updateToolbar();
    } else if (watched == m_editor) {
        if (type == QEvent::KeyRelease || type == QEvent::FocusIn || type == QEvent::FocusOut)
            updateToolbar();
    }
    return QWidget::eventFilter(watched, event);
}

void NoteEditorView::raiseKeepFocus()
{
    // Only the first hold records the focus: by the second, an open menu may have it. With a
    // dialog opened from a menu the count goes 1, 2, 1, 0 and the focus returns at 0.
    if (m_keepFocus++ == 0)
        m_refocus = m_editor->hasFocus();
}

void NoteEditorView::lowerKeepFocus()
{
    if (m_keepFocus == 0)
        return;
    if (--m_keepFocus == 0 && m_refocus) {
        m_refocus = false;
        m_editor->setFocus(Qt::PopupFocusReason);
    }
}

bool NoteEditorView::editorHasFocus() const
{
    return m_editor->hasFocus() || (m_keepFocus > 0 && m_refocus);
}

void NoteEditorView::setFloatingToolbar(QWidget *toolbar)
{
    if (m_toolbar)
        m_toolbar->deleteLater();
    m_toolbar = toolbar;
    if (m_toolbar) {
        m_toolbar->setParent(this);
        m_toolbar->hide();
    }
    updateToolbar();
}

std::optional<qreal> NoteEditorView::toolbarTop() const
{
    return m_placement->top();
}

bool NoteEditorView::toolbarShown() const
{
    return m_placement->visible();
}

void NoteEditorView::updateToolbar()
{
    if (!m_inputs.floatingToolbarAllowed || m_inputs.readOnly)
        return;
    const auto &state = m_inputs.controller->state();
    const auto &selection = state.selection();
    // A match shown by the find bar is a selection, but not one to format.
    const bool wanted = editor_overlays::toolbarWanted(selection.has_value(),
                                                       !selection || selection->isCollapsed(),
                                                       editorHasFocus(),
                                                       state.selectionReason() != NoteSearch::kReason);
    m_placement->setWanted(wanted);
    // The selection is dereferenced from here on, so toolbarWanted() must answer false when told
    // there is none.
    if (wanted) {
        // The first line's top and the last line's bottom are all the placement reads.
        const QPoint origin = m_editor->viewport()->mapTo(this, QPoint());
        const QRectF first = QRectF(m_editor->positionRect(selection->start())).translated(origin);
        const QRectF last = QRectF(m_editor->positionRect(selection->end())).translated(origin);
        QList<QRectF> lines;
        if (!first.isEmpty() || !last.isEmpty())
            lines = {first, last};
        m_placement->place(editor_overlays::toolbarTop(lines, height()));
    }
    // The placement above is kept up without a toolbar widget too, so toolbarTop() and
    // toolbarShown() still answer.
    if (!m_toolbar)
        return;
    const std::optional<qreal> top = m_placement->top();
    if (m_placement->visible() && top) {
        m_toolbar->setGeometry(0, int(std::lround(*top)), width(), int(editor_overlays::kToolbarHeight));
        m_toolbar->raise();
        m_toolbar->show();
        if (auto *bar = qobject_cast<FormattingToolbar *>(m_toolbar.data()))
            bar->refresh();
    } else {
        m_toolbar->hide();
    }
}

// A null view makes the hold do nothing, and the QPointer covers a view destroyed while the menu
// is still open.
KeepEditorFocus::KeepEditorFocus(NoteEditorView *view) : m_view(view)
{
    if (m_view)
        m_view->raiseKeepFocus();
}

KeepEditorFocus::~KeepEditorFocus()
{
    if (m_view)
        m_view->lowerKeepFocus();
}

} // namespace editor
