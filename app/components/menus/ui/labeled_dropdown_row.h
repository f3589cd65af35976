#pragma once
// A labelled dropdown of a view menu ("Sorting", "Priority"), generic over the option type: the
// label, then a box showing the current option that opens the list of options under it. A pick
// gives the selection feedback and reports the option; the row keeps no value, the caller gives
// the new one back.
//
// The template maps options to indices; the row and its box are the base.

#include "app/components/menus/ui/dropdown_box.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace theme {
class TextLabel;
}

namespace menus {

class DropdownRowBase : public QWidget {
    Q_OBJECT
public:
    // The open list, or null.
    [[nodiscard]] overlay::Surface *menu() const { return m_box->menu(); }
    [[nodiscard]] DropdownBox *box() const { return m_box; }
    overlay::Surface *openMenu() { return m_box->openMenu(); }

protected:
    explicit DropdownRowBase(QWidget *parent);
    void setRow(const QString &label, QList<DropdownOption> options, int current);
    virtual void picked(int index) = 0;

private:
    theme::TextLabel *m_label;
    DropdownBox *m_box;
};

template<typename T>
class LabeledDropdownRow final : public DropdownRowBase {
public:
    struct Inputs {
        QString label;
        T current{};
        QList<T> options;
        std::function<QString(T)> optionLabel;
        std::function<QWidget *(T)> optionLeading; // may be empty
        std::function<void(T)> onChange;
    };

    explicit LabeledDropdownRow(Inputs inputs, QWidget *parent = nullptr) : DropdownRowBase(parent)
    {
        setInputs(std::move(inputs));
    }

    void setInputs(Inputs inputs)
    {
        m_inputs = std::move(inputs);
        QList<DropdownOption> shown;
        int current = -1;
        for (qsizetype i = 0; i < m_inputs.options.size(); ++i) {
            const T option = m_inputs.options.at(i);
            DropdownOption entry{m_inputs.optionLabel(option), {}};
            if (m_inputs.optionLeading)
                entry.leading = [make = m_inputs.optionLeading, option] { return make(option); };
            shown.append(std::move(entry));
            if (option == m_inputs.current)
                current = int(i);
        }
        setRow(m_inputs.label, std::move(shown), current);
    }

protected:
    void picked(int index) override
    {
        if (index >= 0 && index < m_inputs.options.size() && m_inputs.onChange) {
            auto onChange = m_inputs.onChange;
            onChange(m_inputs.options.at(index));
        }
    }

private:
    Inputs m_inputs;
};

} // namespace menus
