#pragma once
// The looks and motion of the shared components as data: one table per theme. Widgets read
// spacing, insets, radii, motion and text roles from here (through theme::tokensOf), never from
// literals of their own. The two tables share their geometry and motion; their text roles carry
// each palette's colours.

#include "app/components/theme/state/text_style.h"
#include "app/components/theme/state/theme_mode.h"

#include <QEasingCurve>
#include <QMargins>

#include <chrono>

namespace theme {

// Gaps between things.
struct Spacing {
    int xs = 4;
    int sm = 6;
    int md = 8;
    int lg = 12;
    int xl = 16;
    int xxl = 24;
};

// Padding inside things, and distances from the window's edges.
struct Insets {
    // Dialogs and sheets: their title and their content both start this far from the side.
    int surface = 20;
    // Above a dialog's title.
    int surfaceTop = 12;
    int alert = 24;
    int popoverHeader = 14;
    int menuRow = 14;
    QMargins toast{16, 12, 16, 12};
    QMargins toastAction{12, 6, 12, 6};
    QMargins statusRow{12, 4, 12, 4};
    // Between a toast and the window's sides and bottom (or the bottom bar).
    int toastSide = 16;
    int toastBottom = 24;
    // The least room a card dialog leaves to the window's sides and to its top and bottom.
    int dialogSide = 24;
    int dialogEnd = 32;
};

struct Radii {
    qreal handle = 2;
    qreal check = 4;
    qreal small = 6;
    qreal medium = 8;
    qreal field = 10;
    qreal large = 12;
    qreal card = 16;
};

// One animation: how long it runs and how it eases.
struct Motion {
    std::chrono::milliseconds duration{0};
    QEasingCurve curve;
};

struct MotionTokens {
    // Dialogs, sheets and popovers: in with the quick-settle curve, out with its flip.
    Motion surfaceEnter;
    Motion surfaceLeave;
    // A popover grows from this share of its size.
    qreal popoverStartScale = 0.96;
    Motion selection;
    // The selection circle dips to this scale and back.
    Motion selectionPop;
    qreal selectionPopScale = 0.85;
    Motion toastEnter;
    Motion toastLeave;
    // How often the undo countdown ring looks at the time left.
    std::chrono::milliseconds countdownStep{50};
    // One turn of the "Sync now" icon.
    Motion spin;
    // The sidebar opening and closing, and what keeps in step with it (the title bar's segment).
    Motion sidebar;
    // A glyph button tinting while hovered.
    Motion hoverTint;
    // A row's hover fill, and a day column's tint under a dragged task.
    Motion hoverFade;
    // The line or the outline showing where a dragged item would land.
    Motion dropHint;
    // One look fading into the next: a hover fill, a swapped glyph, the window's background.
    Motion fade;
    // A pressed button giving way.
    Motion press;
    // A section's chevron turning as it folds.
    Motion chevron;
    // A group opening or closing its rows.
    Motion expand;
    // A list header's compact title sliding in.
    Motion headerSlide;
    // A progress ring filling to its new share.
    Motion progress;
    // A filter chip's fill and border following its selection.
    Motion chipFill;
    // A progress ring's pulse on reaching the end.
    Motion progressPulse;
    // A panel growing or shrinking to its content.
    Motion resize;
    // A tab moving to its slot, its underline following the selection; the dragged tab's lift.
    Motion tabSlide;
    Motion tabLift;
    // A scroll bringing a place in a long view into sight.
    Motion reveal;
    // A conversation scrolling on to its newest line.
    Motion followEnd;
    // The goal celebration coming in, and fading away once dismissed.
    Motion celebrationEnter;
    Motion celebrationLeave;
    // The confetti's fall, the longest of the celebration's timelines and the frame ticker of all.
    Motion celebrationConfetti;
};

// The text roles of the shared components, each with its line height.
struct TextRoles {
    TextStyle surfaceTitle;
    TextStyle popoverTitle;
    TextStyle menuItem;
    TextStyle menuItemSelected;
    TextStyle alertTitle;
    TextStyle alertBody;
    // On the inverted toast card.
    TextStyle toastMessage;
    TextStyle toastAction;
    TextStyle toastHint;
    TextStyle statusLabel;
    TextStyle searchFilled;
    TextStyle searchInline;
    TextStyle emptyStateTitle;
    TextStyle emptyStateBody;
    TextStyle checkLabel;
    // The initials on a profile picture without a photo.
    TextStyle avatarInitials;
    // The hour and minute fields of the time dial.
    TextStyle dialField;
    // Text as the editors show it: a paragraph, the three heading levels, code.
    TextStyle editorBody;
    TextStyle editorHeading1;
    TextStyle editorHeading2;
    TextStyle editorHeading3;
    TextStyle code;
};

struct Tokens {
    Spacing spacing;
    Insets insets;
    Radii radii;
    MotionTokens motion;
    TextRoles text;
};

[[nodiscard]] const Tokens &lightTokens();
[[nodiscard]] const Tokens &darkTokens();
[[nodiscard]] const Tokens &tokensFor(Brightness brightness);

// A cubic Bézier easing from (0, 0) to (1, 1) through the two control points.
[[nodiscard]] QEasingCurve cubicCurve(qreal x1, qreal y1, qreal x2, qreal y2);

} // namespace theme
