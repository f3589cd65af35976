#pragma once
// The small button that opens a list's sort menu, generic over the option type. The option set
// says how the options are grouped and shown; the button only reports a pick (once, also of the
// current value) and keeps no value of its own: the caller stores it and gives it back.
//
// The template only maps options to indices; the button, its face and its menu are the one
// non-template base.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/menus/state/sort_options.h"
#include "app/components/overlay/ui/overlay_stack.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace menus {

// One option as its menu item shows it.
struct SortMenuItem {
    SortGlyph glyph;
    QString label;
    QString hint; // empty: none
    bool selected = false; // the filled box and the bold label
    bool current = false;  // the check mark

    friend bool operator==(const SortMenuItem &, const SortMenuItem &) = default;
};

class SortMenuButtonBase : public interaction::Pressable {
    Q_OBJECT
public:
    struct Face {
        QList<QList<SortMenuItem>> groups;
        QString tooltip; // also the menu's name
        bool active = false;
        std::optional<QString> label;
    };

    [[nodiscard]] const Face &face() const { return m_face; }
    // The open menu, or null.
    [[nodiscard]] overlay::Surface *menu() const { return m_menu; }
    overlay::Surface *openMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    explicit SortMenuButtonBase(QWidget *parent);
    void setFace(Face face);
    // The pick of the item at `index`, counted through all groups in order.
    virtual void picked(int index) = 0;

    void paintEvent(QPaintEvent *event) override;

private:
    Face m_face;
    QPointer<overlay::Surface> m_menu;
};

template<typename T>
struct SortOptionSet {
    QList<QList<T>> groups;
    std::function<SortGlyph(T)> glyph;
    std::function<QString(T)> label;
    std::function<QString(T)> hint; // may be empty
    // Whether an option counts as selected for the current value; equality when not given.
    std::function<bool(T option, T current)> selects;
};

template<typename T>
class SortMenuButton final : public SortMenuButtonBase {
public:
    struct Inputs {
        T current{};
        std::function<void(T)> onChange;
        QString tooltip;
        SortOptionSet<T> options;
        bool active = false;
        std::optional<QString> label;
    };

    explicit SortMenuButton(Inputs inputs, QWidget *parent = nullptr) : SortMenuButtonBase(parent)
    {
        setInputs(std::move(inputs));
    }

    void setInputs(Inputs inputs)
    {
        m_inputs = std::move(inputs);
        Face face{{}, m_inputs.tooltip, m_inputs.active, m_inputs.label};
        m_flat.clear();
        for (const QList<T> &group : m_inputs.options.groups) {
            QList<SortMenuItem> items;
            for (const T &option : group) {
                const bool selected = m_inputs.options.selects ? m_inputs.options.selects(option, m_inputs.current)
                                                               : option == m_inputs.current;
                items.append({m_inputs.options.glyph(option), m_inputs.options.label(option),
                              m_inputs.options.hint ? m_inputs.options.hint(option) : QString(), selected,
                              option == m_inputs.current});
                m_flat.append(option);
            }
            face.groups.append(items);
        }
        setFace(std::move(face));
    }
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }

protected:
    void picked(int index) override
    {
        if (index >= 0 && index < m_flat.size() && m_inputs.onChange) {
            auto onChange = m_inputs.onChange;
            onChange(m_flat.at(index));
        }
    }

private:
    Inputs m_inputs;
    QList<T> m_flat;
};

using NoteSortMenu = SortMenuButton<models::NoteSortOption>;
using GoalSortMenu = SortMenuButton<models::GoalSortOption>;

// "Sort notes": the glyph alone, active off the manual order.
[[nodiscard]] NoteSortMenu *makeNoteSortMenu(models::NoteSortOption current,
                                             std::function<void(models::NoteSortOption)> onChange,
                                             QWidget *parent = nullptr);
[[nodiscard]] NoteSortMenu::Inputs noteSortMenuInputs(models::NoteSortOption current,
                                                      std::function<void(models::NoteSortOption)> onChange);
// "Sort goals": labelled "Sort" at the manual order, else with the order's label.
[[nodiscard]] GoalSortMenu *makeGoalSortMenu(models::GoalSortOption current,
                                             std::function<void(models::GoalSortOption)> onChange,
                                             QWidget *parent = nullptr);
[[nodiscard]] GoalSortMenu::Inputs goalSortMenuInputs(models::GoalSortOption current,
                                                      std::function<void(models::GoalSortOption)> onChange);

} // namespace menus
