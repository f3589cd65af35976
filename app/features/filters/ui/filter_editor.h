#pragma once
// The saved-filter editor: a name, an optional colour and the conditions, in nine sections over
// a bar with "Apply" (a new filter with conditions), the save button and what is missing. Every
// change is kept as the filter's draft; saving removes it.

#include "app/features/filters/filters_module.h"
#include "app/features/filters/state/filter_drafts.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace controls {
class ChoiceChip;
}
namespace loading {
class LoadingSpinner;
}
namespace overlay {
class Surface;
}
namespace pickers {
class AreaProjectFilterField;
}
namespace theme {
class TextLabel;
}

namespace filters {

// The seven swatches: name and colour, "No colour" first.
struct FilterSwatch {
    QString name;
    std::optional<QString> color;
};
[[nodiscard]] const QList<FilterSwatch> &filterSwatches();

class FilterEditor final : public QWidget {
    Q_OBJECT
public:
    FilterEditor(toolkit::state::Container &container, std::optional<models::PinnedFilter> filter,
                 overlay::Surface &surface, QWidget *parent = nullptr);
    ~FilterEditor() override;

    [[nodiscard]] const FilterFields &fields() const { return m_fields; }
    [[nodiscard]] bool isNew() const { return !m_filter; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QLineEdit *textField() const { return m_text; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    [[nodiscard]] QPushButton *applyButton() const { return m_apply; }
    [[nodiscard]] theme::TextLabel *validationLabel() const { return m_validation; }
    // The chip of a section by its label ("Today", "High", "Custom date range"…); null when none.
    [[nodiscard]] QWidget *chip(const QString &label) const;
    [[nodiscard]] const std::optional<FilterEditorResult> &result() const { return m_result; }

    // A control's change: the fields, then the draft and the bar.
    void change(const std::function<void(FilterFields &)> &edit);
    void save();
    void apply();

private:
    void buildSections();
    void rebuildChips();
    void syncBar();
    void syncDraft();
    [[nodiscard]] QString draftKey() const;

    toolkit::state::Container &m_container;
    std::optional<models::PinnedFilter> m_filter;
    // A new filter's id, made once: a Save tried again after a lost reply is the same filter.
    QString m_newId;
    overlay::Surface &m_surface;
    FilterFields m_fields;
    PinnedFilterDraft m_initial;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_text = nullptr;
    QWidget *m_chips = nullptr; // the sections rebuilt on each change
    QVBoxLayout *m_chipsLayout = nullptr;
    pickers::AreaProjectFilterField *m_places = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_save = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
    theme::TextLabel *m_validation = nullptr;
    bool m_saving = false;
    std::optional<FilterEditorResult> m_result;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

// The editor in a titled surface: below 600 px a sheet at 85 % of the window's height (dragged
// between 50 % and 95 %), else a dialog.
QCoro::Task<std::optional<FilterEditorResult>> openFilterEditor(QWidget *context, toolkit::state::Container &container,
                                                                std::optional<models::PinnedFilter> filter);

} // namespace filters
