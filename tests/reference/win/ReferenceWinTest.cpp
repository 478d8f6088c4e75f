// The reference tools on real widgets: the cluster tool from its dialog to
// the report, the hot list and a saved, reopened list; the quasar lists in
// their four orders; "Catalog Object" with a Test Mode edit written into the
// star catalog and read again.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTest>

#include "app/Options.h"
#include "catalogs/SkyCatalogs.h"
#include "help/win/HelpLstDlg.h"
#include "help/win/HelpWin.h"
#include "astro/DateTime.h"
#include "observatory/win/ObsLab.h"
#include "reference/ReferenceFixture.h"
#include "reference/win/ClstrForms.h"
#include "reference/win/QSOForms.h"
#include "reference/win/ReferenceTools.h"
#include "reference/win/StDatForm.h"

using namespace qnr;
using namespace qnr::reference;

class ReferenceWinTest : public QObject {
    Q_OBJECT

    // Runs `handler` once the modal window named `name` is up.
    void OnModal(const QString& name, std::function<void(QWidget*)> handler) {
        QTimer::singleShot(0, this, [this, name, handler] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != name) return OnModal(name, handler);
            handler(modal);
        });
    }
    static void Type(QWidget* w, const char* name, const QString& text) {
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        QVERIFY2(e, name);
        e->setText(text);
    }
    static void Click(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        b->click();
    }
    static QStringList Names(const QListWidget* list, int first, int count) {
        QStringList out;
        for (int i = first; i < first + count && i < list->count(); ++i) out << list->item(i)->text().left(17).trimmed();
        return out;
    }
    static void ReleaseOn(QListWidget* box, int row) {
        box->setCurrentRow(row);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
    }

    std::unique_ptr<TReferenceTools> Tools(test::ReferenceTree& tree) {
        ReferenceLinks links;
        links.hotList = [&tree]() -> observatory::HotListEditor* { return &tree.hotList; };
        return std::make_unique<TReferenceTools>(tree.services, tree.opts, std::move(links));
    }

    // With QNR_SHOT_DIR set, the window's picture for a person to look at.
    static void Shot(QWidget* w, const char* name) {
        const QByteArray dir = qgetenv("QNR_SHOT_DIR");
        if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }

private slots:
    void bundledClusterListAndReports();
    void clusterToolFromDialogToReportHotListAndSavedList();
    void clusterListAddEditDeleteSaveAndReopen();
    void quasarListsInFourOrders();
    void catalogObjectTestModeEditWrittenAndReadAgain();
    void clickInTheFieldViewShowsCatalogObject();
};

// The bundled tree: the cluster list as laid out, M44's report, the quasar list.
void ReferenceWinTest::bundledClusterListAndReports() {
    test::FakePlatform fake;
    test::TempFolder users;
    fake.identity.program = QNR_PROGRAM_FOLDER "/";
    fake.identity.userData = users.path();
    platform::Services services = fake.services();
    app::OptsObj options(services);
    options.Create(app::OptionsFileName, app::ProgramVersion);
    app::OptsRec opts = options.rec;
    opts.usersFolder = users.path();
    opts.editMode = true;
    observatory::HotList hotList(services, opts);
    hotList.SetCurrentPath(users.path() + "Quenara.HTL");
    ReferenceLinks links;
    links.hotList = [&hotList]() -> observatory::HotListEditor* { return &hotList; };
    links.telescopePointing = [] { return std::optional<std::pair<double, double>>({8.6733, 19.667}); };
    TReferenceTools tools(services, opts, std::move(links));

    OnModal("ClstrDlgForm1", [&](QWidget* dlg) {
        auto& dialog = *static_cast<TClstrDlgForm1*>(dlg);
        QVERIFY(dialog.CoordBox->isEnabled());  // the telescope tracks
        dialog.SelectCluster1->trigger();
        TClstrListForm1& list = tools.clusterList();
        QCOMPARE(list.ListBox1->count(), 9);
        QVERIFY(list.ListBox1->item(7)->text().startsWith(QStringLiteral("NGC 2632 (M44)           08 40 24.0   +19 40 01      70    M44")));
        Shot(&list, "clusters-for-study");
        ReleaseOn(list.ListBox1, 7);
        list.SelectionData1->trigger();
        dialog.Instructor->setChecked(true);
        Type(dlg, "MagEd", "16");
        Shot(dlg, "cluster-data-parameters");
        Click(dlg, "OKBtn");
    });
    tools.ClusterData();
    TClstrRptForm1* report = tools.clusterReport();
    QVERIFY(report && report->isVisible());
    QVERIFY(report->ListBox1->item(1)->text().contains(QStringLiteral(" Stars to magnitude ")));
    QVERIFY(report->ListBox1->count() > 200);
    report->resize(report->width(), 520);
    Shot(report, "cluster-report-m44");

    OnModal("QSOListDlg", [&](QWidget* dlg) {
        Type(dlg, "MagLmtEd", "17.5");
        static_cast<TQSOListDlg*>(dlg)->SortItems[2]->setChecked(true);
        Shot(dlg, "qso-options");
        Click(dlg, "OKBtn");
    });
    tools.QSOList();
    QVERIFY(tools.qsoReport() && tools.qsoReport()->ListBox1->count() > 10);
    tools.qsoReport()->resize(tools.qsoReport()->width(), 420);
    Shot(tools.qsoReport(), "qso-report-z-descending");

    // The list window's Help: the tools' topics, one of them in the viewer.
    help::THelpLstDlg chooser(services);
    help::THelpWin viewer(services, nullptr, &chooser);
    tools.SetSharedDialogs(&chooser, &viewer, nullptr);
    OnModal("HelpLstDlg", [&](QWidget* dlg) {
        auto* box = dlg->findChild<QListWidget*>(QStringLiteral("HlpLstBox"));
        QVERIFY(box);
        const auto found = box->findItems(QStringLiteral("Colour-Magnitude Diagrams"), Qt::MatchContains);
        QCOMPARE(found.size(), 1);
        box->setCurrentItem(found[0]);
        Shot(dlg, "help-topics");
        dlg->findChild<QAction*>(QStringLiteral("ReadPrintTopic1"))->trigger();
    });
    tools.clusterList().Help1->trigger();
    QVERIFY(viewer.isVisible());
    Shot(&viewer, "help-colour-magnitude");
}

