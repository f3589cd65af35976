#pragma once
// The compact drawer's first entry: a circle with the account's initial, the display name (else
// the e-mail address, else "Signed out") with the e-mail below it when it differs, and a chevron.
// It is one button, "Account", that opens the account menu; the drawer closes before the menu
// navigates.

#include "app/components/interaction/ui/pressable.h"
#include "app/models/auth.h"
#include "toolkit/state/watch.h"

#include <functional>

namespace navigation {

struct AccountHeaderText {
    QString title;
    QString subtitle; // empty: not shown
    QString initial;
    friend bool operator==(const AccountHeaderText &, const AccountHeaderText &) = default;
};

[[nodiscard]] AccountHeaderText accountHeaderText(const models::AuthState &state);

class DrawerAccountHeader final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kAvatar = 36;

    DrawerAccountHeader(toolkit::state::Container &container, std::function<void()> closeDrawer,
                        QWidget *parent = nullptr);

    [[nodiscard]] const AccountHeaderText &text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AccountHeaderText m_text;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace navigation
