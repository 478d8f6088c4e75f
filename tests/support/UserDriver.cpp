#include "support/UserDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace qnr::test {

namespace {

QString Plain(QString caption) {
    caption = caption.section('\t', 0, 0);  // the shortcut's text
    caption.remove(QRegularExpression("&(?!&)"));
    return caption.replace("&&", "&");
}

QString Named(const QWidget* w) {
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (w->isWindow() && !w->windowTitle().isEmpty()) name += " \"" + w->windowTitle() + "\"";
    return name;
}

// Whether `window` is `ancestor` or one of its windows' descendants.
bool WithinWindow(const QWidget* window, const QWidget* ancestor) {
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == ancestor) return true;
    return false;
}

}  // namespace

QWidget* UserDriver::BlockingModal(const QWidget* window) {
    if (!window) return nullptr;
    window = window->window();
    // The newest modal dialog takes input, even one that another modal
    // dialog opened without being its child (a shared dialog).
    if (QWidget* top = QApplication::activeModalWidget()) {
        if (WithinWindow(window, top)) return nullptr;
        if (top->windowModality() == Qt::ApplicationModal) return top;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || w->windowModality() == Qt::NonModal) continue;
        if (WithinWindow(window, w)) continue;  // a window opened from the modal one takes input
        if (w->windowModality() == Qt::ApplicationModal) return w;
        // Window-modal: blocks its parent windows.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (p->window() == window) return w;
    }
    return nullptr;
}

QString UserDriver::WhyUnreachable(const QWidget* widget) {
    if (!widget) return "there is no such widget";
    const QWidget* window = widget->window();
    if (!window->isVisible()) return Named(widget) + ": its window " + Named(window) + " is not shown";
    if (window->isMinimized()) return Named(widget) + ": its window " + Named(window) + " is minimized";
    if (!widget->isVisible()) return Named(widget) + " is hidden";
    if (!widget->isEnabled()) return Named(widget) + " is disabled";
    if (QWidget* modal = BlockingModal(window))
        return Named(widget) + ": its window " + Named(window) + " is blocked by the modal dialog " + Named(modal);
    // Its centre must show through every parent (not scrolled or moved off them).
    const QPoint centre = widget->rect().center();
    for (const QWidget* p = widget; p != window; p = p->parentWidget()) {
        const QWidget* parent = p->parentWidget();
        if (!parent->rect().contains(widget->mapTo(parent, centre)))
            return Named(widget) + " lies outside the visible part of " + Named(parent);
    }
    const QPoint global = widget->mapToGlobal(centre);
    if (!QGuiApplication::screenAt(global))
        return Named(widget) + " is off the screen (at " + QString::number(global.x()) + "," +
               QString::number(global.y()) + ")";
    return {};
}

bool UserDriver::refuse(const QString& why) {
    refusal_ = why;
    if (!failOnRefusal) return false;
    QTest::qFail(qPrintable("user driver: " + why), __FILE__, __LINE__);
    // A refused step inside a form would leave the test waiting on it.
    QTimer::singleShot(0, [] {
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            else modal->close();
            if (QApplication::activeModalWidget() == modal) break;
        }
    });
    return false;
}

QAction* UserDriver::findItem(QWidget& window, const QStringList& path, QList<QMenu*>& opened) {
    if (QString why = WhyUnreachable(&window); !why.isEmpty()) {
        refuse("menu " + path.join(" > ") + ": " + why);
        return nullptr;
    }
    QMenuBar* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) bar = window.findChild<QMenuBar*>();
    if (!bar || !bar->isVisible()) {
        refuse(Named(&window) + " shows no menu bar");
        return nullptr;
    }
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    QStringList walked;
    for (int level = 0; level < path.size(); ++level) {
        found = nullptr;
        walked << path[level];
        for (QAction* a : actions)
            if (!a->isSeparator() && Plain(a->text()) == path[level]) {
                found = a;
                if (a->isVisible()) break;  // a shown twin wins over a hidden one
            }
        const QString where = "menu " + walked.join(" > ");
        if (!found) {
            QStringList shown;
            for (QAction* a : actions)
                if (a->isVisible() && !a->isSeparator()) shown << Plain(a->text());
            refuse(where + " does not exist (shown: " + shown.join(", ") + ")");
            return nullptr;
        }
        if (!found->isVisible()) {
            refuse(where + " is hidden");
            return nullptr;
        }
        if (!found->isEnabled()) {
            refuse(where + " is disabled");
            return nullptr;
        }
        if (level + 1 < path.size()) {
            QMenu* menu = found->menu();
            if (!menu) {
                refuse(where + " opens no menu");
                return nullptr;
            }
            // Opening it lets the menu bring its items up to date, as it would for a person.
            emit menu->aboutToShow();
            opened << menu;
            actions = menu->actions();
        }
    }
    return found;
}

bool UserDriver::offered(QWidget& window, const QStringList& path) {
    const bool fail = failOnRefusal;
    failOnRefusal = false;
    QList<QMenu*> opened;
    QAction* item = findItem(window, path, opened);
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) emit (*it)->aboutToHide();
    failOnRefusal = fail;
    return item != nullptr;
}