void ReferenceWinTest::clusterToolFromDialogToReportHotListAndSavedList() {
    test::ReferenceTree tree;
    tree.opts.editMode = true;
    tree.clusterFile(tree.opts.programFolder,
                     {test::Cluster("NGC 9999 (Test)", test::ClusterRa, test::ClusterDec, 60, "test cluster"),
                      test::Cluster("NGC 6205 (M13)", 16.6949, 36.4613, 20, "globular")});
    auto tools = Tools(tree);

    OnModal("ClstrDlgForm1", [&](QWidget* dlg) {
        auto& dialog = *static_cast<TClstrDlgForm1*>(dlg);
        QVERIFY(!dialog.CoordBox->isEnabled());  // no telescope
        QVERIFY(dialog.TypeGrp->isEnabled());     // Edit Mode
        dialog.SelectCluster1->trigger();
        TClstrListForm1& list = tools->clusterList();
        QVERIFY(list.isVisible());
        QCOMPARE(list.ListBox1->count(), 9);
        ReleaseOn(list.ListBox1, 7);
        QVERIFY(list.SelectionData1->isEnabled());
        list.SelectionData1->trigger();  // Get Selection Data: into the dialog, the list closes
        QVERIFY(!list.isVisible());
        QCOMPARE(dialog.NmIDEd->text(), QStringLiteral("NGC 9999 (Test)"));
        QCOMPARE(dialog.DiamEd->text(), QStringLiteral("60.0"));
        QCOMPARE(dialog.RAMin->text(), QStringLiteral("15"));
        dialog.Instructor->setChecked(true);
        Click(dlg, "OKBtn");
    });
    tools->ClusterData();

    TClstrRptForm1* report = tools->clusterReport();
    QVERIFY(report);
    QVERIFY(report->isVisible());
    QCOMPARE(report->windowTitle(), QStringLiteral("Zarn Cluster Data"));
    QVERIFY(!report->SelectionData1->isVisible());
    const int first = report->report().firstEntryLine();
    QCOMPARE(Names(report->ListBox1, first, 3),
             (QStringList{"00285-00020", "00285-00010", "00285-00050"}));
    QCOMPARE(report->ListBox1->item(1)->text(), QStringLiteral("3 Stars to magnitude 14.00"));

    ReleaseOn(report->ListBox1, first + 1);
    QVERIFY(report->AddtoCurrentHotList2->isEnabled());
    report->AddtoCurrentHotList2->trigger();
    QCOMPARE(tree.hotList.Count(), 1);
    QCOMPARE(QString::fromStdString(tree.hotList.Entries()[0].identifier), QStringLiteral("00285-00010"));

    tree.fakes.dialogs.script({platform::Answer::No});  // the changed hot list is let go
    report->EntireList2->trigger();
    QCOMPARE(tree.hotList.Count(), 3);
    QCOMPARE(QString::fromStdString(tree.hotList.currentPath()),
             QString::fromStdString(tree.opts.usersFolder + "NGC 9999.HTL"));

    // The dialog remembers the request.
    OnModal("ClstrDlgForm1", [&](QWidget* dlg) {
        QCOMPARE(static_cast<TClstrDlgForm1*>(dlg)->NmIDEd->text(), QStringLiteral("NGC 9999 (Test)"));
        Click(dlg, "CancelBtn");
    });
    tools->ClusterData();
}

