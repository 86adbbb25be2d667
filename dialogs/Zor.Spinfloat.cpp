/*
 * A line edit that holds a number, with a pair of arrow buttons at its right edge. TQnUpDown lays
 * out two auto-repeating buttons that take no focus and reports each click as Clicked(up). The
 * edit sizes that pair to the style's scroll-bar width, capped at 16, and sends its clicks to
 * Step. The value lives only in the text: GetValue and GetValInt64 parse it in the current locale,
 * and the setters write it back, clamped to FMinValue..FMaxValue, in decimal or whole form as
 * IsDecimal picks. Key handling makes digits overwrite in place and the separator jump rather than
 * repeat. Enter clamps the value and then clicks the window's default buttons, and leaving the
 * edit clamps it too.
 */
#include "Zor.Spinfloat.h"

#include "Zor.DialogService.h"
#include "rtl/Zor.Format.h"
#include "rtl/Zor.Utils.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using zor::TQnUpDown;

namespace {

// The widest the buttons get, however wide the style's scroll bars are.
constexpr int MaxButtonWidth = 16;
// The edit's context menu: the line edit's usual actions, under names a test can find. Cut, paste
// and delete follow the editor switch, as their keys do.
enum class TMenuUse { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };
// One action of the context menu. use selects its enabled test in MenuEnabled, and separatorAfter
// draws a line below it.
struct TMenuRow {
    const char* name;
    const char* text; // translated as the line edit's own menu is
    void (*act)(QLineEdit&);
    TMenuUse use;
    bool separatorAfter;
};
constexpr TMenuRow MenuRows[] = {
    { "edit-undo", "&Undo", [](QLineEdit& e) { e.undo(); }, TMenuUse::Undo, false },
    { "edit-redo", "&Redo", [](QLineEdit& e) { e.redo(); }, TMenuUse::Redo, true },
    { "edit-cut", "Cu&t", [](QLineEdit& e) { e.cut(); }, TMenuUse::Cut, false },
    { "edit-copy", "&Copy", [](QLineEdit& e) { e.copy(); }, TMenuUse::Copy, false },
    { "edit-paste", "&Paste", [](QLineEdit& e) { e.paste(); }, TMenuUse::Paste, false },
    { "edit-delete", "Delete", [](QLineEdit& e) { e.del(); }, TMenuUse::Delete, true },
    { "select-all", "Select All", [](QLineEdit& e) { e.selectAll(); }, TMenuUse::SelectAll, false },
};

// The current locale's decimal point. Typing and parsing both use it, and a typed '.' is mapped
// onto it.
QChar DecimalSeparator()
{
    return QLocale().decimalPoint().front();
}

// The text of a new edit.
QString ZeroText()
{
    // In a locale whose separator is '.', this gives "0.00".
    return QLatin1Char('0') + DecimalSeparator() + QStringLiteral("00");
}

// Overflow can only happen when b pushes in the direction of its sign, so the sign of b picks the
// bound: max + 1 stays max, and min - 1 stays min.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace

TQnUpDown::TQnUpDown(QWidget* parent)
    : QWidget(parent)
    , fUp(new QToolButton(this))
    , fDown(new QToolButton(this))
{
    // One table, so both buttons get the same setup.
    const struct {
        QToolButton* button;
        const char* name;
        Qt::ArrowType arrow;
        bool up;
    } buttons[] = { { fUp, "Up", Qt::UpArrow, true }, { fDown, "Down", Qt::DownArrow, false } };
    for (const auto& b : buttons) {
        b.button->setObjectName(QString::fromLatin1(b.name));
        b.button->setArrowType(b.arrow);
        b.button->setAutoRepeat(true);
        b.button->setFocusPolicy(Qt::NoFocus);
        connect(b.button, &QToolButton::clicked, this, [this, up = b.up] { emit Clicked(up); });
    }
}

void TQnUpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The lower button takes the spare pixel of an odd height: a height of 25 gives 12 above and
    // 13 below.
    const int upper = height() / 2;
    fUp->setGeometry(0, 0, width(), upper);
    fDown->setGeometry(0, upper, width(), height() - upper);
}

TZORSpinEditFloat::TZORSpinEditFloat(QWidget* parent)
    : QLineEdit(parent)
    , FButton(new TQnUpDown(this))
{
    FButton->setObjectName(QStringLiteral("Button"));
    setText(ZeroText());
    setCursorPosition(0);
    // The right margin keeps the text from running under the buttons.
    setTextMargins(0, 0, ButtonWidth(), 0);
    connect(FButton, &TQnUpDown::Clicked, this, &TZORSpinEditFloat::UpDownClick);
}

int TZORSpinEditFloat::ButtonWidth() const
{
    return std::min(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), MaxButtonWidth);
}

