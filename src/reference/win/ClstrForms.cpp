#include "reference/win/ClstrForms.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "help/win/GetSrchStrDlg.h"
#include "help/win/ListWindow.h"
#include "ui/Latin1.h"
#include "ui/ModalChild.h"

namespace qnr::reference {

namespace {

QLineEdit* Field(QWidget* parent, const char* name, int maxLength, int width, const char* hint = nullptr) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    if (width > 0) edit->setFixedWidth(width);
    if (hint) edit->setToolTip(QString::fromLatin1(hint));
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The centre's six fields in one row each for right ascension and declination.
QGridLayout* CoordinateGrid(QWidget* parent, QLineEdit* const (&f)[6]) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("RA (J2000.0):"), parent), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Dec (J2000.0):"), parent), 1, 0);
    const char* units[6] = {"h", "m", "s", "\xB0", "'", "\""};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(f[i], i / 3, 1 + 2 * (i % 3));
        grid->addWidget(new QLabel(QString::fromLatin1(units[i]), parent), i / 3, 2 + 2 * (i % 3));
    }
    return grid;
}

void SetFields(QLineEdit* const (&f)[6], const CoordinateFields& c) {
    const std::string* texts[6] = {&c.raHr, &c.raMin, &c.raSec, &c.decDeg, &c.decMin, &c.decSec};
    for (int i = 0; i < 6; ++i) f[i]->setText(ui::ToQString(*texts[i]));
}

CoordinateFields ReadFields(QLineEdit* const (&f)[6]) {
    CoordinateFields c;
    std::string* texts[6] = {&c.raHr, &c.raMin, &c.raSec, &c.decDeg, &c.decMin, &c.decSec};
    for (int i = 0; i < 6; ++i) *texts[i] = ui::ToLatin1(f[i]->text());
    return c;
}

}  // namespace

// ---- Edit Cluster Parameters.

TClstrPrmForm1::TClstrPrmForm1(platform::Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("ClstrPrmForm1"));
    setWindowTitle(QStringLiteral("Edit Cluster Parameters"));
    setModal(true);
    NmIDEd = Field(this, "NmIDEd", static_cast<int>(ClusterNameLength), 220);
    RAHr = Field(this, "RAHr", 2, 40, "0-23");
    RAMin = Field(this, "RAMin", 2, 40, "0-59");
    RASec = Field(this, "RASec", 5, 56, "0.00-59.99");
    DecDeg = Field(this, "DecDeg", 3, 40, "89 - -89");
    DecMin = Field(this, "DecMin", 2, 40);
    DecSec = Field(this, "DecSec", 5, 56);
    DiamEd = Field(this, "DiamEd", 5, 56);
    DiamEd->setToolTip(QStringLiteral("0 - %1").arg(MaxClusterDiameter));
    CmntEd = Field(this, "CmntEd", static_cast<int>(ClusterNotesLength), 320);

    auto* layout = new QVBoxLayout(this);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Name/ID:"), this));
    name->addWidget(NmIDEd);
    name->addStretch();
    layout->addLayout(name);
    QLineEdit* const coords[6] = {RAHr, RAMin, RASec, DecDeg, DecMin, DecSec};
    layout->addLayout(CoordinateGrid(this, coords));
    auto* diam = new QHBoxLayout;
    diam->addWidget(new QLabel(QStringLiteral("Diameter ('):"), this));
    diam->addWidget(DiamEd);
    diam->addStretch();
    layout->addLayout(diam);
    auto* comment = new QGroupBox(QStringLiteral("Comment"), this);
    (new QVBoxLayout(comment))->addWidget(CmntEd);
    layout->addWidget(comment);
    OKBtn = Button(this, "OKBtn", "&OK");
    OKBtn->setDefault(true);
    CancelBtn = Button(this, "CancelBtn", "&Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TClstrPrmForm1::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TClstrPrmForm1::Run(ClusterEntryModel& model) {
    model_ = &model;
    NmIDEd->setText(ui::ToQString(model.name));
    QLineEdit* const coords[6] = {RAHr, RAMin, RASec, DecDeg, DecMin, DecSec};
    SetFields(coords, model.coords);
    DiamEd->setText(ui::ToQString(model.diameter));
    CmntEd->setText(ui::ToQString(model.notes));
    NmIDEd->setFocus();
    const bool ok = exec() == QDialog::Accepted;
    model_ = nullptr;
    return ok;
}

