#pragma once
// A window test's hands: every step a person takes (choose a menu item by its
// visible path, click, type, flip a switch, answer a form) goes through here,
// and each refuses a target a person could not reach: hidden, disabled, off
// its window or off the screen, or in a window that a modal dialog blocks.
// A refused step fails the running test with the reason and returns false.
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace qnr::test {

class UserDriver {
public:
    // While false (the driver's own test), refusals are only returned and
    // kept in lastRefusal(); a step's test does not fail.
    bool failOnRefusal = true;
    const QString& lastRefusal() const { return refusal_; }

    // Why a person could not use `widget` now; empty when they could.
    static QString WhyUnreachable(const QWidget* widget);
    // The window, if any, whose modal dialog keeps input from `window`.
    static QWidget* BlockingModal(const QWidget* window);

    // "Tools", "Observational Results", "Display/Print/Save...": the captions
    // as shown (without the "&" of the shortcut), from the window's menu bar.
    // The item is triggered as a click would after its menus are hidden.
    bool choose(QWidget& window, const QStringList& path);
    // Whether the item at `path` is shown and enabled (for checks, no refusal).
    bool offered(QWidget& window, const QStringList& path);
    // The child of `root` with this object name (the first one shown when
    // there are several); null, with a refusal, when there is none.
    QWidget* find(QWidget& root, const QString& objectName);
    // A left click at `at` (the centre by default) of the widget.
    bool click(QWidget* widget, QPoint at = QPoint(-1, -1));
    bool click(QWidget& root, const QString& objectName, QPoint at = QPoint(-1, -1));
    // A right click at `at`.
    bool rightClick(QWidget* widget, QPoint at);
    // A press and release at two points (a drag, or a rocker's end);
    // `whileHeld` runs with the button down (a timer ticked by hand).
    bool press(QWidget* widget, QPoint at, QPoint releaseAt, const std::function<void()>& whileHeld = {});
    // A double click at `at` (the centre by default).
    bool doubleClick(QWidget* widget, QPoint at = QPoint(-1, -1));
    // The item of a shown pop-up menu by its caption, clicked.
    bool chooseInPopup(QMenu* popup, const QString& caption);
    // Selects the field's text and types `text` over it (letters beyond
    // ASCII as a keyboard layout with them on its keys sends them).
    bool type(QWidget& root, const QString& objectName, const QString& text);
    // Keys on the focused widget of `widget`'s window (QTest::keyClick form).
    bool key(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A key held down, and let go (what a held key repeats happens between).
    bool keyDown(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool keyUp(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Picks the first row of a list box whose text holds `rowText` (a click on
    // the row; two with `twice`).
    bool pickRow(QWidget& root, const QString& objectName, const QString& rowText, bool twice = false);
    // Double-clicks that row.
    bool openRow(QWidget& root, const QString& objectName, const QString& rowText);
    // Moves a scroll bar to `value` by clicking its arrows, one step a click.
    bool slide(QWidget& root, const QString& objectName, int value);
    // Picks an entry of a combo box by its text.
    bool pickCombo(QWidget& root, const QString& objectName, const QString& text);
    // Closes a window through its title bar's close button.
    bool closeWindow(QWidget* window);
    // Brings a window to the front as a click on its title bar does, and waits
    // for the activation, which the window system delivers as an event of its
    // own: a step taken before it came would act on the window as it was.
    bool activate(QWidget* window);

    // Runs `handler` on the next modal dialog once it is up (a form opened by
    // the next step); the handler takes its steps through this driver.
    // `within` bounds how many event-loop turns it waits. A handler whose
    // check failed leaves its dialog up: it is then rejected, so the test ends.
    void whenModal(std::function<void(QWidget* dialog)> handler, int within = 200);
    // Answers the next real message box by clicking `button`; its caption and
    // text are kept in `caption` and `text` when given.
    void answerBox(QMessageBox::StandardButton button, QString* caption = nullptr, QString* text = nullptr);
    // Answers the next file dialog (the program's real one): pastes `fileName`
    // (a name or a whole path) into its name field and presses Save or Open.
    void answerFileDialog(const QString& fileName);
    // The modal dialog shown now, if any.
    static QWidget* activeModal();

private:
    bool refuse(const QString& why);
    QAction* findItem(QWidget& window, const QStringList& path, QList<QMenu*>& opened);
    QString refusal_;
};

}  // namespace qnr::test

// Takes a user's step and ends the test function when it was refused.
#define USER_STEP(expression) \
    do { \
        if (!(expression)) return; \
    } while (false)
