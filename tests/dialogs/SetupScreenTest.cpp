// The page set-up dialogs on small screens: a 1600 x 1000 screen at a scale factor of 2 leaves
// them 800 x 500 pixels. They fit, their buttons show, and each page scrolls to every control.

#include "dialogs/Zor.Drawing.h"
#include "dialogs/Zor.Labelling.h"
#include "dialogs/Zor.PageScroll.h"
#include "kit/Dialogs.h"
#include "kit/Locale.h"
#include "label/Zor.Vcl.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The dialog of a label of that mode, filled from it.
std::unique_ptr<QDialog> OpenSetup(TZORLabelVCL& label, bool drawing)
{
    label.SetEditorMode(drawing ? 2 : 0);
    if (drawing) {
        auto form = std::make_unique<TfDrawing>();
        form->Ini(label);
        return form;
    }
    auto form = std::make_unique<TfLabelling>();
    form->Ini(label);
    return form;
}

// The part of w that shows in its window, in the window's coordinates.
QRect Shown(const QWidget& w)
{
    const QRect region = w.visibleRegion().boundingRect();
    return region.isEmpty() ? QRect() : region.translated(w.mapTo(w.window(), QPoint()));
}

class SetupScreen : public ::testing::Test {
protected:
    zor::test::DefaultLocale locale { QLocale(QStringLiteral("en_US")) };
    TZORLabelVCL label;
};

// Shown on the screen, each dialog lies within the screen's free area, its Cancel button whole.
TEST_F(SetupScreen, EachDialogOpensWithinTheScreen)
{
    for (const bool drawing : { false, true }) {
        const auto form = OpenSetup(label, drawing);
        form->show();
        EXPECT_TRUE(form->screen()->availableGeometry().contains(form->frameGeometry())) << drawing;
        const QAbstractButton* cancel
            = form->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
        EXPECT_EQ(Shown(*cancel).size(), cancel->size()) << drawing;
    }
}

// On a screen of 800 x 500 the dialog fits, less room for its frame, and can be that small; OK
// and Cancel show whole; on every page each control that takes the focus comes into view. Where
// the screen has room for the size the dialog asks for, nothing scrolls.
TEST_F(SetupScreen, OnASmallScreenThePagesScrollAndTheButtonsShow)
{
    const QSize screens[] = { { 800, 500 }, { 1024, 600 }, { 1600, 1000 } };
    for (const bool drawing : { false, true })
        for (const QSize& screen : screens) {
            const std::string what = std::string(drawing ? "drawing " : "sheet ")
                + std::to_string(screen.width()) + "x" + std::to_string(screen.height());
            const auto form = OpenSetup(label, drawing);
            form->show();
            QApplication::setActiveWindow(form.get());
            const QSize size = zor::FittedSize(*form, screen);
            EXPECT_LE(size.width(), screen.width()) << what;
            EXPECT_LE(size.height(), screen.height() - 20) << what << ": room for a title bar";
            form->resize(size);
            QApplication::sendPostedEvents();
            EXPECT_EQ(form->size(), size) << what << ": the dialog can be that small";
            const bool fitsWhole = size == form->sizeHint();

            auto* box = form->findChild<QDialogButtonBox*>();
            for (const auto which : { QDialogButtonBox::Ok, QDialogButtonBox::Cancel }) {
                QAbstractButton* button = box->button(which);
                EXPECT_EQ(Shown(*button).size(), button->size()) << what << " " << which;
                EXPECT_TRUE(form->rect().contains(Shown(*button))) << what << " " << which;
            }

            auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageLab"));
            bool scrolled = false;
            for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
                if (pages)
                    pages->setCurrentIndex(page);
                QApplication::sendPostedEvents();
                auto* scroll = pages ? qobject_cast<TZORPageScroll*>(pages->currentWidget())
                                     : form->findChild<TZORPageScroll*>();
                ASSERT_TRUE(scroll) << what << " page " << page;
                scrolled = scrolled || scroll->verticalScrollBar()->maximum() > 0
                    || scroll->horizontalScrollBar()->maximum() > 0;
                for (QLineEdit* edit : scroll->widget()->findChildren<QLineEdit*>()) {
                    // An edit a drop-down list holds shows with its list.
                    if (!edit->isVisibleTo(scroll->widget()) || !edit->isEnabled()
                        || qobject_cast<QComboBox*>(edit->parentWidget()))
                        continue;
                    edit->setFocus(Qt::TabFocusReason);
                    EXPECT_EQ(Shown(*edit).size(), edit->size())
                        << what << " page " << page << " " << edit->objectName().toStdString();
                }
            }
            EXPECT_EQ(scrolled, !fitsWhole) << what;
        }
}

} // namespace
