#pragma once
// The detail panel's view of today's daily note: its body edited in the interim paragraph
// editor (no title, no word count), saved a moment after typing stops and at once when the
// editor loses the focus, with the save status under it. A newer version from elsewhere is
// taken in while nothing here waits to be saved.

#include "app/features/panels/ui/detail_content_view.h"
#include "app/models/note.h"
#include "toolkit/state/watch.h"

#include <memory>

namespace editor {
class EditorAutosaver;
class ParagraphEditor;
class SaveStatusLabel;
class UnifiedEditorController;
}

namespace notes {

class DailyNoteView final : public panels::DetailContentView {
    Q_OBJECT
public:
    explicit DailyNoteView(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~DailyNoteView() override;

    void flushPendingEdits() override;
    [[nodiscard]] QString fullViewRoute() const override;
    // "loading", "failed", "none" or "note".
    [[nodiscard]] QString shownState() const { return m_state; }
    [[nodiscard]] editor::ParagraphEditor *editor() const { return m_editor; }
    [[nodiscard]] editor::SaveStatusLabel *saveStatus() const { return m_status; }
    [[nodiscard]] QWidget *messageWidget() const { return m_message; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void bind(const models::Note &note);
    void release();
    void showMessage(const QString &text, bool retry);

    toolkit::state::Container &m_container;
    QString m_state;
    QString m_boundId;
    qint64 m_knownVersion = 0;
    std::shared_ptr<editor::UnifiedEditorController> m_controller;
    std::unique_ptr<editor::EditorAutosaver> m_autosaver;
    editor::ParagraphEditor *m_editor = nullptr;
    editor::SaveStatusLabel *m_status = nullptr;
    QWidget *m_message = nullptr;
    QWidget *m_skeleton = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

// Registers the view for the panel's "daily-note" content.
void registerDailyNoteView();

} // namespace notes