void ReferenceWinTest::clusterListAddEditDeleteSaveAndReopen() {
    test::ReferenceTree tree;
    tree.clusterFile(tree.opts.programFolder, {test::Cluster("NGC 6205 (M13)", 16.6949, 36.4613, 20, "globular"),
                                               test::Cluster("NGC 2632 (M44)", 8.6733, 19.667, 70, "open")});
    auto tools = Tools(tree);

    // Add Cluster to List from the dialog before the list was ever shown.
    OnModal("ClstrDlgForm1", [&](QWidget* dlg) {
        Type(dlg, "NmIDEd", "NGC 4755");
        Type(dlg, "RAHr", "12");
        Type(dlg, "RAMin", "53");
        Type(dlg, "RASec", "39");
        Type(dlg, "DecDeg", "-60");
        Type(dlg, "DecMin", "21");
        Type(dlg, "DecSec", "0");
        Type(dlg, "DiamEd", "10");
        static_cast<TClstrDlgForm1*>(dlg)->AddClustertoList1->trigger();
        Click(dlg, "CancelBtn");
    });
    tools->ClusterData();
    TClstrListForm1& list = tools->clusterList();
    list.ShowList();
    QCOMPARE(Names(list.ListBox1, 7, 3), (QStringList{"NGC 2632 (M44)", "NGC 4755", "NGC 6205 (M13)"}));
    QVERIFY(list.SaveList1->isEnabled());

    // Edit M44's right ascension: it moves to its place.
    ReleaseOn(list.ListBox1, 7);
    OnModal("ClstrPrmForm1", [&](QWidget* dlg) {
        auto* edit = static_cast<TClstrPrmForm1*>(dlg);
        QCOMPARE(edit->DiamEd->text(), QStringLiteral("70"));
        Shot(dlg, "edit-cluster-parameters");
        Type(dlg, "RAHr", "20");
        Type(dlg, "CmntEd", "moved for the test");
        Click(dlg, "OKBtn");
    });
    list.EditSelection1->trigger();
    QCOMPARE(Names(list.ListBox1, 7, 3), (QStringList{"NGC 4755", "NGC 6205 (M13)", "NGC 2632 (M44)"}));
    QVERIFY(list.UndoEditDelete1->isEnabled());

    // A right-click on a heading opens nothing; on a cluster's line it selects
    // the line and opens the line's menu.
    QListWidget* box = list.ListBox1;
    QTest::mouseClick(box->viewport(), Qt::RightButton, {}, box->visualItemRect(box->item(1)).center());
    QVERIFY(!list.PopupMenu1->isVisible());
    QTest::mouseClick(box->viewport(), Qt::RightButton, {}, box->visualItemRect(box->item(8)).center());
    QVERIFY(list.PopupMenu1->isVisible());
    QCOMPARE(box->currentRow(), 8);
    QVERIFY(list.DeleteSelection1->isEnabled());
    list.PopupMenu1->close();

    // Delete M13.
    ReleaseOn(list.ListBox1, 8);
    list.DeleteSelection1->trigger();
    QCOMPARE(list.ListBox1->count(), 9);

    const std::string saved = tree.opts.usersFolder + "CLUSTERS.DAT";
    tree.chooser.answers.push_back(saved);
    list.SaveList1->trigger();
    QVERIFY(!list.SaveList1->isEnabled());
    list.close();
    QVERIFY(tree.fakes.dialogs.messages.empty());  // saved: no question on closing

    // Reopened by a fresh run: the users folder's list holds the change.
    auto again = Tools(tree);
    TClstrListForm1& reopened = again->clusterList();
    reopened.ShowList();
    QCOMPARE(Names(reopened.ListBox1, 7, 2), (QStringList{"NGC 4755", "NGC 2632 (M44)"}));
    QVERIFY(reopened.ListBox1->item(8)->text().endsWith(QStringLiteral("moved for the test")));
}