QSize TZORSpinEditFloat::minimumSizeHint() const
{
    // The smaller of the system font and the edit's own font, with room for the border.
    constexpr int BorderHeight = 1;
    // With a font height of 16, the minimum height becomes at least 16 + 4 + 8 = 28.
    const int text = std::min(QFontMetrics(QApplication::font()).height(), fontMetrics().height());
    QSize size = QLineEdit::minimumSizeHint();
    size.setHeight(std::max(size.height(), text + 4 * BorderHeight + 8));
    return size;
}

QSize TZORSpinEditFloat::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    size.setHeight(std::max(size.height(), minimumSizeHint().height()));
    return size;
}

void TZORSpinEditFloat::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int width = ButtonWidth();
    FButton->setGeometry(this->width() - width, 0, width, height());
}

// --- Value ---

void TZORSpinEditFloat::SetDigits(int n)
{
    if (n == FDigits)
        return;
    // The digit count is kept in 0..MaxDigits. With no decimals, an increment below 1 is raised to
    // 1: SetDigits(0) with an increment of 0.05 leaves an increment of 1.
    FDigits = std::clamp(n, 0, MaxDigits);
    if (FDigits == 0 && FIncrement < 1.0)
        FIncrement = 1.0;
    ShowValue();
}

void TZORSpinEditFloat::SetPrecision(int n)
{
    if (n == FPrecision)
        return;
    FPrecision = n;
    ShowValue();
}

double TZORSpinEditFloat::CheckValue(double v) const
{
    // Equal bounds mean there is no upper limit: with min = max = 0, 7 stays 7 and -3 becomes 0.
    const double r = v < FMinValue ? FMinValue : v;
    if (FMaxValue == FMinValue)
        return r;
    return v > FMaxValue ? FMaxValue : r;
}

int64_t TZORSpinEditFloat::CheckValue(int64_t v) const
{
    // Whole values use the truncated bounds, so min 0.5 and max 9.9 allow 0..9.
    const int64_t low = zor::Trunc(FMinValue);
    const int64_t high = zor::Trunc(FMaxValue);
    const int64_t r = v < low ? low : v;
    if (high == low)
        return r;
    return v > high ? high : r;
}

double TZORSpinEditFloat::GetValue() const
{
    const QLocale locale;
    QString t = text();
    // The currency symbol and group separators are dropped, and parentheses mark a negative
    // number: in an English locale "(1,234.50)" reads as -1234.5. Text that does not parse reads
    // as FMinValue.
    if (const QString currency = locale.currencySymbol(); !currency.isEmpty())
        t.remove(currency);
    // StrToFloat leaves out blanks of every kind (a group separator typed as a plain space too).
    t.remove(locale.groupSeparator());
    bool negative = false;
    if (const qsizetype open = t.indexOf(QLatin1Char('(')); open >= 0) {
        t.remove(open, 1);
        if (const qsizetype close = t.indexOf(QLatin1Char(')')); close >= 0)
            t.remove(close, 1);
        negative = true;
    }
    const std::optional<double> v = zor::StrToFloat(t, locale);
    if (!v)
        return FMinValue;
    return negative ? -*v : *v;
}

QString TZORSpinEditFloat::FormatDecimal(double v) const
{
    // Rounded to the significant digits first, as the number would be written out in full.
    const int significant = std::clamp(FPrecision, 1, std::numeric_limits<double>::max_digits10);
    // FPrecision is kept in 1..17 significant digits, so with a precision of 3, 1234.567 becomes
    // 1230 before it is formatted. Infinities and NaN pass through unrounded.
    const double rounded = std::isfinite(v) ? QString::number(v, 'g', significant).toDouble() : v;
    // With FDigits = 2 the pattern is "#,##0.00", so 1230 shows as "1,230.00".
    const QString pattern = QStringLiteral("#,##0.") + QString(FDigits, QLatin1Char('0'));
    return zor::FormatFloat(pattern, rounded, QLocale());
}

void TZORSpinEditFloat::ShowText(const QString& t)
{
    // setText clears the undo history, so the text is only replaced when it really differs.
    if (t != text())
        setText(t);
    setCursorPosition(0);
}

void TZORSpinEditFloat::SetValue(double v)
{
    // Whole mode writes v with pattern "0" and does not clamp it here.
    ShowText(
        IsDecimal() ? FormatDecimal(CheckValue(v)) : zor::FormatFloat(QStringLiteral("0"), v, QLocale()));
}

int64_t TZORSpinEditFloat::GetValInt64() const
{
    // The two views of the value do not mix: a decimal edit reads 0 here, and SetValInt64 writes
    // "0" into it.
    if (IsDecimal())
        return 0;
    return zor::StrToInteger(text(), QLocale()).value_or(0);
}

