// The user driver refuses what a person could not do: a hidden or disabled
// menu item or button, a widget off its window or off the screen, a window
// behind a modal dialog; and lets through a window opened from that dialog.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "support/UserDriver.h"

using qnr::test::UserDriver;

class UserDriverTest : public QObject {
    Q_OBJECT

    struct Window {
        QMainWindow main;
        QAction *open = nullptr, *hidden = nullptr, *disabled = nullptr;
        QPushButton *shown = nullptr, *hiddenButton = nullptr, *disabledButton = nullptr, *outside = nullptr;
        QLineEdit* field = nullptr;
        int opened = 0, clicked = 0;
        Window() {
            QMenu* file = main.menuBar()->addMenu("&File");
            QMenu* tools = file->addMenu("&Tools");
            open = tools->addAction("&Open...\tCtrl+O");
            hidden = file->addAction("Hidden");
            hidden->setVisible(false);
            disabled = file->addAction("Disabled");
            disabled->setEnabled(false);
            QObject::connect(open, &QAction::triggered, [this] { ++opened; });
            auto* client = new QWidget;
            client->setFixedSize(300, 200);
            main.setCentralWidget(client);
            shown = new QPushButton("Go", client);
            shown->setObjectName("GoBtn");
            shown->setGeometry(10, 10, 60, 24);
            QObject::connect(shown, &QPushButton::clicked, [this] { ++clicked; });
            hiddenButton = new QPushButton("Hidden", client);
            hiddenButton->setObjectName("HiddenBtn");
            hiddenButton->setGeometry(80, 10, 60, 24);
            hiddenButton->hide();
            disabledButton = new QPushButton("Off", client);
            disabledButton->setObjectName("OffBtn");
            disabledButton->setGeometry(150, 10, 60, 24);
            disabledButton->setEnabled(false);
            outside = new QPushButton("Far", client);
            outside->setObjectName("FarBtn");
            outside->setGeometry(400, 10, 60, 24);
            field = new QLineEdit(client);
            field->setObjectName("NameEd");
            field->setGeometry(10, 50, 120, 24);
            field->setText("old");
            main.move(20, 20);
            main.show();
        }
    };

private slots:
    void menuItemsByTheirVisiblePath() {
        Window w;
        UserDriver user;
        user.failOnRefusal = false;
        QVERIFY(user.choose(w.main, {"File", "Tools", "Open..."}));
        QCOMPARE(w.opened, 1);
        const struct {
            QStringList path;
            const char* refusal;
        } refused[] = {
            {{"File", "Hidden"}, "menu File > Hidden is hidden"},
            {{"File", "Disabled"}, "menu File > Disabled is disabled"},
            {{"File", "Missing"}, "menu File > Missing does not exist (shown: Tools, Disabled)"},
            {{"File", "Tools"}, "menu File > Tools opens a menu, it is not an item"},
        };
        for (const auto& row : refused) {
            QVERIFY(!user.choose(w.main, row.path));
            QCOMPARE(user.lastRefusal(), QString(row.refusal));
        }
        QVERIFY(!user.offered(w.main, {"File", "Disabled"}));
        QVERIFY(user.offered(w.main, {"File", "Tools", "Open..."}));
        QCOMPARE(w.opened, 1);
    }