void ReferenceWinTest::quasarListsInFourOrders() {
    test::ReferenceTree tree;
    tree.opts.editMode = true;
    tree.quasars({test::Quasar("A", 1.0, 5.0, 17.0f, 2.0f), test::Quasar("B", 2.0, -3.0, 16.0f, 0.5f),
                  test::Quasar("C", 2.0, -4.0, 18.0f, 2.2f), test::Quasar("D", 3.0, 0.0, 16.5f, 3.1f)});
    auto tools = Tools(tree);
    const QStringList orders[4] = {{"B", "D", "A", "C"}, {"B", "A", "C", "D"}, {"D", "C", "A", "B"}, {"A", "C", "B", "D"}};
    for (int sort = 0; sort < 4; ++sort) {
        OnModal("QSOListDlg", [&, sort](QWidget* dlg) {
            auto* d = static_cast<TQSOListDlg*>(dlg);
            QVERIFY(d->SortGrp->isEnabled());
            Type(dlg, "MagLmtEd", "18.00");
            d->SortItems[sort]->setChecked(true);
            Click(dlg, "OKBtn");
        });
        tools->QSOList();
        TQSORptForm1* report = tools->qsoReport();
        QVERIFY(report && report->isVisible());
        QCOMPARE(report->windowTitle(), QStringLiteral("Zarn QSO Data"));
        QCOMPARE(Names(report->ListBox1, report->report().firstEntryLine(), 4), orders[sort]);
    }

    // Outside Edit Mode: by magnitude only, whatever was chosen before.
    tree.opts.editMode = false;
    OnModal("QSOListDlg", [&](QWidget* dlg) {
        auto* d = static_cast<TQSOListDlg*>(dlg);
        QVERIFY(!d->SortGrp->isEnabled());
        QVERIFY(d->SortItems[0]->isChecked());
        Click(dlg, "OKBtn");
    });
    tools->QSOList();
    QCOMPARE(tools->qsoReport()->ListBox1->item(0)->text(),
             QStringLiteral("4 QSOs to magnitude 18.00, sorted by magnitude."));
}

void ReferenceWinTest::catalogObjectTestModeEditWrittenAndReadAgain() {
    test::ReferenceTree tree;
    tree.opts.editMode = true;
    tree.opts.testMode = true;
    SkyCatalogs sky(tree.services, tree.opts);
    const FieldLimits box = MakeFieldLimits(test::ClusterRa, test::ClusterDec, 0.3, 20.0f);
    QCOMPARE(int(sky.OpenField(FieldKind::Instrument, box, 2452379.0L)), int(FieldStatus::Opened));
    auto find = [&](SkyCatalogs& s) -> std::pair<int, FieldObject> {
        int i = 0;
        s.instrument.objects.Reset();
        while (const FieldObject* o = s.instrument.objects.Next()) {
            if (o->name == "00285-00010") return {i, *o};
            ++i;
        }
        return {-1, {}};
    };
    auto [index, star] = find(sky);
    QVERIFY(index >= 0);
    auto tools = Tools(tree);

    // Update is offered once a value was edited.
    tree.fakes.dialogs.script({platform::Answer::OK});  // "Update Master File?"
    OnModal("RefInfoForm1", [&](QWidget* dlg) {
        auto* form = static_cast<TRefInfoForm1*>(dlg);
        QCOMPARE(form->TypeEd->text(), QStringLiteral("Star"));
        QCOMPARE(form->MagEd->text(), QStringLiteral("12.000"));
        Shot(dlg, "catalog-object");
        QVERIFY(!form->MagEd->isReadOnly());
        QVERIFY(!form->UpdateBtn->isEnabled());
        form->MagEd->clear();
        QTest::keyClicks(form->MagEd, "11.5");
        QVERIFY(form->UpdateBtn->isEnabled());
        form->B_VEd->setText("0.70");
        Click(dlg, "UpdateBtn");
    });
    observatory::Identified id;
    id.star = true;
    id.index = index;
    id.object = star;
    QCOMPARE(int(tools->CatalogObject(sky, id, false)), int(RefResult::Updated));
    const auto shown = tree.fakes.dialogs.shown();
    QCOMPARE(int(shown.size()), 2);
    QVERIFY(shown[0] == "Update Master File?|Are you sure you want to make changes to the Master Catalog?");
    QVERIFY(shown[1] == "Update Successful|Object 00285-00010 Updated");
    QCOMPARE(sky.instrument.objects.ItemAt(index)->V, 11.5f);  // in the field at once

    // Read again by a new field query.
    SkyCatalogs fresh(tree.services, tree.opts);
    QCOMPARE(int(fresh.OpenField(FieldKind::Instrument, box, 2452379.0L)), int(FieldStatus::Opened));
    const FieldObject reread = find(fresh).second;
    QCOMPARE(reread.V, 11.5f);
    QCOMPARE(reread.BV, 0.7f);
    QVERIFY(!reread.bvAssigned);

    // An input error keeps the window open and the catalog as it was.
    OnModal("RefInfoForm1", [&](QWidget* dlg) {
        auto* form = static_cast<TRefInfoForm1*>(dlg);
        QTest::keyClicks(form->MagEd, "x");
        tree.fakes.dialogs.clear();
        Click(dlg, "UpdateBtn");
        QVERIFY(dlg->isVisible());
        QCOMPARE(tree.fakes.dialogs.messages.size(), std::size_t(1));
        QVERIFY(tree.fakes.dialogs.messages[0].caption == "Non-Numeric Value!");
        Click(dlg, "CnclBtn");
    });
    id.object = reread;
    QCOMPARE(int(tools->CatalogObject(fresh, id, false)), int(RefResult::Cancel));
    SkyCatalogs third(tree.services, tree.opts);
    third.OpenField(FieldKind::Instrument, box, 2452379.0L);
    QCOMPARE(find(third).second.V, 11.5f);
}

