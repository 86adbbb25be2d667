// The keyboard in every dialog: the controls showing at one time never share an Alt+letter, and
// each underlined letter reaches its control (an edit takes the focus, a button acts, a tab
// opens its page).

#include "dialogs/Zor.Back.Margins.h"
#include "dialogs/Zor.Dimstyles.h"
#include "dialogs/Zor.Drawing.h"
#include "dialogs/Zor.Eddata.h"
#include "dialogs/Zor.Edjson.h"
#include "dialogs/Zor.Edpolytext.h"
#include "dialogs/Zor.Edtable.h"
#include "dialogs/Zor.Labelling.h"
#include "dialogs/Zor.Layers.h"
#include "dialogs/Zor.Listask.h"
#include "dialogs/Zor.Listval.h"
#include "dialogs/Zor.Mem.h"
#include "dialogs/Zor.Selanswer.h"
#include "dialogs/Zor.Selcolor.h"
#include "dialogs/Zor.Sellisttext.h"
#include "dialogs/Zor.Selmap.h"
#include "dialogs/Zor.Selsymbol.h"
#include "dialogs/Zor.Settings.h"
#include "dialogs/Zor.Showpreview.h"
#include "elements/composite/Zor.Vcl.Poly.h"
#include "elements/composite/Zor.Vcl.Table.h"
#include "kit/Dialogs.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using zor::TAlphaColor;

namespace {

using zor::test::TScriptedDialogs;

// The letter a caption underlines, or a null character.
QChar Underlined(const QString& text)
{
    // The scan stops one short of the end, so a lone "&" at the end underlines nothing; for "Save
    // && &Close" the "&&" at index 5 is skipped and 'c' comes back, lowercased so that "&F" and
    // "&f" count as the same key.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        // An ampersand followed by a letter or any other character is the underline; a doubled
        // "&&" shows a plain ampersand.
        if (text.at(i + 1) != u'&')
            return text.at(i + 1).toLower();
        // Steps over the second ampersand of "&&" so it cannot pair with the character after it.
        ++i;
    }
    // A caption with no underline gives the null character, which ShownKeys drops.
    return {};
}

// A control showing an underlined letter: what it is and how to tell that its key reached it.
struct TKeyed {
    // Lowercased, so clashes are found whatever the case in the caption.
    QChar key;
    // The whole caption, kept only for failure messages and traces.
    QString caption;
    // The widget that shows the caption: a button, label, checkable group box or tab bar;
    // ExpectReaches branches on its type.
    QWidget* owner;
};

// The captions of the controls the user sees now, with the letters they underline.
QList<TKeyed> ShownKeys(QDialog& dialog)
{
    // Gathers an entry per underlined caption, so one tab bar can add several entries with itself
    // as owner.
    QList<TKeyed> keyed;
    const auto add = [&keyed](const QString& text, QWidget* owner) {
        if (const QChar k = Underlined(text); !k.isNull())
            keyed.push_back({ k, text, owner });
    };
    // findChildren searches the whole tree, nested widgets included; hidden controls, such as
    // those on other tab pages, and disabled ones are left out.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        // The cast order matters only in that each widget matches one branch; a group box's title
        // counts only when it is checkable, and each tab of a bar adds its own caption.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b->text(), b);
        else if (auto* l = qobject_cast<QLabel*>(w))
            add(l->text(), l);
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable())
            add(g->title(), g);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(t->tabText(i), t);
    }
    // Entries follow findChildren's order, which CheckKeys uses for pairwise comparison.
    return keyed;
}

// Eats the shortcut events of a control and remembers that one came.
class TShortcutCatcher : public QObject {
public:
    // Installs the filter at once; the catcher lives on the stack for one key press, and its
    // destructor removes the filter again.
    explicit TShortcutCatcher(QWidget* watched)
        : fWatched(watched)
    {
        watched->installEventFilter(this);
    }
    ~TShortcutCatcher() override { fWatched->removeEventFilter(this); }
    // Set by eventFilter when a shortcut event reaches the watched widget.
    bool caught = false;

protected:
    // Only QEvent::Shortcut is caught; every other event passes on to the widget.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut)
            return false;
        caught = true;
        // Returning true eats the event, so the button never clicks and no action of the dialog
        // runs.
        return true;
    }

