#pragma once
// The star of an item's header: filled in the coral while the item is a favourite ("Remove from
// favorites"), outlined otherwise ("Add to favorites"); the two swap with a 200 ms scale. A press
// toggles the favourite; a failed toggle shows as a toast and the list is reloaded.

#include "app/components/interaction/ui/pressable.h"
#include "app/models/enums/favorite_type.h"
#include "toolkit/state/watch.h"

class QVariantAnimation;

namespace favorites {

class FavoriteToggleButton final : public interaction::Pressable {
    Q_OBJECT
public:
    FavoriteToggleButton(toolkit::state::Container &container, QString entityId,
                         models::FavoriteType type, QWidget *parent = nullptr);
    ~FavoriteToggleButton() override;

    [[nodiscard]] bool isFavorite() const { return m_favorite; }

private:
    void show(bool favorite);

    QString m_entityId;
    models::FavoriteType m_type;
    bool m_favorite = false;
    bool m_known = false;
    QWidget *m_star = nullptr;
    QVariantAnimation *m_swap = nullptr;
    toolkit::state::Watch m_watch; // last
};

} // namespace favorites
