/*
 * Lets an administrator edit users, with their company and the rights and reports ticked in grids,
 * and stores them through user_store. The record frame drives the work through the callbacks of
 * hooks(): showing a user loads a record into the controls, and saving collects the controls into
 * a record, checks it and writes it. kept_ carries the columns that have no control, loaded_ is
 * what Cancel restores, and current_serial_ with current_name_ tell which stored user is on
 * screen. Permission, and where needed an administrator's connection, is settled before any user
 * is read.
 */
#include "session/carbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/named_controls.h"
#include "session/company_store.h"
#include "session/login_rules.h"
#include "session/rights_catalogue.h"
#include "session/server_roles.h"
#include "session/session_prompts.h"
#include "session/session_widgets.h"

namespace session {

namespace {

// The object name is the key under which the grid is later found in grids_. The hidden third
// column holds the right's internal name, by which stored rights are matched to rows; in report
// grids it stays empty and the caption serves instead.
QTableWidget* make_grid(const QString& name, bool reports, QWidget* parent) {
    auto* g = new QTableWidget(0, 3, parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels({QStringLiteral("انتخاب"),
                                  reports ? QStringLiteral("ليست گزارشات") : QStringLiteral("ليست امكانات"),
                                  QStringLiteral("list2")});
    g->setColumnHidden(2, true);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

// Each row gets an item in all three columns. marked(), set_mark() and the matching loops use
// these items without a null check, so rows should be added through here only.
void add_row(QTableWidget* g, const QString& caption, const QString& name) {
    const int r = g->rowCount();
    g->insertRow(r);
    auto* mark = new QTableWidgetItem;
    // Only the first cell can be ticked, and no cell is editable, so captions and names are saved
    // as they were declared.
    mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    mark->setCheckState(Qt::Unchecked);
    g->setItem(r, 0, mark);
    auto* text = new QTableWidgetItem(caption);
    text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Base-data rows of these areas stand out in blue.
    static const QStringList blue = {"SSDBGrid_file", "SSDBGrid_stock", "SSDBGrid_kharid", "SSDBGrid_tolid",
                                     "SSDBGrid_auto", "SSDBGrid_sale",  "SSDBGrid_person", "SSDBGrid_amval"};
    g->setItem(r, 1, text);
    auto* n = new QTableWidgetItem(name);
    n->setFlags(Qt::ItemIsEnabled);
    g->setItem(r, 2, n);
    // Every cell of such a row is drawn in blue.
    if (blue.contains(g->objectName()) && caption.trimmed().startsWith(QStringLiteral("اطلاعات پايه")))
        for (QTableWidgetItem* cell : {mark, text, n}) cell->setForeground(Qt::blue);
}

// Right-name prefixes and the grid each routes to; a name is tried in every grid whose prefix
// begins it.
const std::pair<const char*, const char*> routes[] = {
    {"menu_hasab", "SSDBGrid_hasab"},       {"menu_nagad", "SSDBGrid_nagad"},     {"menu_bojeh", "SSDBGrid_bojeh"},
    {"menu_hasab_sorat", "SSDBGrid_sorat"}, {"menu_stock", "SSDBGrid_stock"},     {"menu_anbar", "SSDBGrid_anbar"},
    {"menu_sale", "SSDBGrid_sale"},         {"menu_kharid", "SSDBGrid_kharid"},   {"menu_amval", "SSDBGrid_amval"},
    {"menu_dabir", "SSDBGrid_dabir"},       {"menu_dabir_auto", "SSDBGrid_auto"}, {"menu_gharar", "SSDBGrid_gharar"},
    {"menu_tolid", "SSDBGrid_tolid"},       {"menu_person", "SSDBGrid_person"},   {"menu_file", "SSDBGrid_file"},
    {"menu_monshi", "SSDBGrid_monshi"},     {"menu_amkan", "SSDBGrid_amkan"},
};

}  // namespace

bool carbar::marked(QTableWidget* grid, int row) {
    return grid->item(row, 0)->checkState() == Qt::Checked;
}
void carbar::set_mark(QTableWidget* grid, int row, bool on) {
    grid->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

carbar::carbar(session_state& state, bool first_run, QWidget* parent) : serial_record_dialog(state, parent) {
    setObjectName(QStringLiteral("carbar"));
    setWindowTitle(QStringLiteral("تعريف كاربر & امكانات"));
    // Centred both ways once enlarged.
    set_placement(this, {2, true});
    setLayoutDirection(Qt::RightToLeft);
    first_run_ = first_run;
    // The first run is let in without the right; otherwise a refused dialog is still built, but
    // reads no data.
    refused_ = !first_run && !state_.has_right(QStringLiteral("MENU_AMKAN_CARBAR"));
    if (!refused_ && state_.conn) open_admin_connection();
    // The frame comes before the pages because they are placed inside it. The callbacks handed
    // over here refer to controls that do not exist yet, which works because they touch them only
    // when called.
    make_frame({}, {}, hooks());

    sstab1 = new QTabWidget(frame_);
    sstab1->setObjectName(QStringLiteral("sstab1"));
    // Page 0: the user's fields and the record buttons.
    auto* page0 = new QWidget;
    auto* form = new QFormLayout;
    auto line = [this](const char* name) { return widgets::text_box(this, name); };
    mserial = line("mserial");
    mserial->setReadOnly(true);
    // Both lists are read again each time they drop down, so that users and companies saved
    // meanwhile (here or by others) are offered.
    mname = new refilling_combo([this] { guarded([this] { fill_users(); }); }, this);
    mname->setObjectName(QStringLiteral("mname"));
    mname->setEditable(true);
    mname->setInsertPolicy(QComboBox::NoInsert);
    widgets::pick_only(mname, widgets::typing::kept);
    // Only a pick from the list shows another user. The toolkit ends the typing in an editable
    // box (Enter, or leaving it) by making the entry that equals the text current, letter case
    // aside, writing the entry's spelling over the typed name and reporting the entry as chosen:
    // the user being edited would be read again over his typed changes, and a new user's name
    // would take another user's letters.
    QObject::disconnect(mname->lineEdit(), &QLineEdit::editingFinished, mname, nullptr);
    Mpass_word = line("Mpass_word");
    Mpass_word->setEchoMode(QLineEdit::Password);
    list_company = new refilling_combo([this] { guarded([this] { refill_companies(); }); }, this);
    list_company->setObjectName(QStringLiteral("list_company"));
    show_companies_in_two_columns(list_company);
    list_company->setEditable(true);
    list_company->setInsertPolicy(QComboBox::NoInsert);
    widgets::pick_only(list_company, widgets::typing::kept);
    // A false answer from leave_company() means that the text in the box is not accepted.
    check_on_leave(list_company, [this] { return leave_company(); });
    // Two hidden boxes stand behind the company list: mcompany holds the name the list must show
    // when it is left, and mserial_company the serial that collect() saves. choose_company() sets
    // both together.
    mcompany = line("mcompany");
    mcompany->hide();
    mserial_company = line("mserial_company");
    mserial_company->hide();
    mzarib_resize = new QComboBox(this);
    mzarib_resize->setObjectName(QStringLiteral("mzarib_resize"));
    mzarib_resize->addItems(
        {QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75")});
    // Until a user is shown the box stands on the column's default, so the first user of a new
    // company is saved with the usual zoom and not with 0.
    mzarib_resize->setCurrentIndex(mzarib_resize->findText(QStringLiteral("25")));
    // The factor is chosen from the list; a typed digit does not move it.
    widgets::drop_typed_keys(mzarib_resize);
    widgets::pick_only(mzarib_resize, widgets::typing::kept);
    mcomputer_name = line("mcomputer_name");
    // The password and the computer name are typed at the left, and shown at the right once left.
    for (QLineEdit* e : {Mpass_word, mcomputer_name}) widgets::align_left_while_focused(e);
    mactive = new QCheckBox(QStringLiteral("غير فعال"), this);
    mactive->setObjectName(QStringLiteral("mactive"));
    mmessage = new QCheckBox(QStringLiteral("پيغام پذير"), this);
    mmessage->setObjectName(QStringLiteral("mmessage"));
    mbackup_place = line("mbackup_place");
    mbackup_place->setToolTip(QStringLiteral("مسير پشتيباني بايد مسير موجود در کامپيوتر شبکه باشد"));
    auto* mfind21 = widgets::list_button(this, "mfind21", {"scanner", 1}, QStringLiteral("انتخاب"));
    mattach = line("mattach");
    // Shown as on the paper form; they have no behaviour and are not stored.
    auto* Check11 = new QCheckBox(QStringLiteral("با تاييد ديجيتال"), this);
    Check11->setObjectName(QStringLiteral("Check11"));
    Check11->setEnabled(false);
    auto* image_nameh = new QPushButton(QStringLiteral("ذخيره صوت"), this);
    image_nameh->setObjectName(QStringLiteral("image_nameh"));
    image_nameh->setEnabled(false);
    widgets::show_list_picture(image_nameh, {"tasvir", 1});
    form->addRow(QStringLiteral("کد كاربر"), mserial);
    form->addRow(QStringLiteral("نام كاربر"), mname);
    form->addRow(QStringLiteral("رمز عبور"), Mpass_word);
    form->addRow(QStringLiteral("نام شركت"), list_company);
    form->addRow(QStringLiteral("ضريب بزرگنمايي"), mzarib_resize);
    form->addRow(QStringLiteral("نام کامپيوتر"), mcomputer_name);
    form->addRow(QString(), mactive);
    form->addRow(QString(), mmessage);
    auto* backup = new QHBoxLayout;
    backup->addWidget(mbackup_place);
    backup->addWidget(mfind21);
    form->addRow(QStringLiteral("محل قرار گرفتن فايلهاي پشتيباني"), backup);
    form->addRow(QString(), Check11);
    // The remark area's picture box, three-dimensional at every size.
    auto* Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* remarks = new QHBoxLayout(Picture1);
    remarks->addWidget(mattach);
    remarks->addWidget(image_nameh);
    // The remarks caption carries its picture beside it.
    auto* remarks_caption = new QWidget(this);
    auto* caption_row = new QHBoxLayout(remarks_caption);
    caption_row->setContentsMargins(0, 0, 0, 0);
    caption_row->addWidget(widgets::list_label(remarks_caption, "attach123", {"ImageList1", 1}, 20));
    caption_row->addWidget(new QLabel(QStringLiteral("ملاحظات"), remarks_caption));
    form->addRow(remarks_caption, Picture1);
    auto* v0 = new QVBoxLayout(page0);
    v0->addLayout(form);
    auto* SSCommand1 = new QPushButton(QStringLiteral("کليه دسترسي ها"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    // The help button is its picture alone, its words the tip.
    QPushButton* help =
        widgets::list_button(this, "help", {"main_icon", 15}, QString(), QStringLiteral("راهنماي نرم افزار"));
    help->setAutoDefault(false);
    auto* commands = new QHBoxLayout;
    commands->addWidget(SSCommand1);
    commands->addWidget(help);
    commands->addStretch();
    commands->addWidget(widgets::list_label(this, "Image5", {"tasvir", 5}));
    v0->addLayout(commands);
    auto* row = new QHBoxLayout;
    v0->addLayout(row);
    // The record buttons are pictures alone, their words the tips.
    frame_->set_record_button_look(record_screen::record_button_look::pictures);
    frame_->place_buttons(row, {QStringLiteral("m_first"), QStringLiteral("m_next"), QStringLiteral("m_pre"),
                                QStringLiteral("m_last"), QStringLiteral("m_delete"), QStringLiteral("m_cancel"),
                                QStringLiteral("m_update"), QStringLiteral("m_append")});

    // Page 1: operation rights, one grid per area.
    auto* page1 = new QWidget;
    SSTab2 = new QTabWidget(page1);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    for (const operation_area& a : operation_areas()) {
        QTableWidget* g = make_grid(QLatin1String(a.grid), false, SSTab2);
        for (const operation_right& r : a.rights) add_row(g, QString::fromUtf8(r.caption), QString::fromUtf8(r.name));
        // Showing and saving look grids up by these names, so an area's grid name must agree with
        // the routes and the save orders.
        grids_.insert(g->objectName(), g);
        if (g->objectName() != u"SSDBGrid_kharid") {
            SSTab2->addTab(g, QString::fromUtf8(a.tab));
            continue;
        }
        // The purchase tab also shows the button "کليه دسترسي ها", which does nothing.
        auto* page = new QWidget;
        // Here the tab's page is a container with the grid inside it, which is why
        // mark_rights_tab() also searches the children of the page.
        auto* SSCommand2 = new QPushButton(QStringLiteral("کليه دسترسي ها"), page);
        SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
        auto* box = new QVBoxLayout(page);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(g);
        box->addWidget(SSCommand2, 0, Qt::AlignLeft);
        SSTab2->addTab(page, QString::fromUtf8(a.tab));
    }
    auto* SSoleDBCommand2 = new QPushButton(QStringLiteral("تاييد کليه گزينه هاي مورد انتخاب شده"), page1);
    SSoleDBCommand2->setObjectName(QStringLiteral("SSoleDBCommand2"));
    auto* SSoleDBCommand1 = new QPushButton(QStringLiteral(" عدم تاييد کليه گزينه هاي مورد انتخاب شده"), page1);
    SSoleDBCommand1->setObjectName(QStringLiteral("SSoleDBCommand1"));
    auto* v1 = new QVBoxLayout(page1);
    v1->addWidget(SSTab2);
    auto* r1 = new QHBoxLayout;
    r1->addWidget(SSoleDBCommand2);
    r1->addWidget(SSoleDBCommand1);
    v1->addLayout(r1);

    // Page 2: report rights, one grid per area and an empty dashboard tab.
    auto* page2 = new QWidget;
    SSTab3 = new QTabWidget(page2);
    SSTab3->setObjectName(QStringLiteral("SSTab3"));
    for (const report_area& a : report_areas()) {
        QTableWidget* g = make_grid(QLatin1String(a.grid), true, SSTab3);
        // A report has no internal name; its area's word and its caption identify it.
        for (const char* caption : a.reports) add_row(g, QString::fromUtf8(caption), QString());
        SSTab3->addTab(g, QString::fromUtf8(a.tab));
        grids_.insert(g->objectName(), g);
    }
    SSTab3->addTab(new QWidget, QStringLiteral("داشبورد مديريت"));
    auto* SSDBCommand2 = new QPushButton(QStringLiteral("تاييد کليه گزارشات"), page2);
    SSDBCommand2->setObjectName(QStringLiteral("SSDBCommand2"));
    auto* SSDBCommand1 = new QPushButton(QStringLiteral(" عدم تاييد کليه گزارشات"), page2);
    SSDBCommand1->setObjectName(QStringLiteral("SSDBCommand1"));
    auto* v2 = new QVBoxLayout(page2);
    v2->addWidget(SSTab3);
    auto* r2 = new QHBoxLayout;
    r2->addWidget(SSDBCommand2);
    r2->addWidget(SSDBCommand1);
    v2->addLayout(r2);

    sstab1->addTab(page0, QStringLiteral("ورود اطلاعات"));
    sstab1->addTab(page1, QStringLiteral("دسترسي ها"));
    sstab1->addTab(page2, QStringLiteral("دسترسي به گزارشات"));
    auto* content = new QVBoxLayout(frame_);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(sstab1);
    // These are the controls a person edits. The read-only serial and the hidden company boxes are
    // left out.
    for (QWidget* w : std::initializer_list<QWidget*>{mname, Mpass_word, list_company, mzarib_resize, mcomputer_name,
                                                      mactive, mmessage, mbackup_place, mattach})
        frame_->watch(w);
    for (QTableWidget* g : std::as_const(grids_)) frame_->watch(g);

    connect(SSoleDBCommand2, &QPushButton::clicked, this, [this] { mark_rights_tab(true); });
    connect(SSoleDBCommand1, &QPushButton::clicked, this, [this] { mark_rights_tab(false); });
    connect(SSDBCommand2, &QPushButton::clicked, this, [this] { mark_reports_tab(true); });
    connect(SSDBCommand1, &QPushButton::clicked, this, [this] { mark_reports_tab(false); });
    connect(SSCommand1, &QPushButton::clicked, this, &carbar::mark_everything);
    // The activated signal comes from a person's pick and not from setCurrentIndex(), so refilling
    // the list or showing a user does not come back through here.
    connect(list_company, &QComboBox::activated, this,
            [this](int i) { choose_company(list_company->itemData(i).toInt()); });
    connect(mname, &QComboBox::activated, this, [this](int i) {
        // While a new user is being entered, a pick from the list loads nobody, so the fields
        // typed so far stay.
        if (!frame_->adding() && i >= 0) guarded([this, i] { swap(mname->itemData(i).toInt()); });
    });
    connect(mfind21, &QPushButton::clicked, this, &carbar::choose_backup_folder);
    // Every page change paints the two rights tab sets in the button face.
    connect(sstab1, &QTabWidget::currentChanged, this, [this] {
        for (QTabWidget* t : {SSTab2, SSTab3}) {
            QPalette p = t->palette();
            p.setColor(QPalette::Window, p.color(QPalette::Button));
            t->setPalette(p);
            t->setAutoFillBackground(true);
        }
    });
    connect(help, &QPushButton::clicked, this,
            [this] { open_help(this, state_, QStringLiteral("تعريف كاربر & امكانات"), QStringLiteral("CARBAR")); });
    // Loading comes last because it fills the controls and lists built above. A refused dialog, or
    // one without a connection, stays empty.
    if (!refused_ && state_.conn) guarded([this] { load(); });
}

// Gets a second connection for servers where users sign in with roles of their own. Each way out
// other than success sets refused_ and a text saying why: the question was cancelled, the login
// may not manage roles, or the connection failed.
void carbar::open_admin_connection() {
    // On other servers no administrator is asked for, and admin_conn_ stays empty.
    if (!server_roles::signs_in_by_user_role(*state_.conn)) return;
    const auto who = prompts().ask_admin_login(
        parentWidget(), QStringLiteral(" تعريف کاربران و ورود آنها به سرور با ورود مدير سرور انجام ميشود "));
    if (!who) {
        refused_ = true;
        refusal_text_ = QStringLiteral(" بدون ورود مدير سرور تعريف کاربران امکان پذير نيست ");
        return;
    }
    try {
        auto admin = open_as_admin(state_.conn->params(), *who);
        // The right is checked on the new connection before it is kept. When it is lacking, the
        // local pointer closes that connection on return.
        if (!server_roles::manages_user_roles(*admin)) {
            refused_ = true;
            refusal_text_ = not_an_administrator(who->login);
            return;
        }
        admin_conn_ = std::move(admin);
    } catch (const db::db_error& e) {
        refused_ = true;
        refusal_text_ = e.message();
    }
}

// Runs the action under the program-wide guard with this dialog as its owner. The leading :: is
// needed, since without it the method would call itself.
void carbar::guarded(const std::function<void()>& action, const char* source) {
    ::guarded(this, QString::fromLatin1(source), action);
}

// Gives the frame its view of the user table. Each callback asks conn() at the time of the call
// instead of holding a connection from when the frame was made.
serial_record_frame::hooks carbar::hooks() {
    serial_record_frame::hooks h;
    h.first = [this] { return user_store::first_serial(conn()); };
    h.last = [this] { return user_store::last_serial(conn()); };
    h.next = [this](int after) { return user_store::serial_after(conn(), after); };
    h.previous = [this](int before) { return user_store::serial_before(conn(), before); };
    h.show = [this](int serial) { return show_user(serial); };
    h.clear = [this] { clear_user(); };
    // Cancel shows the user shown before New again as he was loaded.
    h.show_loaded = [this] { return show_user_as_loaded(); };
    h.begin_new = [this] { begin_new(); };
    h.save = [this] { return save(); };
    // An empty message means that the user has no recorded activity; save() reads it the same way.
    h.usage = [this] { return user_store::activity_message(conn(), current_serial_); };
    // The list is read again after the removal so that the deleted name is no longer offered.
    h.remove = [this] {
        user_store::remove(conn(), current_serial_, current_name_, actor(), write_rights());
        fill_users();
    };
    h.delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
    h.saved_notice = QStringLiteral("ذخيره شد");
    h.deleted_notice = QStringLiteral(" حذف شد ");
    return h;
}

// The order matters: companies come first because showing a user looks up his company in that
// list, and users come next because their count decides what is shown. With no users the frame
// gets no serial; otherwise it starts on the session's own user.
void carbar::load() {
    fill_companies();
    fill_users();
    frame_->show_serial(mname->count() == 0 ? std::nullopt : std::optional<int>(state_.user_serial));
    sstab1->setCurrentIndex(0);
}

void carbar::swap(int serial) {
    frame_->show_serial(serial);
}

void carbar::empty_file() {
    frame_->show_serial(std::nullopt);
}

// Clearing and filling a combo box changes its text and current entry. The text is therefore saved
// and put back, and the index is set to -1, so a half-typed name survives and no entry counts as
// picked.
void carbar::fill_users() {
    const QString text = mname->currentText();
    mname->clear();
    for (const user_entry& u : user_store::users_list(conn())) mname->addItem(u.name, u.serial);
    mname->setCurrentIndex(-1);
    mname->setEditText(text);
}

void carbar::choose_backup_folder() {
    // The dialog starts where the session's last folder choice ended and remembers this one.
    const QString dir =
        prompts().pick_folder(this, QStringLiteral("لطفا محل را مشخص نماييد"), state_.last_browse_folder);
    // An empty result leaves both the backup path and the remembered folder as they were.
    if (dir.isEmpty()) return;
    mbackup_place->setText(dir);
    state_.last_browse_folder = dir;
}

// Rebuilds the list without losing what stands in the box. Positions may shift when companies are
// added or removed, so the earlier pick is found again by its serial.
void carbar::refill_companies() {
    const int chosen = mserial_company->text().toInt();
    const QString text = list_company->currentText();
    fill_companies();
    const int i = list_company->findData(chosen);
    // The pick is restored only if that company's entry still equals the text in the box. If the
    // text was typed over or the company was renamed, the text is put back instead.
    if (i >= 0 && list_company->itemText(i) == text)
        list_company->setCurrentIndex(i);
    else if (list_company->isEditable())
        list_company->setEditText(text);
    // Dropping the list down makes the first company the one the box must name when it is left
    // without a pick.
    if (list_company->count() > 0) mcompany->setText(list_company->itemText(0));
}

void carbar::fill_companies() {
    fill_company_list(list_company, company_store::list(conn()));
}

// Decides whether the company box may be left. Empty text is accepted and means no company, stored
// as serial 0; other text must equal the name in mcompany.
bool carbar::leave_company() {
    const QString text = list_company->currentText().trimmed();
    if (text.isEmpty()) {
        mcompany->clear();
        mserial_company->setText(QStringLiteral("0"));
        return true;
    }
    // Only the company picked (or shown with the user) may stand in the box.
    if (text != mcompany->text().trimmed()) {
        active_prompts().message(this, messages::invalid_code());
        return false;
    }
    // refill_companies() can put a name into mcompany without its serial. Choosing the current
    // entry again brings name and serial back together.
    const int i = list_company->currentIndex();
    if (i >= 0 && list_company->itemText(i).trimmed() == text) choose_company(list_company->itemData(i).toInt());
    return true;
}

// Keeps the list, the hidden name and the hidden serial in step. A serial that is not in the list
// clears the pick and the name and sets the serial to 0.
void carbar::choose_company(int serial) {
    const int i = list_company->findData(serial);
    list_company->setCurrentIndex(i);
    mcompany->setText(i >= 0 ? list_company->itemText(i) : QString());
    mserial_company->setText(i >= 0 ? QString::number(serial) : QStringLiteral("0"));
}

// Has to run before a user is shown, because show_loaded_user() only adds ticks and the previous
// user's would remain. Painting is held back per grid so that it is not redrawn for each row.
void carbar::clear_marks() {
    for (QTableWidget* g : std::as_const(grids_)) {
        g->setUpdatesEnabled(false);
        for (int r = 0; r < g->rowCount(); ++r) set_mark(g, r, false);
        g->setUpdatesEnabled(true);
    }
}

// Reads the user from the database. If he no longer exists the answer is false; by then the ticks
// are gone, but the fields and loaded_ are unchanged.
bool carbar::show_user(int serial) {
    clear_marks();
    SSTab3->setCurrentIndex(0);
    const auto u = user_store::load(conn(), serial);
    if (!u) return false;
    // This copy is taken before editing begins, so later changes in the controls do not reach it.
    loaded_ = *u;
    show_loaded_user(*u);
    return true;
}

// Restores from the copy in memory without reading the database again. After clear_user() there is
// no copy, and the answer is empty.
std::optional<int> carbar::show_user_as_loaded() {
    if (!loaded_) return std::nullopt;
    const user_record u = *loaded_;
    clear_marks();
    SSTab3->setCurrentIndex(0);
    show_loaded_user(u);
    return u.serial;
}

void carbar::show_loaded_user(const user_record& user) {
    const user_record* u = &user;
    // The whole record is kept, not just the fields shown, so that collect() can hand back the
    // columns that have no control here.
    kept_ = *u;
    mserial->setText(QString::number(u->serial));
    current_serial_ = u->serial;
    current_name_ = u->name;
    mname->setEditText(u->name);
    // The stored password is not shown. The box starts empty, so collect() passes on only what is
    // typed from now on.
    Mpass_word->clear();
    mattach->setText(u->attach);
    // The box is captioned as inactive, so a stored 1 ticks it; other values leave it clear.
    mactive->setChecked(u->active == 1);
    mmessage->setChecked(u->message == 1);
    mzarib_resize->setCurrentIndex(mzarib_resize->findText(QString::number(u->zarib_resize)));
    mcomputer_name->setText(u->computer_name);
    mbackup_place->setText(u->backup_place);
    mserial_company->setText(QString::number(u->company));
    // A company that is not in the list is not chosen, because choose_company() would then set the
    // serial just stored above to 0.
    if (list_company->findData(u->company) >= 0) choose_company(u->company);
    for (const auto& [caption, name] : u->rights) {
        // A name may match several prefixes: one that begins with menu_hasab_sorat also begins
        // with menu_hasab, so both SSDBGrid_sorat and SSDBGrid_hasab are searched. The loop must
        // not stop at the first match, since the row may be in either grid.
        for (const auto& [prefix, grid_name] : routes) {
            if (!name.startsWith(QLatin1String(prefix))) continue;
            // A name unknown to grids_ would give a null pointer here, so each grid named in
            // routes has to be created from operation_areas().
            QTableWidget* g = grids_.value(QLatin1String(grid_name));
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->item(r, 2)->text().trimmed() == name) set_mark(g, r, true);
        }
    }
    // The stored word selects the area and the caption selects the row. Both captions go through
    // without_kaf() and are trimmed, so spellings that it makes equal still find their row.
    for (const auto& [caption, word] : u->reports) {
        for (const report_area& a : report_areas()) {
            if (word != QLatin1String(a.word)) continue;
            QTableWidget* g = grids_.value(QLatin1String(a.grid));
            const QString wanted = without_kaf(caption).trimmed();
            for (int r = 0; r < g->rowCount(); ++r)
                if (without_kaf(g->item(r, 1)->text().trimmed()).trimmed() == wanted) set_mark(g, r, true);
        }
    }
    set_fields_enabled(true);
}

// Leaves the form with no user: fields empty and disabled, serial 0 and nothing for Cancel to
// restore.
void carbar::clear_user() {
    clear_marks();
    mserial->setText(QStringLiteral("0"));
    mname->setEditText(QString());
    Mpass_word->setText(QStringLiteral("0"));
    mattach->clear();
    mcomputer_name->clear();
    mactive->setChecked(false);
    mmessage->setChecked(false);
    mbackup_place->clear();
    list_company->setCurrentIndex(-1);
    mcompany->clear();
    mserial_company->setText(QStringLiteral("0"));
    // The background pair outlives the reset because begin_new() passes it on to the next new
    // user.
    const int background = kept_.background, background_set = kept_.background_set;
    kept_ = user_record();
    kept_.background = background;
    kept_.background_set = background_set;
    current_serial_ = 0;
    loaded_.reset();
    set_fields_enabled(false);
    // The serial goes off with the fields and stays off: neither New nor a user shown turns it on.
    mserial->setEnabled(false);
}

// The zoom list, the backup path and the grids are not switched here, so they keep their state
// when no user is shown.
void carbar::set_fields_enabled(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{mactive, mmessage, mcomputer_name, mname, Mpass_word, mattach, list_company})
        w->setEnabled(on);
}

// Prepares an empty form for a new user. Unlike clear_user() it leaves loaded_ and current_serial_
// alone, which is how Cancel can return to the user shown before. New users start with messages
// switched on and a default backup path.
void carbar::begin_new() {
    clear_marks();
    // Each rights list starts from its first page.
    SSTab2->setCurrentIndex(0);
    SSTab3->setCurrentIndex(0);
    mserial->setText(QStringLiteral("0"));
    mname->setEditText(QString());
    Mpass_word->clear();
    mattach->clear();
    mcomputer_name->clear();
    list_company->setCurrentIndex(-1);
    mcompany->clear();
    mserial_company->setText(QStringLiteral("0"));
    mactive->setChecked(false);
    mmessage->setChecked(true);
    // With the program in /opt/app the proposed path is /opt/app/backup_place.
    mbackup_place->setText(QDir(state_.program_folder).filePath(QStringLiteral("backup_place")));
    // A new user keeps the zoom factor and background of the user shown before; no e-mail account.
    user_record fresh;
    // The zoom factor needs no copying: its box is left as it stands, and collect() reads it from
    // there.
    fresh.background = kept_.background;
    fresh.background_set = kept_.background_set;
    kept_ = fresh;
    set_fields_enabled(true);
    sstab1->setCurrentIndex(0);
    mname->setFocus();
}

// Builds the record to save from the controls and changes nothing on the form. The password
// travels beside the record as typed text.
user_input carbar::collect() const {
    user_input in;
    in.is_new = frame_->adding();
    // Starting from kept_ carries over the columns that have no control; the assignments below
    // replace those that have one.
    in.record = kept_;
    in.record.serial = mserial->text().toInt();
    in.record.name = mname->currentText().trimmed();
    in.record.company = mserial_company->text().toInt();
    in.record.active = mactive->isChecked() ? 1 : 0;
    in.record.message = mmessage->isChecked() ? 1 : 0;
    in.record.zarib_resize = mzarib_resize->currentText().toInt();
    in.record.computer_name = mcomputer_name->text().trimmed();
    in.record.backup_place = mbackup_place->text().trimmed();
    in.record.attach = mattach->text().trimmed();
    in.typed_password = Mpass_word->text().trimmed();
    // Only a current entry counts as a company name; text without one is passed on as empty.
    in.company_text = list_company->currentIndex() >= 0 ? list_company->currentText() : QString();
    // The lists copied from kept_ are emptied first, or the rights and reports of a stored user
    // would be added a second time.
    in.record.rights.clear();
    in.record.reports.clear();
    // The rows follow the save order and not the order of the tabs. Each name in it must be a grid
    // in grids_, since the pointer is used unchecked.
    for (const QString& name : operation_save_order()) {
        QTableWidget* g = grids_.value(name);
        for (int r = 0; r < g->rowCount(); ++r)
            if (marked(g, r)) in.record.rights.emplace_back(g->item(r, 1)->text(), g->item(r, 2)->text());
    }
    for (const QString& name : report_save_order()) {
        QTableWidget* g = grids_.value(name);
        QString word;
        // The grid's area supplies the word stored with each report. show_loaded_user() needs that
        // same word to find the grid again.
        for (const report_area& a : report_areas())
            if (name == QLatin1String(a.grid)) word = QLatin1String(a.word);
        for (int r = 0; r < g->rowCount(); ++r)
            if (marked(g, r)) in.record.reports.emplace_back(g->item(r, 1)->text(), word);
    }
    return in;
}

// Saves the form and returns the stored serial. An empty answer means that the person declined a
// question, while a failed check is thrown, so in both cases nothing is written.
std::optional<int> carbar::save() {
    db::connection& conn = this->conn();
    // A stored user with recorded activity must keep his name. If the person agrees to go on, the
    // other changes are saved under the old name.
    if (!frame_->adding()) {
        const QString activity = user_store::activity_message(conn, current_serial_);
        if (!activity.isEmpty()) {
            active_prompts().message(this, activity);
            if (!active_prompts().yes_no(
                    this, QStringLiteral("كاربر داراي سابقه  ثبت ميباشد امكان تغيير نام  كاربر وجود ندارد") +
                              QStringLiteral("\n\n") +
                              QStringLiteral("در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد")))
                return std::nullopt;
            // This has to precede collect(), which takes the name from the box.
            mname->setEditText(current_name_);
        }
    }
    user_input in = collect();
    // The check comes before a serial is given out or the frame is switched to a new record, so a
    // refusal leaves the form as it was.
    if (const auto refused = user_store::check_save(conn, in)) throw *refused;
    const int next = user_store::next_serial(conn);
    if (in.is_new) {
        in.record.serial = next;
        mserial->setText(QString::number(next));
    } else if (next <= in.record.serial) {
        if (!active_prompts().yes_no(
                this, QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است") + QStringLiteral("\n\n") +
                          QStringLiteral("آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه")))
            return std::nullopt;
        // The serial is asked for again because others may have saved users while the question
        // stood open.
        in.record.serial = user_store::next_serial(conn);
        mserial->setText(QString::number(in.record.serial));
        in.is_new = true;
        // The frame has to change over together with is_new, since a later collect() takes that
        // flag from the frame.
        frame_->continue_as_new();
    }
    const int saved = user_store::save(conn, in, actor(), write_rights());
    // The form shows the serial that the store returned, which need not be the one proposed above.
    mserial->setText(QString::number(saved));
    // Puts a new or changed name into the list; the text in the box is preserved by the refill.
    fill_users();
    sstab1->setEnabled(true);
    return saved;
}

// Acts on the visible area only. Most pages are the grid itself; for the page that wraps its grid
// together with a button, the grid is looked up among the children.
void carbar::mark_rights_tab(bool on) {
    QWidget* page = SSTab2->currentWidget();
    auto* g = qobject_cast<QTableWidget*>(page);
    if (!g && page) g = page->findChild<QTableWidget*>();
    if (!g) return;
    mark_all_rows(g, on);
}

void carbar::mark_reports_tab(bool on) {
    auto* g = qobject_cast<QTableWidget*>(SSTab3->currentWidget());
    if (!g) return;  // the dashboard tab has no grid
    mark_all_rows(g, on);
}

void carbar::mark_everything() {
    // Every row of every grid is ticked, the rows that restrict a user as well.
    for (QTableWidget* g : std::as_const(grids_)) mark_all_rows(g, true);
}

void carbar::mark_all_rows(QTableWidget* g, bool on) {
    // Row by row as the grid shows them (its repainting goes on); the list is left standing on
    // its first row.
    for (int r = 0; r < g->rowCount(); ++r) set_mark(g, r, on);
    // currentColumn() is -1 when no cell is current, so it is raised to 0. An empty grid has no
    // first row to stand on and is skipped.
    if (g->rowCount() > 0) g->setCurrentCell(0, std::max(0, g->currentColumn()));
}

}  // namespace session
