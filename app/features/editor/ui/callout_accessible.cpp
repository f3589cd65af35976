/*
 * Presents an editor's typed callouts to assistive technology as read-only notes without children.
 * An element holds just the view and a block id and looks the block up again when it is queried,
 * so edits and moves show through without any notification. CalloutElements walks the items in
 * document order, registers an element the first time it meets a callout's id and reuses it from
 * then on. Destroying CalloutElements unregisters the elements it made.
 */
#include "app/features/editor/ui/callout_accessible.h"

#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_frames.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

namespace editor {

namespace {

class AccessibleCallout final : public QAccessibleInterface {
public:
    AccessibleCallout(BlockEditorView *view, std::uint64_t blockId) : m_view(view), m_blockId(blockId) {}

    bool isValid() const override { return node() != nullptr; }
    // A callout is painted by the view and has no QObject, so its interface is registered by hand
    // and names its parent explicitly.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const document::Node *block = node();
        if (!block)
            return {};
        if (t == QAccessible::Name)
            return calloutTypeStyle(*calloutTypeOf(block->data)).label;
        if (t == QAccessible::Value)
            return block->delta ? block->delta->plainText() : QString();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const document::Node *block = node();
        if (!block)
            return {};
        // A callout without a box yields an empty rectangle, which intersects nothing, so state()
        // then reports it as offscreen.
        const auto box = m_view->blockBox(m_view->itemPath(m_view->itemIndexOfId(m_blockId)));
        if (!box)
            return {};
        const QRect local = box->toAlignedRect();
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Note; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        const QRect area(m_view ? m_view->viewport()->mapToGlobal(QPoint()) : QPoint(),
                         m_view ? m_view->viewport()->size() : QSize());
        s.offscreen = !area.intersects(rect());
        return s;
    }

private:
    // The block while it is still a typed callout of this view.
    [[nodiscard]] const document::Node *node() const
    {
        if (!m_view)
            return nullptr;
        const int index = m_view->itemIndexOfId(m_blockId);
        const document::Node *block = index >= 0 ? m_view->itemNode(index) : nullptr;
        // The id can outlive the callout: once the block is deleted or becomes another type, the
        // element turns invalid. text() also relies on this test when it dereferences
        // calloutTypeOf().
        return block && block->type == "callout" && calloutTypeOf(block->data) ? block : nullptr;
    }

    QPointer<BlockEditorView> m_view;
    std::uint64_t m_blockId;
};

} // namespace

CalloutElements::~CalloutElements()
{
    // The accessibility registry owns a registered interface, so it is deleted by id and not with
    // delete.
    for (const unsigned id : std::as_const(m_ids))
        QAccessible::deleteAccessibleInterface(id);
}

QList<QAccessibleInterface *> CalloutElements::elements() const
{
    QList<QAccessibleInterface *> out;
    for (int i = 0; i < m_view->itemCount(); ++i) {
        const document::Node *block = m_view->itemNode(i);
        if (block->type != "callout" || !calloutTypeOf(block->data))
            continue;
        auto found = m_ids.constFind(block->id);
        // Keeping the id per block hands a screen reader the same object on repeated calls;
        // registering anew each time would also grow the registry.
        if (found == m_ids.constEnd())
            found = m_ids.insert(block->id, QAccessible::registerAccessibleInterface(new AccessibleCallout(m_view, block->id)));
        out.append(QAccessible::accessibleInterface(*found));
    }
    return out;
}

} // namespace editor