// The telescope window in Edit Mode: a click on a star of the finder view
// opens "Catalog Object" with its values, greyed.
void ReferenceWinTest::clickInTheFieldViewShowsCatalogObject() {
    test::ReferenceTree tree;
    tree.finderStars(test::RegionWest, {{23.95, 3.5, 6.0f, "00001"}, {23.9, 3.2, 7.0f, "00002"}});
    tree.finderStars(test::RegionEast, {{0.05, 3.5, 8.0f, "00001"}});
    app::OptsObj o(tree.services);
    o.InitIdentification(app::OptionsFileName, app::ProgramVersion);
    o.SetDefaults();
    app::OptsRec opts = o.rec;
    opts.programFolder = tree.opts.programFolder;
    opts.instrumentCatalogFolder = tree.opts.instrumentCatalogFolder;
    opts.finderCatalogFolder = tree.opts.finderCatalogFolder;
    opts.galaxyCatalog = tree.opts.galaxyCatalog;
    opts.qsoCatalog = tree.opts.qsoCatalog;
    opts.galaxyImagesFolder = tree.opts.galaxyImagesFolder;
    opts.galaxyImagesList = tree.opts.galaxyImagesList;
    opts.usersFolder = tree.opts.usersFolder;
    opts.observatoryHelpList.clear();
    opts.editMode = true;
    opts.testMode = true;
    tree.fakes.clock.now = 37360.5;
    SkyCatalogs sky(tree.services, opts);
    TReferenceTools tools(tree.services, opts, ReferenceLinks{});
    ObsDateTime clock;
    observatory::TelescopeWindowLinks links;
    links.refreshClock = [&] { clock.SetDayNumber(tree.fakes.clock.now); };
    links.objectIdentified = [&](const observatory::Identified& id, bool finder) {
        tools.CatalogObject(sky, id, finder);
    };
    observatory::TObsrvtry w(tree.services, opts, clock, links);
    w.SetCatalogs(&sky);
    w.TakeTelescope(1);
    w.show();
    w.mount().SetRightAscension(23.95);
    w.mount().SetDeclination(3.5);
    w.RefreshView();
    QApplication::processEvents();
    QVERIFY(w.fieldView()->haveField());
    const FieldObject* second = nullptr;
    sky.finder.objects.Reset();
    while (const FieldObject* f = sky.finder.objects.Next())
        if (f->V == 7.0f) second = f;
    QVERIFY(second);
    const QPoint at(static_cast<int>(second->x) - w.fieldView()->cornerX() + 3,
                    static_cast<int>(second->y) - w.fieldView()->cornerY() - 2);
    bool shown = false;
    OnModal("RefInfoForm1", [&](QWidget* dlg) {
        auto* form = static_cast<TRefInfoForm1*>(dlg);
        shown = true;
        QCOMPARE(form->windowTitle(), QStringLiteral("Catalog Object"));
        QCOMPARE(form->IdEd->text(), QString::fromStdString(second->name));
        QCOMPARE(form->MagEd->text(), QStringLiteral("7.000"));
        QVERIFY(!form->B_VEd->isEnabled());  // the finder view
        Click(dlg, "OkBtn");
    });
    QTest::mouseClick(w.findChild<QWidget*>("CRT1"), Qt::LeftButton, {}, at);
    QVERIFY(shown);
}

QTEST_MAIN(ReferenceWinTest)
#include "ReferenceWinTest.moc"