private:
    QWidget* fWatched;
};

// Whether Alt+key reaches the control: a caption's edit takes the focus, a button is pressed, a
// tab opens its page.
void ExpectReaches(QDialog& dialog, const TKeyed& k)
{
    // Names the caption in any failure below.
    SCOPED_TRACE(k.caption.toStdString());
    // From the dialog itself, so that no control that has the focus takes the key first.
    dialog.setFocus(Qt::OtherFocusReason);
    // Every key is sent to the dialog widget itself, whatever control it is meant to reach.
    QWidget* start = &dialog;
    // A label with an underline must have a buddy; the key is expected to move the focus there.
    if (auto* l = qobject_cast<QLabel*>(k.owner)) {
        ASSERT_TRUE(l->buddy()) << "an underlined caption without an edit";
        // When the buddy forwards its focus to a proxy, the proxy is the widget that ends up
        // focused.
        QWidget* target = l->buddy()->focusProxy() ? l->buddy()->focusProxy() : l->buddy();
        // toLatin1 expects the underlined letter to be a Latin-1 character.
        QTest::keyClick(start, k.key.toLatin1(), Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), target)
            << "went to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none")
            << " from " << start->objectName().toStdString() << ", not to "
            << target->objectName().toStdString();
        return;
    }
    // Finds the tab whose caption underlines this key; when two tabs share it, the last one wins,
    // and the duplicate check in CheckKeys reports it.
    if (auto* t = qobject_cast<QTabBar*>(k.owner)) {
        int index = -1;
        for (int i = 0; i < t->count(); ++i)
            if (Underlined(t->tabText(i)) == k.key)
                index = i;
        const int shown = t->currentIndex();
        // Moves away from the target first so that the key has to change the page; with three tabs
        // and target 0 the bar goes to 2, otherwise to 0.
        t->setCurrentIndex(index == 0 ? t->count() - 1 : 0);
        QTest::keyClick(start, k.key.toLatin1(), Qt::AltModifier);
        EXPECT_EQ(t->currentIndex(), index);
        // Back to the page being checked.
        t->setCurrentIndex(shown);
        return;
    }
    // A button is not pressed: its shortcut is caught on the way, so that nothing acts.
    TShortcutCatcher catcher(k.owner);
    QTest::keyClick(start, k.key.toLatin1(), Qt::AltModifier);
    EXPECT_TRUE(catcher.caught);
}

// Checks the dialog on each page of its tabs: no letter twice, every letter to its control.
void CheckKeys(QDialog& dialog)
{
    // The dialog's object name labels every failure made while checking it.
    SCOPED_TRACE(dialog.objectName().toStdString());
    // Showing, activating and processing events first makes isVisible true and lets Alt+letter
    // reach the dialog as the active window.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    // Includes tab widgets nested inside other tab widgets.
    QList<QTabWidget*> tabs = dialog.findChildren<QTabWidget*>();
    // Compares every pair of shown keys, reporting each clash by both captions, then checks that
    // every key reaches its control.
    const auto check = [&dialog] {
        const QList<TKeyed> keyed = ShownKeys(dialog);
        for (qsizetype i = 0; i < keyed.size(); ++i)
            for (qsizetype j = i + 1; j < keyed.size(); ++j)
                EXPECT_NE(keyed[i].key, keyed[j].key)
                    << keyed[i].caption.toStdString() << " and " << keyed[j].caption.toStdString();
        for (const TKeyed& k : keyed) {
            ExpectReaches(dialog, k);
        }
    };
    // A dialog without tabs is checked once as it shows.
    if (tabs.isEmpty()) {
        check();
        return;
    }
    for (QTabWidget* t : tabs)
        for (int i = 0; i < t->count(); ++i) {
            // A tab widget hidden at this moment is skipped for this page.
            if (!t->isVisible())
                continue;
            // Changing the page changes which controls are visible, and so which keys ShownKeys
            // collects.
            t->setCurrentIndex(i);
            SCOPED_TRACE(t->tabText(i).toStdString());
            check();
        }
}

