#pragma once
// The editor of a description while the block editor is not there: a plain text area over a
// UnifiedEditorController whose lines are its paragraphs. A document it cannot edit without
// losing something is shown read-only, as is the body of a completed task.

#include <QPlainTextEdit>

#include <functional>
#include <memory>

namespace editor {

class UnifiedEditorController;

class ParagraphEditor final : public QPlainTextEdit {
public:
    // Shares the controller: the host may release it (after its last save) while the widget is
    // still being torn down.
    ParagraphEditor(std::shared_ptr<UnifiedEditorController> controller, QWidget *parent = nullptr);
    ~ParagraphEditor() override;

    // Each change the user makes, after the controller has it.
    void setOnEdited(std::function<void()> onEdited) { m_onEdited = std::move(onEdited); }
    // A completed task's body cannot change.
    void setLocked(bool locked);
    [[nodiscard]] bool isLocked() const { return m_locked; }
    // The controller's content was replaced (a restored draft): show it.
    void reloadFromController();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void syncReadOnly();
    // The theme's colours where the editor sits now.
    void restyle();

    std::shared_ptr<UnifiedEditorController> m_controller;
    std::function<void()> m_onEdited;
    bool m_locked = false;
    bool m_loading = false;
};

} // namespace editor