bool UserDriver::choose(QWidget& window, const QStringList& path) {
    QList<QMenu*> opened;
    QAction* item = findItem(window, path, opened);
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) emit (*it)->aboutToHide();
    if (!item) return false;
    if (item->menu()) return refuse("menu " + path.join(" > ") + " opens a menu, it is not an item");
    item->trigger();
    return true;
}

QWidget* UserDriver::find(QWidget& root, const QString& objectName) {
    const QList<QWidget*> all = root.findChildren<QWidget*>(objectName);
    for (QWidget* w : all)
        if (w->isVisible()) return w;
    if (!all.isEmpty()) return all.front();
    refuse(Named(&root) + " has no widget named " + objectName);
    return nullptr;
}

bool UserDriver::click(QWidget* widget, QPoint at) {
    if (QString why = WhyUnreachable(widget); !why.isEmpty()) return refuse("click: " + why);
    if (at == QPoint(-1, -1)) {
        at = widget->rect().center();
        // A check box or radio button takes a click on its box and caption,
        // at its left, not on the room a layout gave it beyond them.
        if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
            at.setX(std::min(at.x(), widget->sizeHint().width() / 2));
    }
    if (!widget->rect().contains(at)) return refuse("click: the point is outside " + Named(widget));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool UserDriver::click(QWidget& root, const QString& objectName, QPoint at) {
    QWidget* w = find(root, objectName);
    return w && click(w, at);
}

bool UserDriver::rightClick(QWidget* widget, QPoint at) {
    if (QString why = WhyUnreachable(widget); !why.isEmpty()) return refuse("right click: " + why);
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, at);
    return true;
}

bool UserDriver::chooseInPopup(QMenu* popup, const QString& caption) {
    if (!popup || !popup->isVisible()) return refuse("pop-up menu item " + caption + ": the menu is not shown");
    if (QString why = WhyUnreachable(popup); !why.isEmpty()) return refuse("pop-up menu item " + caption + ": " + why);
    for (QAction* a : popup->actions()) {
        if (a->isSeparator() || Plain(a->text()) != caption) continue;
        if (!a->isVisible()) return refuse("pop-up menu item " + caption + " is hidden");
        if (!a->isEnabled()) return refuse("pop-up menu item " + caption + " is disabled");
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(a).center());
        return true;
    }
    return refuse("pop-up menu item " + caption + " does not exist");
}

bool UserDriver::press(QWidget* widget, QPoint at, QPoint releaseAt, const std::function<void()>& whileHeld) {
    if (QString why = WhyUnreachable(widget); !why.isEmpty()) return refuse("press: " + why);
    QPointer<QWidget> guard(widget);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    if (whileHeld && guard) whileHeld();
    if (guard) QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, releaseAt);
    return true;
}

