#pragma once
// A typed callout is announced as one element named by its type ("Tip", "Info", "Note"), a child
// of the editor's own accessible text. Its interfaces are made on demand, one per callout, and
// stay registered until the editor's interface goes.

#include <QHash>
#include <QList>

#include <cstdint>

class QAccessibleInterface;

namespace editor {

class BlockEditorView;

class CalloutElements final {
public:
    explicit CalloutElements(BlockEditorView *view) : m_view(view) {}
    ~CalloutElements();
    CalloutElements(const CalloutElements &) = delete;
    CalloutElements &operator=(const CalloutElements &) = delete;

    // The typed callouts in document order.
    [[nodiscard]] QList<QAccessibleInterface *> elements() const;

private:
    BlockEditorView *m_view;
    mutable QHash<std::uint64_t, unsigned> m_ids; // block id -> registered interface
};

} // namespace editor
