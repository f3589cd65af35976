#pragma once
// The update banner's primary action takes the keyboard focus once, after the banner's first
// frame, so that Enter or Space runs it, unless the user is busy elsewhere.

class QWidget;

namespace focus {

// Queues the one attempt; call when the banner is first shown.
void focusBannerActionAfterFirstFrame(QWidget *banner, QWidget *primaryAction);

// The attempt itself: gives `primaryAction` the focus when the rule allows it. Whether it did.
bool focusBannerActionNow(QWidget *banner, QWidget *primaryAction);

} // namespace focus
