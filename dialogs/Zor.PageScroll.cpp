#include "Zor.PageScroll.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace {

// Room for the window's frame: a title bar and thin borders, or more where the window manager
// has framed the window so.
QMargins Frame(const QWidget& window)
{
    constexpr int Border = 4;
    const int title = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window),
        2 * window.fontMetrics().height());
    const QWindow* handle = window.windowHandle();
    const QMargins framed = handle ? handle->frameMargins() : QMargins();
    return { std::max(Border, framed.left()), std::max(title, framed.top()), std::max(Border, framed.right()),
        std::max(Border, framed.bottom()) };
}

// Fits the window it watches to the screen when the window shows: it sees the show before the
// window's own handler does.
class TScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            zor::FitToScreen(*static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

TZORPageScroll::TZORPageScroll(QWidget* page, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(page);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

QSize TZORPageScroll::sizeHint() const
{
    // The room the page needs to show whole, where a scroll area would ask for a part of it.
    const int frame = 2 * frameWidth();
    return widget() ? widget()->minimumSizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
}

namespace zor {

QSize FittedSize(const QWidget& window, const QSize& available)
{
    const QMargins frame = Frame(window);
    const QSize room(
        available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom());
    QSize size = window.sizeHint();
    // Pages that scroll up and down have a scroll bar beside them.
    if (size.height() > room.height())
        size.rwidth() += window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    return size.boundedTo(room).expandedTo(window.minimumSizeHint());
}

void FitToScreen(QWidget& window)
{
    if (!window.screen())
        return;
    // The controls have their style and fonts once the window is about to show; what the layouts
    // remember of the sizes they asked for before is asked again (a scroll area does not pass on
    // a change of its page's size).
    for (QWidget* w : window.findChildren<QWidget*>())
        w->updateGeometry();
    window.resize(FittedSize(window, window.screen()->availableGeometry().size()));
}

void FitToScreenWhenShown(QWidget& window)
{
    window.installEventFilter(new TScreenFit(&window));
}

} // namespace zor
