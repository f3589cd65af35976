#pragma once
// The saved-filter editor's "Areas & Projects" field: the chosen areas and projects as
// removable chips and a button to add more; expanded, a searchable checklist of the areas with
// their projects and of the projects without an area. The field owns no selection: it shows
// the editor's two id lists and reports each click, and the editor gives it the new lists.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/pickers/state/area_project_filter.h"

#include <QSet>
#include <QWidget>

#include <functional>

namespace overlay {
class AppSearchField;
}

namespace pickers {

class PickerRowList;

struct AreaProjectFilterInputs {
    QList<models::AreaWithProjects> areas;
    QList<models::Project> standaloneProjects;
    QStringList selectedAreaIds;
    QStringList selectedProjectIds;
    std::function<void(const QString &areaId)> onToggleArea;
    std::function<void(const QString &projectId)> onToggleProject;
};

// A chosen item: its glyph, its label and a remove button ("Remove " + label).
class FilterChoiceChip final : public QWidget {
    Q_OBJECT
public:
    FilterChoiceChip(const QString &label, char32_t glyph, std::function<void()> onRemove,
                     QWidget *parent = nullptr);
    [[nodiscard]] interaction::Pressable *removeButton() const { return m_remove; }
    [[nodiscard]] const QString &label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    char32_t m_glyph;
    interaction::Pressable *m_remove = nullptr;
};

// The outlined add button: a plus and the label.
class FilterAddButton final : public interaction::Pressable {
    Q_OBJECT
public:
    FilterAddButton(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

class AreaProjectChecklist final : public QWidget {
    Q_OBJECT
public:
    AreaProjectChecklist(AreaProjectFilterInputs inputs, std::function<void()> onClose,
                         QWidget *parent = nullptr);

    void setInputs(AreaProjectFilterInputs inputs);
    [[nodiscard]] const QList<ChecklistRow> &rows() const { return m_rows; }
    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    [[nodiscard]] PickerRowList *list() const { return m_list; }
    [[nodiscard]] interaction::Pressable *closeButton() const { return m_close; }
    [[nodiscard]] const QSet<QString> &unfolded() const { return m_unfolded; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void tap(int row, QPointF inRow);
    void paintRow(QPainter &painter, const QRectF &rect, int row, bool hovered) const;

    AreaProjectFilterInputs m_inputs;
    std::function<void()> m_onClose;
    QString m_query;
    QSet<QString> m_unfolded;
    QList<ChecklistRow> m_rows;
    overlay::AppSearchField *m_search = nullptr;
    interaction::Pressable *m_close = nullptr;
    PickerRowList *m_list = nullptr;
};

class AreaProjectFilterField final : public QWidget {
    Q_OBJECT
public:
    explicit AreaProjectFilterField(AreaProjectFilterInputs inputs, QWidget *parent = nullptr);

    void setInputs(AreaProjectFilterInputs inputs);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] QList<FilterChoiceChip *> chips() const;
    [[nodiscard]] FilterAddButton *addButton() const { return m_add; }
    [[nodiscard]] AreaProjectChecklist *checklist() const { return m_checklist; }
    void setExpanded(bool expanded);

private:
    void rebuild();

    AreaProjectFilterInputs m_inputs;
    bool m_expanded = false;
    QWidget *m_content = nullptr;
    FilterAddButton *m_add = nullptr;
    AreaProjectChecklist *m_checklist = nullptr;
};

} // namespace pickers
