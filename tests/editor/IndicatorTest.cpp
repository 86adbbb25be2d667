// The ortho and snap indicators beside the scroll bars, by their pixels.

#include "editor/Zor.Vcl.Editor.h"
#include "kit/Pixels.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zor::test;

TEST(EditorIndicators, EachShowsItsStateInItsPixels)
{
    // The off cases expect Silver behind a Grey mark; the on cases expect White behind a Red snap
    // mark or a Black ortho step.
    const QColor White(Qt::white), Silver(0xC0, 0xC0, 0xC0), Black(Qt::black), Grey(0x80, 0x80, 0x80),
        Red(Qt::red);
    const struct {
        const char* what;
        std::function<void(TZOREditor&)> set;
        std::function<TZORInfoEd&(TZOREditor&)> indicator;
        // The state GetState must report once set has run on the editor.
        TZORStateInfo state;
        QColor corner; // the background at (1, 1)
        QColor mark; // the mark's pixel: the snap square's centre, the ortho step's top
    } cases[] = {
        { "snap on", [](TZOREditor& e) { e.SetSnap(2); },
            [](TZOREditor& e) -> TZORInfoEd& { return e.SnapIndicator(); }, TZORStateInfo::On, White, Red },
        { "snap off", [](TZOREditor& e) { e.SetSnap(1); },
            [](TZOREditor& e) -> TZORInfoEd& { return e.SnapIndicator(); }, TZORStateInfo::Off, Silver,
            Grey },
        { "ortho on", [](TZOREditor& e) { e.SetOrtoLines(true); },
            [](TZOREditor& e) -> TZORInfoEd& { return e.OrtoIndicator(); }, TZORStateInfo::On, White, Black },
        { "ortho off", [](TZOREditor& e) { e.SetOrtoLines(false); },
            [](TZOREditor& e) -> TZORInfoEd& { return e.OrtoIndicator(); }, TZORStateInfo::Off, Silver,
            Grey },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TZOREditor editor;
        editor.resize(300, 200);
        editor.show();
        // From the other state to this one.
        editor.SetSnap(c.state == TZORStateInfo::On ? 0 : 2);
        // Both settings start opposite to the case, so set must really change the indicator: an
        // "on" case starts with snap 0 and ortho off, an "off" case with snap 2 and ortho on.
        editor.SetOrtoLines(c.state != TZORStateInfo::On);
        c.set(editor);
        // The same widget is read for its state and then grabbed, so its pixels are checked
        // against the state it reports.
        TZORInfoEd& info = c.indicator(editor);
        EXPECT_EQ(info.GetState(), c.state);
        const QImage shown = info.grab().toImage();
        const SaveOnFailure keep(shown, QStringLiteral("indicator"));
        // The snap square's mark is read one pixel below the widget's centre, so a 20 x 16
        // indicator is read at (10, 9); the ortho mark is always read at (4, 2).
        const QPoint mark = info.GetKind() == TZORTypeInfo::SnapToGrid
            ? QPoint(info.width() / 2, info.height() / 2 + 1)
            : QPoint(4, 2);
        EXPECT_TRUE(ColourNear(shown, QPoint(1, 1), c.corner, 0));
        EXPECT_TRUE(ColourNear(shown, mark, c.mark, 0));
    }
}
