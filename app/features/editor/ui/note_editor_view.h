#pragma once
// The one frame every note body is shown in: the block editor set up for its mode, with the
// host's header above the first block and footer below the last (both scroll with the text), a
// read-only full view that takes only the height of its content, the compact box, the floating
// toolbar's place and the keep-focus counter that menus opened from the editor hold.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/editor/state/editor_setup.h"
#include "app/features/editor/ui/mention_search_call.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace editor_overlays {
class ToolbarPlacement;
}

namespace toolkit::state {
class Container;
}

namespace editor {

class BlockEditorView;
class MentionTrigger;
class NoteFindBar;
class UnifiedEditorController;

class NoteEditorView final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::shared_ptr<UnifiedEditorController> controller; // the host's, never owned here
        EditorMode mode = EditorMode::full;
        bool readOnly = false;
        QString placeholder; // empty: the mode's default
        // Compact: the box's height (192). Full: the height when the space gives no bound (500).
        std::optional<int> height;
        bool floatingToolbarAllowed = false;
        bool mentions = false;
        // What "@" searches with (the search feature's mention service); with none, or read-only,
        // "@" is plain text.
        MentionSearchCall mentionSearch;
        QString entityKind; // "note" or "task": where dropped images would be attached
        QString entityId;
        std::function<void()> onChanged;
        std::function<void(const QList<mention_text::MentionSpan> &)> onMentionsChanged;
        std::function<void(const mention_text::MentionSpan &)> onMentionTapped; // opens the item
        // The error notice of a link that cannot be opened.
        std::function<void(const QString &text, std::chrono::milliseconds duration)> errorToast;
        std::optional<QMarginsF> pagePadding;
        QWidget *header = nullptr; // taken over; above the first block
        QWidget *footer = nullptr; // taken over; below the last block
        // The window's state: the blocks' handles drag with one.
        toolkit::state::Container *container = nullptr;
    };

    explicit NoteEditorView(Inputs inputs, QWidget *parent = nullptr);
    ~NoteEditorView() override;

    [[nodiscard]] BlockEditorView *editor() const { return m_editor; }
    // The "@" trigger, none while mentions are off.
    [[nodiscard]] MentionTrigger *mentionTrigger() const { return m_mentionTrigger; }
    // Find and replace, on editable note pages only (null elsewhere).
    [[nodiscard]] NoteFindBar *findBar() const { return m_findBar; }
    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] QWidget *footer() const { return m_footer; }
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    // The side margin the host lines its own rows up with (the text column's left edge).
    [[nodiscard]] qreal pagePaddingLeft() const;
    // A host whose window crossed a width class changes its side margins.
    void setPagePadding(const QMarginsF &padding);

    // A menu, dialog or chooser opened from the editor holds the counter while it is open; when
    // the last one lets go, the editor gets back the focus it had.
    void raiseKeepFocus();
    void lowerKeepFocus();
    [[nodiscard]] int keepFocusCount() const { return m_keepFocus; }
    // Focused, or holding its focus for an open menu.
    [[nodiscard]] bool editorHasFocus() const;

    // The formatting toolbar, laid over the editor above (or below) a selection.
    void setFloatingToolbar(QWidget *toolbar);
    [[nodiscard]] std::optional<qreal> toolbarTop() const;
    [[nodiscard]] bool toolbarShown() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QMarginsF basePadding() const;
    // Room for the header and footer, the slots placed where the scroll puts them.
    void placeSlots();
    void shrinkToContent();
    void updateToolbar();
    void contentChanged();

    Inputs m_inputs;
    BlockEditorView *m_editor = nullptr;
    NoteFindBar *m_findBar = nullptr;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    QPointer<QWidget> m_toolbar;
    std::unique_ptr<editor_overlays::ToolbarPlacement> m_placement;
    MentionTrigger *m_mentionTrigger = nullptr; // the editor's child
    int m_keepFocus = 0;
    bool m_refocus = false;   // the editor had the focus when the counter was first raised
    bool m_placing = false;   // placeSlots is moving the slots
    qreal m_headerHeight = -1;
    qreal m_footerHeight = -1;
};

// The scope of a keep-focus hold: raised at construction, lowered at destruction.
class KeepEditorFocus final {
public:
    explicit KeepEditorFocus(NoteEditorView *view);
    ~KeepEditorFocus();
    KeepEditorFocus(const KeepEditorFocus &) = delete;
    KeepEditorFocus &operator=(const KeepEditorFocus &) = delete;

private:
    QPointer<NoteEditorView> m_view;
};

} // namespace editor