void TClstrPrmForm1::OKBtnClick() {
    if (!model_) return reject();
    model_->name = ui::ToLatin1(NmIDEd->text());
    QLineEdit* const coords[6] = {RAHr, RAMin, RASec, DecDeg, DecMin, DecSec};
    model_->coords = ReadFields(coords);
    model_->diameter = ui::ToLatin1(DiamEd->text());
    model_->notes = ui::ToLatin1(CmntEd->text());
    if (model_->Ok(dialogs_)) accept();
}

// ---- Clusters for Study.

TClstrListForm1::TClstrListForm1(ClusterListModel& model, platform::Dialogs& dialogs, help::TGetSrchStrDlg* search,
                                 QWidget* parent)
    : QMainWindow(parent), model_(model), dialogs_(dialogs), search_(search ? search : new help::TGetSrchStrDlg(this)) {
    setObjectName(QStringLiteral("ClstrListForm1"));
    setWindowTitle(QStringLiteral("Clusters for Study"));
    List1 = menuBar()->addMenu(QStringLiteral("&List"));
    List1->setObjectName(QStringLiteral("List1"));
    Search1 = help::MenuItem(List1, "Search1", "&Search...");
    Print1 = help::MenuItem(List1, "Print1", "&Print...");
    Print1->setCheckable(true);
    SaveList1 = help::MenuItem(List1, "SaveList1", "Save List...");
    SaveList1->setCheckable(true);
    List1->addSeparator();
    Close1 = help::MenuItem(List1, "Close1", "&Close");
    Edit1 = menuBar()->addMenu(QStringLiteral("&Selection"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SelectionData1 = help::MenuItem(Edit1, "SelectionData1", "&Get Selection Data");
    AddtoCurrentHotList2 = help::MenuItem(Edit1, "AddtoCurrentHotList2", "&Add Selection to Current Hot List");
    StartNewHotLIst2 = help::MenuItem(Edit1, "StartNewHotLIst2", "Start &New Hot LIst with Selection");
    Edit1->addSeparator();
    EditSelection1 = help::MenuItem(Edit1, "EditSelection1", "&Edit Selection...");
    DeleteSelection1 = help::MenuItem(Edit1, "DeleteSelection1", "&Delete Selection");
    UndoEditDelete1 = help::MenuItem(Edit1, "UndoEditDelete1", "&Undo Edit/Delete");
    Help1 = menuBar()->addAction(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddtoCurrentHotList1 = help::MenuItem(PopupMenu1, "AddtoCurrentHotList1", "&Add Selection to Current Hot List");
    StartNewHotList1 = help::MenuItem(PopupMenu1, "StartNewHotList1", "Start &New Hot List with Selection");
    EditSelection2 = help::MenuItem(PopupMenu1, "EditSelection2", "&Edit Selection");
    DeleteSelection2 = help::MenuItem(PopupMenu1, "DeleteSelection2", "&Delete Selection");
    UndoEditDelete2 = help::MenuItem(PopupMenu1, "UndoEditDelete2", "&Undo Edit/Delete");

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(help::ListFont(10));
    ListBox1->viewport()->installEventFilter(this);
    ListBox1->installEventFilter(this);
    setCentralWidget(ListBox1);
    ClstrPrmForm1 = new TClstrPrmForm1(dialogs, this);

    connect(Search1, &QAction::triggered, this, [this] {
        const help::SearchStart start = search_->Run(model_.search, QStringLiteral("Find Text String"));
        help::ShowListLine(ListBox1, model_.Search(start, ListBox1->currentRow()));
        ListBox1->setFocus();
    });
    connect(Print1, &QAction::triggered, this, [this] {
        {
            help::BusyWindow busy(this);
            model_.Print();
        }
        UpdateItems();
    });
    connect(SaveList1, &QAction::triggered, this, [this] {
        model_.Save();
        UpdateItems();
    });
    connect(Close1, &QAction::triggered, this, &QWidget::close);
    connect(Help1, &QAction::triggered, this, [this] {
        if (help) help();
    });
    connect(SelectionData1, &QAction::triggered, this, &TClstrListForm1::GetSelectionData);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        model_.SelectLine(ListBox1->currentRow());
        UpdateItems();
        GetSelectionData();
    });
    for (QAction* a : {AddtoCurrentHotList1, AddtoCurrentHotList2})
        connect(a, &QAction::triggered, this, [this] { model_.AddSelectionToHotList(); });
    for (QAction* a : {StartNewHotList1, StartNewHotLIst2})
        connect(a, &QAction::triggered, this, [this] { model_.StartNewHotListWithSelection(); });
    for (QAction* a : {EditSelection1, EditSelection2}) connect(a, &QAction::triggered, this, &TClstrListForm1::Edit);
    for (QAction* a : {DeleteSelection1, DeleteSelection2})
        connect(a, &QAction::triggered, this, &TClstrListForm1::Delete);
    for (QAction* a : {UndoEditDelete1, UndoEditDelete2})
        connect(a, &QAction::triggered, this, &TClstrListForm1::UndoClick);
    UpdateItems();
}

void TClstrListForm1::ShowList() {
    model_.EnsureLoaded();
    model_.Activate();
    // Opened from "Cluster Data Parameters", the list is the dialog's window
    // while the dialog runs, so that a cluster can be picked in it.
    ui::LendToModal(this);
    const bool opening = !isVisible();
    Fill(-1);
    show();
    help::SizeToLines(this, ListBox1, 30);
    if (opening) help::PlaceBeside(this, help::OpenerOf(this));
    raise();
    activateWindow();
}

void TClstrListForm1::Refresh() {
    if (isVisible()) Fill(model_.hasSelection() ? model_.firstEntryLine() + model_.selected() : -1);
    UpdateItems();
}

void TClstrListForm1::Fill(int keepRow) {
    help::FillList(ListBox1, model_.Lines());
    if (keepRow >= 0 && keepRow < ListBox1->count()) ListBox1->setCurrentRow(keepRow);
    UpdateItems();
}

void TClstrListForm1::UpdateItems() {
    const bool selection = model_.hasSelection();
    for (QAction* a : {SelectionData1, AddtoCurrentHotList2, StartNewHotLIst2, EditSelection1, DeleteSelection1,
                       AddtoCurrentHotList1, StartNewHotList1, EditSelection2, DeleteSelection2})
        a->setEnabled(selection);
    UndoEditDelete1->setEnabled(model_.undoEnabled());
    UndoEditDelete2->setEnabled(model_.undoEnabled());
    Print1->setChecked(model_.printed());
    SaveList1->setChecked(model_.saved());
    SaveList1->setEnabled(!model_.saved());
}

bool TClstrListForm1::eventFilter(QObject* watched, QEvent* event) {
    help::ListBoxEvent(this, ListBox1, PopupMenu1, watched, event, [this](int row) {
        model_.SelectLine(row);
        UpdateItems();
        return model_.hasSelection();
    });
    return QMainWindow::eventFilter(watched, event);
}

void TClstrListForm1::closeEvent(QCloseEvent* event) {
    model_.Close();
    UpdateItems();
    event->accept();
}

void TClstrListForm1::GetSelectionData() {
    const auto entry = model_.Selection();
    if (!entry) return;
    if (selectionData) selectionData(*entry);
    close();
}

void TClstrListForm1::Edit() {
    const bool edited = model_.EditSelection([this](ClusterEntryModel& m) { return ClstrPrmForm1->Run(m); });
    Fill(edited ? model_.firstEntryLine() + model_.selected() : ListBox1->currentRow());
}

void TClstrListForm1::Delete() {
    const int row = ListBox1->currentRow();
    if (model_.DeleteSelection()) Fill(std::min(row, model_.lastEntryLine()));
    model_.SelectLine(ListBox1->currentRow());
    UpdateItems();
}

void TClstrListForm1::UndoClick() {
    if (model_.Undo()) Fill(model_.firstEntryLine() + model_.selected());
}

// ---- Zarn Cluster Data.

TClstrRptForm1::TClstrRptForm1(platform::Services& services, const app::OptsRec& opts, ClusterStars& stars,
                               help::TGetSrchStrDlg* search, QWidget* parent)
    : TClstrRptForm1(std::make_unique<ClusterReport>(services, opts, stars), search, parent) {}

TClstrRptForm1::TClstrRptForm1(std::unique_ptr<ClusterReport> report, help::TGetSrchStrDlg* search, QWidget* parent)
    : catalogs::TObjctListForm1(*report, search, parent), report_(std::move(report)) {
    setObjectName(QStringLiteral("ClstrRptForm1"));
    SelectionData1->setVisible(false);
    EntireList1->setVisible(true);
    EntireList2->setVisible(true);
}

void TClstrRptForm1::ShowStars(const ClusterRequest& request) {
    report_->Fill(request);
    ShowReport();
}

// ---- Cluster Data Parameters.

TClstrDlgForm1::TClstrDlgForm1(platform::Dialogs& dialogs, ClusterRequest& request, bool editMode,
                               std::function<std::optional<std::pair<double, double>>()> pointing,
                               std::function<TClstrListForm1&()> list, QWidget* parent)
    : QDialog(parent),
      dialogs_(dialogs),
      request_(request),
      editMode_(editMode),
      pointing_(std::move(pointing)),
      list_(std::move(list)) {
    setObjectName(QStringLiteral("ClstrDlgForm1"));
    setWindowTitle(QStringLiteral("Cluster Data Parameters"));
    setModal(true);
    NmIDEd = Field(this, "NmIDEd", static_cast<int>(ClusterNameLength), 220);
    RAHr = Field(this, "RAHr", 2, 40, "0-23");
    RAMin = Field(this, "RAMin", 2, 40, "0-59");
    RASec = Field(this, "RASec", 5, 56, "0.00-59.99");
    DecDeg = Field(this, "DecDeg", 3, 40, "89 - -89");
    DecMin = Field(this, "DecMin", 2, 40);
    DecSec = Field(this, "DecSec", 5, 56);
    DiamEd = Field(this, "DiamEd", 5, 56);
    DiamEd->setToolTip(QStringLiteral("0 - %1").arg(MaxClusterDiameter));
    MagEd = Field(this, "MagEd", 5, 56);
    CoordBox = new QCheckBox(QStringLiteral("Use Telescope Coordinates"), this);
    CoordBox->setObjectName(QStringLiteral("CoordBox"));

    auto* layout = new QVBoxLayout(this);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Name/ID:"), this));
    name->addWidget(NmIDEd);
    name->addStretch();
    layout->addLayout(name);
    auto* centre = new QGroupBox(QStringLiteral("Cluster Center"), this);
    auto* centreLayout = new QVBoxLayout(centre);
    QLineEdit* const coords[6] = {RAHr, RAMin, RASec, DecDeg, DecMin, DecSec};
    centreLayout->addLayout(CoordinateGrid(centre, coords));
    centreLayout->addWidget(CoordBox);
    layout->addWidget(centre);
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Diameter ('):"), this));
    sizes->addWidget(DiamEd);
    sizes->addSpacing(20);
    sizes->addWidget(new QLabel(QStringLiteral("Mag. Limit:"), this));
    sizes->addWidget(MagEd);
    sizes->addStretch();
    layout->addLayout(sizes);

    auto* groups = new QHBoxLayout;
    auto* type = new QGroupBox(QStringLiteral("Type of Listing"), this);
    type->setObjectName(QStringLiteral("TypeGrp"));
    TypeGrp = type;
    Instructor = new QRadioButton(QStringLiteral("&Instructor (All Data)"), type);
    Instructor->setObjectName(QStringLiteral("Instructor"));
    Student = new QRadioButton(QStringLiteral("&Student (Finding List)"), type);
    Student->setObjectName(QStringLiteral("Student"));
    auto* typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(Instructor);
    typeLayout->addWidget(Student);
    auto* sort = new QGroupBox(QStringLiteral("Sort By"), this);
    sort->setObjectName(QStringLiteral("SortGrp"));
    SortGrp = sort;
    ByMag = new QRadioButton(QStringLiteral("Ap. &Mag"), sort);
    ByMag->setObjectName(QStringLiteral("ByMag"));
    ByRA = new QRadioButton(QStringLiteral("&RA"), sort);
    ByRA->setObjectName(QStringLiteral("ByRA"));
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(ByMag);
    sortLayout->addWidget(ByRA);
    groups->addWidget(type);
    groups->addWidget(sort);
    layout->addLayout(groups);

    OKBtn = Button(this, "OKBtn", "&OK");
    OKBtn->setDefault(true);
    CancelBtn = Button(this, "CancelBtn", "&Cancel");
    FileBtn = Button(this, "FileBtn", "&File");
    HelpBtn = Button(this, "HelpBtn", "&Help");
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SelectCluster1 = help::MenuItem(PopupMenu1, "SelectCluster1", "View/&Select Cluster from List");
    AddClustertoList1 = help::MenuItem(PopupMenu1, "AddClustertoList1", "&Add Cluster to List");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FileBtn);
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &TClstrDlgForm1::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TClstrDlgForm1::CancelBtnClick);
    connect(FileBtn, &QPushButton::clicked, this,
            [this] { PopupMenu1->popup(FileBtn->mapToGlobal(QPoint(0, FileBtn->height()))); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        if (help) help();
    });
    connect(CoordBox, &QCheckBox::clicked, this, &TClstrDlgForm1::CoordBoxClick);
    connect(SelectCluster1, &QAction::triggered, this, [this] { list_().ShowList(); });
    connect(AddClustertoList1, &QAction::triggered, this, &TClstrDlgForm1::AddClustertoList1Click);
}