void TZORSpinEditFloat::SetValInt64(int64_t v)
{
    ShowText(IsDecimal() ? QStringLiteral("0") : QString::number(CheckValue(v)));
}

void TZORSpinEditFloat::ShowValue()
{
    if (IsDecimal())
        ShowText(FormatDecimal(CheckValue(GetValue())));
    else
        ShowText(QString::number(CheckValue(GetValInt64())));
}

void TZORSpinEditFloat::ClampValue()
{
    // Writing the value back through the setters also puts the text into its standard format.
    if (IsDecimal())
        SetValue(CheckValue(GetValue()));
    else
        SetValInt64(CheckValue(GetValInt64()));
}

void TZORSpinEditFloat::Assign(const TZORSpinEditFloat& source)
{
    // The increment is copied first. SetDigits raises it to 1 only when the digit count actually
    // changes, and the value is set last so it shows with the new digits and precision.
    FIncrement = source.FIncrement;
    SetDigits(source.FDigits);
    SetPrecision(source.FPrecision);
    SetValue(source.GetValue());
}

// --- Steps ---

void TZORSpinEditFloat::UpClick()
{
    Step(1);
}

void TZORSpinEditFloat::DownClick()
{
    Step(-1);
}

void TZORSpinEditFloat::Step(int sign)
{
    if (isReadOnly()) {
        Beep();
        return;
    }
    if (IsDecimal())
        SetValue(GetValue() + sign * FIncrement);
    else
        SetValInt64(SaturatingAdd(GetValInt64(), sign * zor::Trunc(std::clamp(FIncrement, -9e18, 9e18))));
}

void TZORSpinEditFloat::UpDownClick(bool up)
{
    // The arrows take no focus, so the edit takes it here when it can. Its later focus-out then
    // clamps the value.
    if ((focusPolicy() & Qt::TabFocus) && isEnabled() && isVisible())
        setFocus(Qt::OtherFocusReason);
    if (up)
        UpClick();
    else
        DownClick();
}

void TZORSpinEditFloat::Beep() const
{
    zor::DialogService().Beep();
}

// --- Keys ---

int TZORSpinEditFloat::SeparatorPos() const
{
    // The position just after the separator, counted from 1, or 0 when there is none: "12.50"
    // gives 3.
    return int(text().indexOf(DecimalSeparator())) + 1;
}

