#pragma once
// The "Move to" and "Section" cards of the quick-add title's "/" and ">" triggers: the move
// destinations and the sections of the task's project that match the text typed after the
// trigger. They never take the focus and get their keys through the host's
// KeyboardNavigationHook (see app/components/pickers/ui/mention_card.h for the host's side).

#include "app/components/pickers/ui/mention_card.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/organize/state/section_options.h"
#include "toolkit/state/watch.h"

#include <functional>
#include <memory>
#include <optional>

namespace organize {

class DestinationSuggestionList final : public pickers::MentionCard {
    Q_OBJECT
public:
    struct Inputs {
        QString query; // the text after "/"
        std::function<void(const models::MoveDestination &)> onSelected;
        pickers::KeyboardNavigationHookPtr hook;
    };

    DestinationSuggestionList(toolkit::state::Container &container, Inputs inputs,
                              QWidget *parent = nullptr);
    ~DestinationSuggestionList() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] const QList<DestinationOption> &rows() const { return m_rows; }

protected:
    [[nodiscard]] int mentionRowCount() const override { return int(m_rows.size()); }
    void chooseRow(int row) override;

private:
    void rebuild();
    void paintRow(QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) const;

    Inputs m_inputs;
    toolkit::state::AsyncValue<QList<models::AreaWithProjects>> m_areas =
        toolkit::state::AsyncValue<QList<models::AreaWithProjects>>::loading();
    QList<DestinationOption> m_rows;
    toolkit::state::Watch m_watch; // last: stops first
};

class SectionSuggestionList final : public pickers::MentionCard {
    Q_OBJECT
public:
    struct Inputs {
        QString query; // the text after ">"
        std::optional<QString> projectId; // the task's project; none lists no sections
        // None for "No section".
        std::function<void(const std::optional<models::Section> &)> onSelected;
        pickers::KeyboardNavigationHookPtr hook;
    };

    SectionSuggestionList(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~SectionSuggestionList() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] const QList<SectionOption> &rows() const { return m_rows; }

protected:
    [[nodiscard]] int mentionRowCount() const override { return int(m_rows.size()); }
    void chooseRow(int row) override;

private:
    void watchSections();
    void rebuild();
    void paintRow(QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) const;

    toolkit::state::Container &m_container;
    Inputs m_inputs;
    toolkit::state::AsyncValue<QList<models::Section>> m_sections =
        toolkit::state::AsyncValue<QList<models::Section>>::loading();
    QList<SectionOption> m_rows;
    std::unique_ptr<toolkit::state::Watch> m_watch; // last: stops first
};

} // namespace organize
