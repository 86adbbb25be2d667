#pragma once

#include <QScrollArea>
#include <QSize>

// A page of a dialog, in an area that scrolls where the screen leaves the page too little room
// (a scale factor of 2 makes a 1600 x 1000 screen one of 800 x 500), so that the dialog's buttons
// and tabs stay on the screen. Where there is room, the area asks for the room its page needs to
// show whole, and nothing scrolls. A control that takes the focus (by Tab or by its Alt+letter)
// comes into view.
class TZORPageScroll : public QScrollArea {
    Q_OBJECT

public:
    // Takes the page.
    explicit TZORPageScroll(QWidget* page, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

namespace zor {
// The size a window takes on a screen whose free area is `available`: the size it asks for,
// within that area less room for the window's frame.
QSize FittedSize(const QWidget& window, const QSize& available);
// Gives a window about to show that size on its screen.
void FitToScreen(QWidget& window);
// Has the window fit to its screen each time it shows, before a dialog places itself on the
// screen by its size.
void FitToScreenWhenShown(QWidget& window);
} // namespace zor
