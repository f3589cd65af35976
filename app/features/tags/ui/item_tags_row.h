#pragma once
// The tags row of an item's page: the tag glyph, then "Add tags" while the item has none, else
// its tags as chips (at most six, then "+N"). The whole row is one button that opens the item's
// tags popover under it.

#include "app/components/interaction/ui/pressable.h"
#include "app/features/tags/state/entity_tags_cache.h"
#include "toolkit/state/state.h"

class QLabel;

namespace theme {
class TextLabel;
}

namespace tags {

class TagChipList;

class ItemTagsRow final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kMaxChips = 6;

    // `outerSpacing` is the room kept around the row.
    ItemTagsRow(toolkit::state::Container &container, TaggedItem item, QMargins outerSpacing = {},
                QWidget *parent = nullptr);

    [[nodiscard]] const QList<models::Tag> &tags() const { return m_tags; }
    [[nodiscard]] theme::TextLabel *addLabel() const { return m_add; }
    [[nodiscard]] TagChipList *chips() const { return m_chips; }
    // The popover's place: the row's rectangle in its window.
    [[nodiscard]] QRectF anchor() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restyleGlyph();
    void show(QList<models::Tag> tags);
    void openPopover();

    toolkit::state::Container &m_container;
    TaggedItem m_item;
    QWidget *m_body;
    QLabel *m_glyph;
    theme::TextLabel *m_add;
    TagChipList *m_chips = nullptr;
    QList<models::Tag> m_tags;
    toolkit::state::Watch m_watch; // last
};

} // namespace tags
