#pragma once
// "Created Mar 7, 2025" under an item's heading: a link to the page of that local day.

#include "app/components/interaction/ui/pressable.h"
#include "toolkit/time/timestamp.h"

namespace dates {

class CreatedDateLink final : public interaction::Pressable {
public:
    explicit CreatedDateLink(const toolkit::time::Timestamp &createdAt, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    // "/dates/2025-03-07": the day of the creation in local time.
    [[nodiscard]] QString route() const { return m_route; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_route;
};

} // namespace dates