void TClstrDlgForm1::FromModel() {
    NmIDEd->setText(ui::ToQString(model_.name));
    QLineEdit* const coords[6] = {RAHr, RAMin, RASec, DecDeg, DecMin, DecSec};
    SetFields(coords, model_.coords);
    for (QLineEdit* e : coords) e->setReadOnly(model_.coordsReadOnly);
    DiamEd->setText(ui::ToQString(model_.diameter));
    MagEd->setText(ui::ToQString(model_.magnitude));
    (model_.typeIndex == ListingInstructor ? Instructor : Student)->setChecked(true);
    TypeGrp->setEnabled(model_.typeEnabled);
    (model_.sortIndex == SortByRA ? ByRA : ByMag)->setChecked(true);
}

void TClstrDlgForm1::ToModel() {
    model_.name = ui::ToLatin1(NmIDEd->text());
    QLineEdit* const coords[6] = {RAHr, RAMin, RASec, DecDeg, DecMin, DecSec};
    model_.coords = ReadFields(coords);
    model_.diameter = ui::ToLatin1(DiamEd->text());
    model_.magnitude = ui::ToLatin1(MagEd->text());
    model_.typeIndex = Instructor->isChecked() ? ListingInstructor : ListingStudent;
    model_.sortIndex = ByRA->isChecked() ? SortByRA : SortByV;
}