    void buttonsAndFieldsAPersonCanReach() {
        Window w;
        UserDriver user;
        user.failOnRefusal = false;
        QVERIFY(user.click(w.main, "GoBtn"));
        QCOMPARE(w.clicked, 1);
        QVERIFY(user.type(w.main, "NameEd", "Vega"));
        QCOMPARE(w.field->text(), QString("Vega"));
        QVERIFY(user.type(w.main, "NameEd", QString::fromUtf8("M\u00fcller \u00c9mile")));
        QCOMPARE(w.field->text(), QString::fromUtf8("M\u00fcller \u00c9mile"));
        // Held down: not yet clicked; let go over the button: clicked.
        bool heldDown = false;
        QVERIFY(user.press(w.shown, QPoint(5, 5), QPoint(6, 6), [&] { heldDown = w.shown->isDown() && w.clicked == 1; }));
        QVERIFY(heldDown);
        QCOMPARE(w.clicked, 2);

        QVERIFY(!user.click(w.main, "HiddenBtn"));
        QVERIFY(user.lastRefusal().endsWith("HiddenBtn is hidden"));
        QVERIFY(!user.click(w.main, "OffBtn"));
        QVERIFY(user.lastRefusal().endsWith("OffBtn is disabled"));
        QVERIFY(!user.click(w.main, "FarBtn"));
        QVERIFY2(user.lastRefusal().contains("FarBtn lies outside the visible part of"), qPrintable(user.lastRefusal()));
        QVERIFY(!user.click(w.main, "NoSuchBtn"));
        // A check box stretched wider than its caption is clicked on the caption.
        auto* box = new QCheckBox("Cooled", w.main.centralWidget());
        box->setObjectName("CoolBox");
        box->setGeometry(10, 90, 280, 24);
        box->show();
        QVERIFY(user.click(w.main, "CoolBox"));
        QVERIFY(box->isChecked());

        // A window past the screen's edge.
        w.main.move(5000, 5000);
        QVERIFY(!user.click(w.main, "GoBtn"));
        QVERIFY2(user.lastRefusal().contains("off the screen"), qPrintable(user.lastRefusal()));
        w.main.hide();
        QVERIFY(!user.click(w.main, "GoBtn"));
        QVERIFY(user.lastRefusal().contains("is not shown"));
        QCOMPARE(w.clicked, 2);
    }

    void aModalDialogBlocksOtherWindowsButNotItsOwn() {
        Window w;
        UserDriver user;
        user.failOnRefusal = false;
        QDialog dialog(&w.main);
        dialog.setWindowTitle("Parameters");
        auto* ok = new QPushButton("OK", &dialog);
        ok->setObjectName("OKBtn");
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.resize(200, 100);
        // A list opened from the dialog as its own window.
        QWidget list(&dialog, Qt::Window);
        auto* pick = new QPushButton("Pick", &list);
        pick->setObjectName("PickBtn");
        list.resize(100, 60);
        // The same list as a window of the main window: blocked like it.
        QWidget stray(&w.main, Qt::Window);
        auto* strayPick = new QPushButton("Pick", &stray);
        strayPick->setObjectName("StrayBtn");
        stray.resize(100, 60);

        QStringList refusals;
        bool picked = false, closed = false;
        user.whenModal([&](QWidget* modal) {
            QCOMPARE(modal, &dialog);
            if (!user.click(w.main, "GoBtn")) refusals << user.lastRefusal();
            if (!user.choose(w.main, {"File", "Tools", "Open..."})) refusals << user.lastRefusal();
            list.show();
            stray.show();
            picked = user.click(list, "PickBtn");
            if (!user.click(stray, "StrayBtn")) refusals << user.lastRefusal();
            if (!user.closeWindow(&w.main)) refusals << user.lastRefusal();
            if (!user.activate(&w.main)) refusals << user.lastRefusal();
            closed = user.click(dialog, "OKBtn");
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(picked);
        QVERIFY(closed);
        QCOMPARE(refusals.size(), 5);
        for (const QString& r : refusals) QVERIFY2(r.contains("blocked by the modal dialog QDialog \"Parameters\""), qPrintable(r));
        QCOMPARE(w.clicked, 0);
        QCOMPARE(w.opened, 0);
        // Once it is closed the main window takes input again, and comes to the front.
        QVERIFY(user.click(w.main, "GoBtn"));
        QVERIFY(user.activate(&w.main));
        QVERIFY(w.main.isActiveWindow());
    }

    void aFileDialogByTheNameTyped() {
        QTemporaryDir dir;
        QWidget owner;
        owner.show();
        UserDriver user;
        const QString path = dir.path() + "/SA104.TXT";
        user.answerFileDialog(path);
        // Opened elsewhere: the group goes to its folder first.
        QFileDialog dialog(&owner, "Save Results", QDir::tempPath(), "Text (*.TXT)");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedFiles(), QStringList{path});
    }

    // A shared dialog, made without a parent, run from a modal dialog: the
    // newer one takes input and blocks the older.
    void theNewestModalDialogTakesInput() {
        Window w;
        UserDriver user;
        user.failOnRefusal = false;
        QDialog outer(&w.main);
        outer.setWindowTitle("List");
        auto* open = new QPushButton("Search", &outer);
        open->setObjectName("SearchBtn");
        QDialog shared;
        shared.setWindowTitle("Find");
        auto* find = new QPushButton("Find", &shared);
        find->setObjectName("FindBtn");
        QObject::connect(find, &QPushButton::clicked, &shared, &QDialog::accept);
        QObject::connect(open, &QPushButton::clicked, &shared, [&] { shared.exec(); });
        bool found = false;
        QString outerRefusal;
        user.whenModal([&](QWidget*) {
            user.whenModal([&](QWidget* modal) {
                QCOMPARE(modal, &shared);
                if (!user.click(outer, "SearchBtn")) outerRefusal = user.lastRefusal();
                found = user.click(shared, "FindBtn");
                if (!found) shared.reject();  // refused: nothing else ends it
            });
            QVERIFY(user.click(outer, "SearchBtn"));
            outer.accept();
        });
        outer.exec();
        QVERIFY2(found, qPrintable(user.lastRefusal()));
        QVERIFY2(outerRefusal.contains("blocked by the modal dialog QDialog \"Find\""), qPrintable(outerRefusal));
    }

    void aDoubleClickAndAPopupMenuItem() {
        Window w;
        UserDriver user;
        user.failOnRefusal = false;
        QMenu popup(&w.main);
        QAction* edit = popup.addAction("&Edit");
        QAction* off = popup.addAction("&Delete");
        off->setEnabled(false);
        int doubled = 0, edited = 0;
        struct Filter : QObject {
            int* count;
            QMenu* menu;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::MouseButtonDblClick) {
                    ++*count;
                    menu->popup(QPoint(40, 40));
                }
                return false;
            }
        } filter;
        filter.count = &doubled;
        filter.menu = &popup;
        w.field->installEventFilter(&filter);
        QObject::connect(edit, &QAction::triggered, [&] { ++edited; });

