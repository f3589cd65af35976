#pragma once
// The end of a project's board: "Add section", which turns into a field for the new section's
// name. Enter or a click elsewhere adds the trimmed name (a blank one adds nothing) and brings the
// button back with the focus; Escape brings it back without adding and keeps the text for the
// next time.

#include "toolkit/state/container.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace overlay {
class Surface;
}

namespace projects {

// The "Add section" dialog of a project's view menu: a name field and "Cancel", "Add". "Add" or
// Enter with a blank name keeps it open; otherwise it adds the section and closes without
// waiting for the server.
overlay::Surface *openAddSectionDialog(QWidget *context, toolkit::state::Container &container, QString projectId);

class AddSectionRow final : public QWidget {
    Q_OBJECT
public:
    AddSectionRow(toolkit::state::Container &container, QString projectId, QWidget *parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] QPushButton *button() const { return m_button; }
    [[nodiscard]] QLineEdit *field() const { return m_field; }

    void startEditing();
    void submit();
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    toolkit::state::Container &m_container;
    QString m_projectId;
    QPushButton *m_button = nullptr;
    QLineEdit *m_field = nullptr;
    bool m_editing = false;
    bool m_leaving = false;
};

} // namespace projects
