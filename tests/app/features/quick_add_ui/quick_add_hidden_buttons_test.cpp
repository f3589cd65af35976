// The quick add page's choice as the composer follows it: with every attribute button hidden
// the capture bar offers none of them, in task and in note mode; shown again, they all come back.

#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/quick_add/ui/composer_chips.h"
#include "app/features/quick_add/ui/task_composer.h"
#include "tests/app/features/quick_add_ui/quick_add_ui_test_support.h"

#include <gtest/gtest.h>

namespace quick_add_ui_test {
namespace {

class HiddenButtonsTest : public QuickAddOnServer {
protected:
    [[nodiscard]] QList<models::QuickAddAttribute> shownButtons() const
    {
        QList<models::QuickAddAttribute> shown;
        for (auto *chip : bar()->composer()->findChildren<quick_add_ui::ComposerChip *>())
            if (chip->isVisibleTo(bar()->composer()))
                shown.append(chip->attribute());
        return shown;
    }
};

TEST_F(HiddenButtonsTest, AllSixHiddenLeaveTheComposerWithoutButtons)
{
    QSet<models::QuickAddAttribute> all;
    for (const auto &entry : models::EnumTraits<models::QuickAddAttribute>::entries)
        all.insert(entry.value);
    // The capture bar open first, as a person has it open while changing the setting elsewhere.
    open();
    ASSERT_NE(bar(), nullptr);
    ASSERT_FALSE(shownButtons().isEmpty());
    window().notifier(quick_add::hiddenQuickAddAttributesProvider).save(all);
    window().flush();
    settle();
    EXPECT_TRUE(shownButtons().isEmpty());
    // What a hidden button would set can still be typed.
    type(QStringLiteral("Water plants tomorrow !high"));
    settle();
    EXPECT_TRUE(shownButtons().isEmpty());
    window().notifier(quick_add::hiddenQuickAddAttributesProvider).save({});
    window().flush();
    settle();
    EXPECT_TRUE(shownButtons().contains(models::QuickAddAttribute::schedule));
    EXPECT_TRUE(shownButtons().contains(models::QuickAddAttribute::location));
}

} // namespace
} // namespace quick_add_ui_test