bool UserDriver::doubleClick(QWidget* widget, QPoint at) {
    if (QString why = WhyUnreachable(widget); !why.isEmpty()) return refuse("double click: " + why);
    if (at == QPoint(-1, -1)) at = widget->rect().center();
    if (!widget->rect().contains(at)) return refuse("double click: the point is outside " + Named(widget));
    // Press, release, the second press (as the double click) and its release.
    QPointer<QWidget> guard(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    if (guard) QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    if (guard) QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool UserDriver::type(QWidget& root, const QString& objectName, const QString& text) {
    QWidget* w = find(root, objectName);
    if (!w) return false;
    if (QString why = WhyUnreachable(w); !why.isEmpty()) return refuse("type: " + why);
    w->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QPointer<QWidget> guard(w);
    for (const QChar c : text) {
        if (!guard) break;
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else  // as a keyboard layout with the letter on a key sends it
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return true;
}

bool UserDriver::key(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers) {
    if (QString why = WhyUnreachable(widget); !why.isEmpty()) return refuse("key: " + why);
    QTest::keyClick(widget, static_cast<Qt::Key>(qtKey), modifiers);
    return true;
}

bool UserDriver::keyDown(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers) {
    if (QString why = WhyUnreachable(widget); !why.isEmpty()) return refuse("key: " + why);
    QTest::keyPress(widget, static_cast<Qt::Key>(qtKey), modifiers);
    return true;
}

bool UserDriver::keyUp(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers) {
    if (QString why = WhyUnreachable(widget); !why.isEmpty()) return refuse("key: " + why);
    QTest::keyRelease(widget, static_cast<Qt::Key>(qtKey), modifiers);
    return true;
}

bool UserDriver::openRow(QWidget& root, const QString& objectName, const QString& rowText) {
    return pickRow(root, objectName, rowText, true);
}

bool UserDriver::pickRow(QWidget& root, const QString& objectName, const QString& rowText, bool twice) {
    auto* view = qobject_cast<QListWidget*>(find(root, objectName));
    if (!view) return refuse(objectName + " is not a list box");
    if (QString why = WhyUnreachable(view); !why.isEmpty()) return refuse("pick a row: " + why);
    for (int i = 0; i < view->count(); ++i) {
        QListWidgetItem* item = view->item(i);
        if (item->isHidden() || !item->text().contains(rowText)) continue;
        view->scrollToItem(item);  // as the scroll bar would
        const QRect r = view->visualItemRect(item);
        if (twice) return doubleClick(view->viewport(), r.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        return true;
    }
    QStringList some;
    for (int i = 0; i < view->count() && some.size() < 6; ++i) some << view->item(i)->text().trimmed();
    return refuse(objectName + " has no row \"" + rowText + "\" (rows: " + some.join(" | ") + ")");
}

bool UserDriver::slide(QWidget& root, const QString& objectName, int value) {
    auto* bar = qobject_cast<QScrollBar*>(find(root, objectName));
    if (!bar) return refuse(objectName + " is not a scroll bar");
    if (value < bar->minimum() || value > bar->maximum())
        return refuse(objectName + " does not reach " + QString::number(value));
    while (bar->value() != value) {
        if (QString why = WhyUnreachable(bar); !why.isEmpty()) return refuse("slide: " + why);
        // The arrow as the bar draws it.
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = bar->orientation();
        if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        opt.upsideDown = bar->invertedAppearance();
        const bool up = value > bar->value();
        const QRect arrow = bar->style()->subControlRect(
            QStyle::CC_ScrollBar, &opt, up ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, bar);
        const int before = bar->value();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, arrow.center());
        if (bar->value() == before) return refuse(objectName + " did not move from " + QString::number(before));
        if (up ? bar->value() > value : bar->value() < value)
            return refuse(objectName + " stepped past " + QString::number(value));
    }
    return true;
}

bool UserDriver::pickCombo(QWidget& root, const QString& objectName, const QString& text) {
    auto* combo = qobject_cast<QComboBox*>(find(root, objectName));
    if (!combo) return refuse(objectName + " is not a drop-down list");
    if (QString why = WhyUnreachable(combo); !why.isEmpty()) return refuse("pick: " + why);
    const int i = combo->findText(text);
    if (i < 0) return refuse(objectName + " offers no \"" + text + "\"");
    combo->setCurrentIndex(i);
    emit combo->activated(i);
    emit combo->textActivated(text);
    return true;
}

bool UserDriver::closeWindow(QWidget* window) {
    if (!window) return refuse("close: there is no such window");
    window = window->window();
    if (!window->isVisible()) return refuse("close: " + Named(window) + " is not shown");
    if (QWidget* modal = BlockingModal(window))
        return refuse("close: " + Named(window) + " is blocked by the modal dialog " + Named(modal));
    window->close();
    return true;
}

bool UserDriver::activate(QWidget* window) {
    if (!window) return refuse("activate: there is no such window");
    window = window->window();
    if (!window->isVisible() || window->isMinimized()) return refuse("activate: " + Named(window) + " is not shown");
    if (QWidget* modal = BlockingModal(window))
        return refuse("activate: " + Named(window) + " is blocked by the modal dialog " + Named(modal));
    window->activateWindow();
    return QTest::qWaitFor([window] { return window->isActiveWindow(); }, 2000);
}

void UserDriver::answerBox(QMessageBox::StandardButton button, QString* caption, QString* text) {
    whenModal([this, button, caption, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            refuse("expected a message box, found " + Named(modal));
            return;
        }
        if (caption) *caption = box->windowTitle();
        if (text) *text = box->text();
        QAbstractButton* b = box->button(button);
        if (!b) {
            refuse("the message box \"" + box->windowTitle() + "\" has no such button");
            return;
        }
        click(b);
    });
}

void UserDriver::answerFileDialog(const QString& fileName) {
    whenModal([this, fileName](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            refuse("expected a file dialog, found " + Named(modal));
            return;
        }
        // Pasted, as a person gives a whole path: typed letter by letter the
        // dialog would select each folder on the way and turn Save into Open.
        QWidget* edit = find(*dialog, "fileNameEdit");
        if (!edit) return;
        if (QString why = WhyUnreachable(edit); !why.isEmpty()) {
            refuse("file name: " + why);
            return;
        }
        QApplication::clipboard()->setText(fileName);
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        QAbstractButton* accept = nullptr;
        if (buttons)
            for (QAbstractButton* b : buttons->buttons())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) accept = b;
        if (!accept) {
            refuse("the file dialog \"" + dialog->windowTitle() + "\" has no Save or Open button");
            return;
        }
        click(accept);
    });
}

QWidget* UserDriver::activeModal() { return QApplication::activeModalWidget(); }

void UserDriver::whenModal(std::function<void(QWidget*)> handler, int within) {
    auto wait = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> weak = wait;
    *wait = [this, handler, weak](int left) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            QPointer<QWidget> guard(modal);
            handler(modal);
            if (QTest::currentTestFailed() && guard && guard->isVisible()) {
                if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->reject();
                else guard->close();
            }
            return;
        }
        if (left <= 0) {
            refuse("no modal dialog came up");
            return;
        }
        auto again = weak.lock();
        if (again) QTimer::singleShot(0, [again, left] { (*again)(left - 1); });
    };
    QTimer::singleShot(0, [wait, within] { (*wait)(within); });
}

}  // namespace qnr::test