// TempDirTest provides DirPath, used by the symbols dialog.
class Mnemonics : public zor::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The C locale keeps the dialogs' text the same on every machine.
        QLocale::setDefault(QLocale::c());
        // One value list and one question on prompts, read back at index 1 by the list choice and
        // answer makers.
        prompts.Data().AddListVal(QStringLiteral("Sizes"));
        prompts.Data().AddAskVal(QStringLiteral("Batch"));
        // Both elements go on label; the table and poly text makers each select only theirs.
        table = label.AddBaseTable(10000, 10000, 40000, 20000);
        poly = label.AddBasePolyText(10000, 40000);
    }

    // Member of the fixture so that the answers the makers queue with AnswerColour and AnswerText
    // are on hand when the dialogs open theirs.
    TScriptedDialogs dialogs;
    TZORLabelVCL label;
    TZORLabelVCL prompts; // a label with a value list and a question to choose from
    TZORBaseItem* table = nullptr;
    TZORBaseItem* poly = nullptr;
};

} // namespace

TEST_F(Mnemonics, EveryDialogGivesEachLetterOnceAndItReachesItsControl)
{
    // Each entry names a dialog and makes it initialised, as a QDialog; the makers run one after
    // another on the same label, so a selection set by one stays until another changes it.
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> forms[] = {
        { "label set-up",
            [&] {
                auto d = std::make_unique<TfLabelling>();
                d->Ini(label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "drawing set-up",
            [&] {
                auto d = std::make_unique<TfDrawing>();
                d->Ini(label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "settings",
            [&] {
                auto d = std::make_unique<TfSettings>();
                d->Ini(label, {});
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "layers",
            [&] {
                auto d = std::make_unique<TfLayers>();
                d->Ini(label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "dimension styles",
            [&] {
                auto d = std::make_unique<TfDimStls>();
                d->Ini(label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "margins",
            [&] {
                auto d = std::make_unique<TfBackMargins>();
                d->Ini(label, 1);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "colour",
            [&] {
                // The picker opens the colour dialog as it shows.
                dialogs.AnswerColour(std::nullopt);
                auto d = std::make_unique<TfSelColor>();
                d->Ini(TAlphaColor { 0xFF336699u });
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "map",
            [&] {
                auto d = std::make_unique<TfSelMap>();
                d->Ini(label, true, 100, 100);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "json",
            [&] {
                auto d = std::make_unique<TfJsonData>();
                d->IniDialog(QStringLiteral("{}"));
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "text",
            [&] {
                auto d = std::make_unique<TfMem>();
                d->Ini(QStringLiteral("text"), false);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "value lists",
            [&] {
                auto d = std::make_unique<TfListVal>();
                d->Ini(label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "questions",
            [&] {
                auto d = std::make_unique<TfListAsk>();
                d->Ini(label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "list choice",
            [&] {
                auto d = std::make_unique<TfSelListText>();
                d->Ini(prompts, *prompts.Data().GetListVal(1));
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "answer",
            [&] {
                auto d = std::make_unique<TfSelAnswer>();
                d->Ini(*prompts.Data().GetAskField(1));
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "symbols",
            [&] {
                auto d = std::make_unique<TfSelSymbol>();
                d->Ini(label, DirPath(), QString());
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "preview",
            [&] {
                auto d = std::make_unique<TfPreview>();
                d->Ini(label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "table",
            [&] {
                // Clears the selection, then selects only the table, before the table editor is
                // made.
                label.UnSelectAll();
                label.Select(table);
                auto d = std::make_unique<TfEdTable>();
                d->Ini(label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "poly text",
            [&] {
                label.UnSelectAll();
                label.Select(poly);
                // A text answer is queued before the poly text editor is built.
                dialogs.AnswerText(QStringLiteral("First"));
                auto d = std::make_unique<TfEdPoly>();
                d->Ini(label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
        { "data binding",
            [&] {
                auto d = std::make_unique<TFQNEdData>();
                d->IniDialog(&label);
                return std::unique_ptr<QDialog>(std::move(d));
            } },
    };
    // The name traces which dialog failed.
    for (const auto& [name, make] : forms) {
        SCOPED_TRACE(name);
        // Each dialog is destroyed at the end of its pass, before the next one is made.
        const std::unique_ptr<QDialog> dialog = make();
        CheckKeys(*dialog);
    }
}