int TZORSpinEditFloat::Caret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TZORSpinEditFloat::IsValidChar(QChar key) const
{
    const bool allowed = key == QLatin1Char('+') || key == QLatin1Char('-')
        || (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == DecimalSeparator();
    const bool control = key < QLatin1Char(' ');
    // Printable characters other than sign, digit or separator are refused, and so is a carriage
    // return. With the editor switched off, only control characters other than backspace pass, so
    // '5' is refused.
    if (!allowed && (!control || key == QLatin1Char('\r')))
        return false;
    return FEditorEnabled || (control && key != QLatin1Char('\b'));
}

void TZORSpinEditFloat::keyPressEvent(QKeyEvent* event)
{
    // KeyDown is tried first, then KeyPress. A key that either one handles never reaches the line
    // edit.
    if (KeyDown(event) || KeyPress(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TZORSpinEditFloat::KeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        UpClick();
        return true;
    case Qt::Key_Down:
        DownClick();
        return true;
    case Qt::Key_Delete:
        // Delete goes to the line edit when it is the cut shortcut, when the edit is read-only, or
        // when the editor is on. Otherwise it beeps.
        if (event->matches(QKeySequence::Cut) || isReadOnly() || FEditorEnabled)
            return false;
        Beep();
        return true;
    case Qt::Key_Backspace:
        // Backspace only edits when IsValidChar accepts it, which needs the editor to be on.
        if (isReadOnly() || IsValidChar(QLatin1Char('\b')))
            return false;
        Beep();
        return true;
    default:
        return false;
    }
}

bool TZORSpinEditFloat::KeyPress(QKeyEvent* event)
{
    if (isReadOnly())
        return false;
    // Paste and cut are swallowed whenever PasteAllowed refuses them.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))
        return !PasteAllowed();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return KeyEnter();
    const QString typed = event->text();
    // Keys that type nothing (caret moves) and shortcuts (Ctrl+A, Ctrl+Z, whatever text the
    // keyboard gives them) are the edit's own.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // 0x7f is the delete character, which types nothing.
    if (shortcut || typed.isEmpty() || typed.front() < QLatin1Char(' ') || typed.front() == QChar(0x7f))
        return false;
    QChar key = typed.front();
    // In a locale that writes ',' for decimals, a typed '.' still types the separator.
    if (key == QLatin1Char('.'))
        key = DecimalSeparator();
    if (!FEditorEnabled && key == QLatin1Char('-')) {
        Beep();
        return true;
    }
    // A minus sign is inserted at the caret as it is, with no check of where it lands.
    if (key == QLatin1Char('-')) {
        insert(key);
        return true;
    }
    if (!IsValidChar(key)) {
        Beep();
        return true;
    }
    if (key == DecimalSeparator())
        TypeSeparator();
    else
        TypeDigit(key);
    return true;
}

void TZORSpinEditFloat::TypeSeparator()
{
    if (!IsDecimal()) {
        // A whole number with a separator would no longer read as a number at all.
        Beep();
        return;
    }
    // A number has one separator: where the text keeps one, the caret goes behind it; one that is
    // typed over is typed anew.
    const int p = SeparatorPos();
    // In "1.50" with the whole text selected, the separator is typed over, so a new one is
    // inserted. Otherwise the caret just moves behind the existing one.
    const bool typedOver = hasSelectedText() && p > selectionStart() && p <= selectionEnd();
    if (p > 0 && !typedOver)
        setCursorPosition(p);
    else
        insert(DecimalSeparator());
}

void TZORSpinEditFloat::TypeDigit(QChar key)
{
    if (hasSelectedText()) {
        insert(key);
        return;
    }
    const int c = cursorPosition();
    // A leading zero is replaced: typing 7 into "0.00" with the caret at the start gives "7.00".
    if (c <= 1 && text().startsWith(QLatin1Char('0'))) {
        setSelection(0, 1);
        insert(key);
        return;
    }
    const int p = SeparatorPos();
    // Behind the separator, digits overwrite: in "1.50" with 2 digits, typing 7 with the caret at
    // 2 selects the '5' and gives "1.70". With the caret at 4, past the last digit, it beeps.
    if (IsDecimal() && p > 0 && c >= p) {
        if (c >= p + FDigits) {
            Beep();
            return;
        }
        setSelection(c, 1);
    }
    insert(key);
}

bool TZORSpinEditFloat::KeyEnter()
{
    // An edit that is its own window has no buttons to press.
    QWidget* form = window();
    if (form == this)
        return false;
    const int start = selectionStart();
    const int length = int(selectedText().size());
    const int caret = cursorPosition();
    // Only default buttons of this very window count, not those of windows nested in it.
    QList<QPushButton*> defaults;
    for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->isDefault() && button->window() == form)
            defaults << button;
    if (defaults.isEmpty()) {
        Beep();
        return true;
    }
    // The edit is left before the buttons act, so they read the value within its bounds.
    ClampValue();
    for (QPushButton* button : defaults) {
        // Each button takes the focus before its click, as a real press would.
        button->setFocus(Qt::OtherFocusReason);
        button->click();
    }
    setFocus(Qt::OtherFocusReason);
    // Clamping and the buttons' work can move the selection, so the saved selection or caret is
    // put back.
    if (FAutoSelect)
        selectAll();
    else if (length > 0)
        setSelection(start, length);
    else
        setCursorPosition(caret);
    return true;
}

// --- Focus and menu ---

void TZORSpinEditFloat::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // update() schedules a repaint once per gain of focus.
    if (!FFocused) {
        FFocused = true;
        update();
    }
    // A press of the left button is left to place the caret, so the text is not selected then.
    if (FAutoSelect && !(QApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
}

void TZORSpinEditFloat::focusOutEvent(QFocusEvent* event)
{
    // A menu or another window taking the focus for a while is not leaving the edit.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        FFocused = false;
        ClampValue();
    }
    QLineEdit::focusOutEvent(event);
}

bool TZORSpinEditFloat::MenuEnabled(int use) const
{
    switch (TMenuUse(use)) {
    case TMenuUse::Undo:
        return isUndoAvailable();
    case TMenuUse::Redo:
        return isRedoAvailable();
    case TMenuUse::Cut:
    case TMenuUse::Delete:
        // Cut and delete change the text, so like paste they need PasteAllowed.
        return hasSelectedText() && PasteAllowed();
    case TMenuUse::Copy:
        return hasSelectedText();
    case TMenuUse::Paste:
        return PasteAllowed();
    case TMenuUse::SelectAll:
        return !text().isEmpty();
    }
    return false;
}

void TZORSpinEditFloat::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (const TMenuRow& row : MenuRows) {
        // Using the "QLineEdit" context gives the same translations as the line edit's own menu.
        QAction* action = menu.addAction(QCoreApplication::translate("QLineEdit", row.text));
        action->setObjectName(QString::fromLatin1(row.name));
        action->setEnabled(MenuEnabled(int(row.use)));
        // Each action runs its row's function on this edit.
        connect(action, &QAction::triggered, this, [this, act = row.act] { act(*this); });
        if (row.separatorAfter)
            menu.addSeparator();
    }
    // The menu lives on the stack and is destroyed once Popup returns.
    zor::DialogService().Popup(menu, event->globalPos());
}