        QVERIFY(!user.chooseInPopup(&popup, "Edit"));
        QVERIFY(user.lastRefusal().contains("the menu is not shown"));
        QVERIFY(user.doubleClick(w.field, QPoint(5, 5)));
        QCOMPARE(doubled, 1);
        QVERIFY(popup.isVisible());
        QVERIFY(!user.chooseInPopup(&popup, "Delete"));
        QVERIFY(user.lastRefusal().endsWith("Delete is disabled"));
        QVERIFY(user.chooseInPopup(&popup, "Edit"));
        QCOMPARE(edited, 1);
        QVERIFY(!user.doubleClick(w.field, QPoint(500, 5)));
        QVERIFY(!user.doubleClick(w.disabledButton, QPoint(5, 5)));
        QVERIFY(user.lastRefusal().endsWith("OffBtn is disabled"));
    }

    void aListRowByItsText() {
        QWidget window;
        auto* list = new QListWidget(&window);
        list->setObjectName("Lst");
        list->setGeometry(0, 0, 150, 80);
        for (int i = 0; i < 40; ++i) list->addItem(QString("Row %1").arg(i));
        window.resize(150, 80);
        window.show();
        UserDriver user;
        user.failOnRefusal = false;
        QVERIFY(user.pickRow(window, "Lst", "Row 33"));  // scrolled into view first
        QCOMPARE(list->currentRow(), 33);
        QVERIFY(!user.pickRow(window, "Lst", "Row 99"));

        // Twice: the list's double click, with the row picked.
        int doubled = -1;
        QObject::connect(list, &QListWidget::itemDoubleClicked, [&](QListWidgetItem* item) { doubled = list->row(item); });
        QVERIFY(user.pickRow(window, "Lst", "Row 5", true));
        QCOMPARE(doubled, 5);
        QCOMPARE(list->currentRow(), 5);
    }

    void aButtonHeldDownWhileTheTestActs() {
        Window w;
        UserDriver user;
        user.failOnRefusal = false;
        bool downWhileHeld = false;
        QVERIFY(user.press(w.shown, QPoint(5, 5), QPoint(-100, -100), [&] { downWhileHeld = w.shown->isDown(); }));
        QVERIFY(downWhileHeld);
        QVERIFY(!w.shown->isDown());
        QCOMPARE(w.clicked, 0);  // released off the button
        QVERIFY(!user.press(w.disabledButton, QPoint(5, 5), QPoint(5, 5), [] { QFAIL("held a disabled button"); }));
        QVERIFY(!user.doubleClick(w.hiddenButton));
        QVERIFY(user.lastRefusal().endsWith("HiddenBtn is hidden"));
    }

    void aRowOpenedByADoubleClick() {
        QWidget window;
        auto* list = new QListWidget(&window);
        list->setObjectName("Lst");
        list->setGeometry(0, 0, 150, 80);
        for (int i = 0; i < 40; ++i) list->addItem(QString("Row %1").arg(i));
        window.resize(150, 80);
        window.show();
        UserDriver user;
        QString opened;
        connect(list, &QListWidget::itemDoubleClicked, [&](QListWidgetItem* item) { opened = item->text(); });
        QVERIFY(user.openRow(window, "Lst", "Row 7"));
        QCOMPARE(opened, QStringLiteral("Row 7"));
        QCOMPARE(list->currentRow(), 7);
    }

    // A key held down repeats until it is let go; a hidden widget takes no key.
    void aKeyHeldAndLetGo() {
        QLineEdit edit;
        edit.show();
        int downs = 0, ups = 0;
        struct Count : QObject {
            int& downs;
            int& ups;
            Count(int& d, int& u) : downs(d), ups(u) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress) ++downs;
                if (e->type() == QEvent::KeyRelease) ++ups;
                return false;
            }
        } count(downs, ups);
        edit.installEventFilter(&count);
        UserDriver user;
        user.failOnRefusal = false;
        QVERIFY(user.keyDown(&edit, Qt::Key_6, Qt::KeypadModifier));
        QCOMPARE(downs, 1);
        QCOMPARE(ups, 0);
        QVERIFY(user.keyUp(&edit, Qt::Key_6, Qt::KeypadModifier));
        QCOMPARE(ups, 1);
        edit.hide();
        QVERIFY(!user.keyDown(&edit, Qt::Key_6));
        QCOMPARE(downs, 1);
    }

    // A scroll bar moves a step a click on its arrows, both ways; a value
    // past its end or a disabled bar is refused.
    void aScrollBarByItsArrows() {
        QWidget window;
        auto* bar = new QScrollBar(Qt::Horizontal, &window);
        bar->setObjectName("Bar");
        bar->setGeometry(0, 0, 200, 18);
        bar->setRange(-10, 10);
        int moves = 0;
        connect(bar, &QScrollBar::valueChanged, [&] { ++moves; });
        window.resize(200, 40);
        window.show();
        UserDriver user;
        user.failOnRefusal = false;
        QVERIFY(user.slide(window, "Bar", 4));
        QCOMPARE(bar->value(), 4);
        QCOMPARE(moves, 4);
        QVERIFY(user.slide(window, "Bar", -3));
        QCOMPARE(bar->value(), -3);
        QVERIFY(!user.slide(window, "Bar", 11));
        bar->setEnabled(false);
        QVERIFY(!user.slide(window, "Bar", 0));
        QVERIFY(user.lastRefusal().contains("disabled"));
        QCOMPARE(bar->value(), -3);
    }

    // A button's or a right-click's menu: its items by their captions, none
    // while the menu is not up, never a hidden or disabled one.
    void popupMenuItems() {
        Window w;
        UserDriver user;
        user.failOnRefusal = false;
        QMenu menu(&w.main);
        QAction* pick = menu.addAction("&Pick Cluster");
        QAction* hidden = menu.addAction("Hidden");
        hidden->setVisible(false);
        menu.addAction("Off")->setEnabled(false);
        int picked = 0;
        QObject::connect(pick, &QAction::triggered, [&] { ++picked; });
        QVERIFY(!user.chooseInPopup(&menu, "Pick Cluster"));
        QCOMPARE(user.lastRefusal(), QString("pop-up menu item Pick Cluster: the menu is not shown"));
        const struct {
            const char* caption;
            const char* refusal;
        } refused[] = {
            {"Hidden", "pop-up menu item Hidden is hidden"},
            {"Off", "pop-up menu item Off is disabled"},
            {"Missing", "pop-up menu item Missing does not exist"},
        };
        for (const auto& row : refused) {
            menu.popup(w.main.mapToGlobal(QPoint(20, 20)));
            QVERIFY(!user.chooseInPopup(&menu, row.caption));
            QCOMPARE(user.lastRefusal(), QString(row.refusal));
            menu.hide();
        }
        menu.popup(w.main.mapToGlobal(QPoint(20, 20)));
        QVERIFY(user.chooseInPopup(&menu, "Pick Cluster"));
        QCOMPARE(picked, 1);
        QVERIFY(!menu.isVisible());
    }
};

QTEST_MAIN(UserDriverTest)
#include "UserDriverTest.moc"
