#pragma once
// The gallery's pages, one function each; gallery_page.cpp lists them in order.

#include "tools/gallery/gallery_page.h"

namespace gallery {

Page interactionPage();
Page motionPage();
Page logoPage();
Page loadingPage();
Page controlsPage();
Page pagingPage();
Page structurePage();
Page menusPage();
Page dragdropPage();
Page eventsPage();
Page cardsPage();
Page quickfindPage();
Page messagePage();
Page editorPage();
Page blockEditorPage();
// The block editor page's sample note, every kind of block, as stored.
[[nodiscard]] QString blockEditorSampleNote();
Page framePage();
Page swipePage();
Page addPage();
Page taskActionsPage();
Page schedulePage();
Page datesPage();
Page taskElementsPage();
Page displayPage();
Page valuesPage();
Page tagPickerPage();
Page mentionsPage();
Page locationPage();
Page iconPickerPage();
Page coloursPage();
Page filterFieldPage();
Page favoritesPage();
Page aliasesPage();
Page smallPickerViewsPage();
Page projectDialogsPage();
Page assistantResultsPage();
Page assistantStepsPage();
Page assistantPromptPage();
Page completionPage();

} // namespace gallery