void TClstrDlgForm1::Activate() {
    model_.Activate(request_, editMode_, pointing_ && pointing_().has_value());
    CoordBox->setChecked(false);
    CoordBox->setEnabled(model_.coordBoxEnabled);
    FromModel();
    NmIDEd->setFocus();
    NmIDEd->selectAll();
}

void TClstrDlgForm1::TakeSelection(const ClusterEntry& entry) {
    request_.name = entry.name;
    request_.ra = entry.ra;
    request_.dec = entry.dec;
    request_.diameter = entry.diameter;
    ToModel();
    model_.Refill(request_);
    FromModel();
}

void TClstrDlgForm1::CoordBoxClick(bool checked) {
    ToModel();
    const auto at = pointing_ ? pointing_() : std::nullopt;
    if (checked && at)
        model_.UseTelescope(at->first, at->second);
    else
        model_.coordsReadOnly = false;
    FromModel();
}

void TClstrDlgForm1::CloseListWindow() {
    TClstrListForm1& list = list_();
    if (list.isVisible()) list.close();
}

void TClstrDlgForm1::OKBtnClick() {
    ToModel();
    if (!model_.Accept(dialogs_, request_)) return;
    CloseListWindow();
    accept();
}

void TClstrDlgForm1::CancelBtnClick() {
    CloseListWindow();
    reject();
}

void TClstrDlgForm1::AddClustertoList1Click() {
    TClstrListForm1& list = list_();
    ToModel();
    if (!model_.Accept(dialogs_, request_)) return;
    list.model().Add({request_.name, request_.ra, request_.dec, request_.diameter, ""});
    list.Refresh();
}

}  // namespace qnr::reference
