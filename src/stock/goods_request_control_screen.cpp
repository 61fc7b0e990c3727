/*
 * Edits two linked grids: rows of person, unit and user name, and beside them the centre, project
 * and contract restrictions of the user in the current row. load() fills the choice lists and the
 * users grid, after which show_limits() reads the restrictions from the store whenever the current
 * cell moves. save() sends the whole users grid but the restrictions of the current user alone,
 * together with the fingerprint kept in `seen_` since the last load or save. Reads and writes of
 * both grids go through a store object that store() builds for each call.
 */
#include "stock/goods_request_control_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/request/request_queries.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "stock/goods_request_queries.h"

namespace stock {

namespace {

// For plain Latin names of objects and columns only; the Persian captions would be garbled by
// fromLatin1() and are written as QStringLiteral instead.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

widgets::grid_drop_down* drop_down(QObject* owner, const char* name, std::vector<widgets::grid_column> columns,
                                   const char* value) {
    auto* d = new widgets::grid_drop_down(owner);
    d->setObjectName(n(name));
    d->set_columns(std::move(columns));
    d->set_value_column(n(value));
    return d;
}

// Turns a list of texts into a row set of one column, one row per text. The callers give the
// column the same name as the drop-down's column that is to show it.
db::row_set texts(const QStringList& values, const char* name) {
    std::vector<QVector<QVariant>> rows;
    for (const QString& v : values) rows.push_back({v});
    return db::row_set(QStringList{n(name)}, rows);
}

}  // namespace

goods_request_control_screen::goods_request_control_screen(session_state& session, QWidget* parent,
                                                           const request_control_side& side)
    : QWidget(parent), session_(session), side_(side) {
    setObjectName(side.screen_name);
    setWindowTitle(side.caption);
    setLayoutDirection(Qt::RightToLeft);
    users_ = new widgets::data_grid(this);
    users_->setObjectName(n("SSDBGrid1"));
    users_->set_columns({widgets::make_column("person", QStringLiteral("شخص درخواست کننده"), 180),
                         widgets::make_column("vahead", QStringLiteral("واحد درخواست كننده"), 160),
                         widgets::make_column("carbar", QStringLiteral("نام كاربر"), 140)});
    users_->set_allow_add_new(true);
    users_->set_allow_delete(true);
    // The cells are filled by choosing from the lists only; a typed key is dropped silently.
    for (const char* c : {"person", "vahead", "carbar"}) users_->set_key_filter(n(c), [](QChar) { return false; });
    users_->set_refused_keys_silent(true);
    limits_ = new widgets::data_grid(this);
    limits_->setObjectName(n("SSDBGrid2"));
    limits_->set_columns({widgets::make_column("center", QStringLiteral("مرکز"), 90),
                          widgets::make_column("projeh", QStringLiteral("پروژه"), 90),
                          widgets::make_column("gharar", QStringLiteral("قرارداد"), 110)});
    limits_->set_allow_add_new(true);
    limits_->set_allow_delete(true);

    mactive_ = new QCheckBox(QStringLiteral(" غير فعال گردد"), this);
    mactive_->setObjectName(n("mactive"));
    auto* del_row = new QPushButton(QStringLiteral("حذف رديف"), this);
    del_row->setObjectName(n("del_row"));
    auto* command1 = new QPushButton(QStringLiteral("ذخيره"), this);
    command1->setObjectName(n("Command1"));
    // The store asks the right again; the button only tells the user beforehand.
    command1->setEnabled(session_.has_right(side.update_right));
    auto* command2 = new QPushButton(QStringLiteral("خروج"), this);
    command2->setObjectName(n("Command2"));
    // The save and the close are pictures, their words in the tool tip.
    for (const auto& [b, number] : {std::pair{command1, 1}, std::pair{command2, 2}}) {
        b->setToolTip(b->text());
        b->setAccessibleName(b->text());
        b->setText(QString());
        widgets::show_list_picture(b, {"ok", number});
    }
    auto* grids = new QHBoxLayout;
    grids->addWidget(users_, 3);
    auto* limits = new QVBoxLayout;
    if (!side.limits_caption.isEmpty()) limits->addWidget(new QLabel(side.limits_caption, this));
    limits->addWidget(limits_, 1);
    // The group boxes are built only for the kind that a default-constructed side has; for any
    // other kind the restrictions are filled by hand alone.
    if (side.kind == goods_request_control_side().kind) {
        auto* groups = new QGridLayout;
        limits->addLayout(groups);
        add_group_box(groups, "collection_list_center", QStringLiteral("مجموعه مراکز"),
                      QStringLiteral("نام مجموع مراكز"), request_group::centres);
        add_group_box(groups, "collection_list_projeh", QStringLiteral("مجموعه پروِژه"),
                      QStringLiteral("نام مجموع پروژه ها"), request_group::projects);
        add_group_box(groups, "collection_list_gharar", QStringLiteral("مجموعه قرارداد"),
                      QStringLiteral("نام مجموعه قرارداد"), request_group::contracts);
    }
    grids->addLayout(limits, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(command2);
    buttons->addWidget(del_row);
    buttons->addWidget(mactive_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
    resize(900, 460);
    connect(command1, &QPushButton::clicked, this, [this] { save(); });
    connect(command2, &QPushButton::clicked, this, &QWidget::close);
    // The rows chosen whole go, after one question; the current cell alone chooses none.
    connect(del_row, &QPushButton::clicked, this, [this] {
        const QList<int> rows = users_->chosen_rows();
        // Nothing chosen means no question and no change, so the unsaved restrictions beside the
        // grid survive the click.
        if (rows.isEmpty()) return;
        if (!active_prompts().yes_no(this, QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ")))
            return;
        // Removes from the bottom up so that the row numbers still to be handled stay valid: of
        // rows 1 and 3, taking 1 first would make the old 3 row 2. The list has to be ascending
        // for this.
        for (auto r = rows.crbegin(); r != rows.crend(); ++r) users_->remove_row(*r);
        // The removal may have put another user in the current row, so the restrictions are read
        // again to match. The stored rows change only with the next save.
        show_limits();
    });
    // Every move to another cell of the users grid shows the current user's restrictions again;
    // edits not saved are dropped.
    connect(users_, &widgets::data_grid::row_column_changed, this, [this](int, const QString&) {
        // An empty users grid is passed over here; whoever empties it has to call show_limits()
        // itself, as the delete button and load() do.
        if (users_->row_count() > 0) guarded(this, n("SSDBGrid1"), [this] { show_limits(); });
    });
    // Comes last because loading fills both grids and the check box, which must exist by then. The
    // move handler is already connected, so setting the current row during the load can trigger
    // it.
    guarded(this, objectName(), [this] { load(); });
}

// Adds one caption and one box below the earlier ones and connects the box to a column of the
// restrictions grid. One of the lambdas keeps the pointer `name` and not a copy of the text, so a
// caller has to pass a string literal or another text that outlives the screen.
void goods_request_control_screen::add_group_box(QGridLayout* grid, const char* name, const QString& caption,
                                                 const QString& name_caption, request_group g) {
    const int line = grid->rowCount();
    auto* box = widgets::lookup_box(this, name);
    box->set_columns(
        {widgets::make_column("serial", QStringLiteral("كد"), 60), widgets::make_column("name", name_caption, 180)});
    box->set_display_column(n("name"));
    box->set_value_column(n("serial"));
    grid->addWidget(new QLabel(caption, this), line, 0);
    grid->addWidget(box, line, 1);
    // The groups are read once, at construction; a group added later appears when the screen is
    // opened again. Without a connection the box stays empty.
    if (session_.conn) guarded(this, n(name), [&] { box->set_rows(store().groups(g)); });
    // A text typed in must name a listed group; leaving with one fills the restriction rows.
    box->set_leave_check([this, box] {
        // The typed text must equal the whole name of the row the box stands on, apart from outer
        // spaces; the beginning of a name is not enough. An empty box may be left freely, and the
        // position is tested first because without a row there is no name to compare.
        const QString typed = box->currentText().trimmed();
        if (typed.isEmpty() || (box->position() >= 0 && box->value(n("name")).toString().trimmed() == typed))
            return true;
        active_prompts().message(this, not_in_list_text());
        return false;
    });
    // The fill is repeated on each leaving with text in the box, so entries changed by hand in the
    // rows it covers are overwritten by the group's members again.
    connect(box, &widgets::lookup_combo::left, this, [this, box, g, name] {
        if (!box->currentText().trimmed().isEmpty()) guarded(this, n(name), [&] { fill_from_group(box, g); });
    });
}

// Writes the members of the chosen group down one column from row 0, leaving the other two columns
// alone. Three centres in a grid of two rows add a third row; two projects chosen afterwards fill
// rows 0 and 1, and row 2 keeps whatever project it had. Nothing is stored until save().
void goods_request_control_screen::fill_from_group(widgets::lookup_combo* box, request_group g) {
    if (box->position() < 0) return;
    const QStringList members = store().group_members(g, box->value().toLongLong());
    // Any group other than centres and projects falls through to the contract column, so a new
    // kind of group needs its own case here.
    const QString cell = g == request_group::centres ? n("center") : g == request_group::projects ? n("projeh") : n("gharar");
    while (limits_->row_count() < members.size()) limits_->add_row(QStringList(limits_->column_count()));
    for (int i = 0; i < members.size(); ++i) limits_->set_text(i, cell, members[i]);
}

// Built anew for each call, so company, user and rights are those of the session at that moment.
// The connection is dereferenced here and must therefore be open.
goods_request_control_store goods_request_control_screen::store() const {
    return goods_request_control_store(*session_.conn, session_.company, session_.user_serial, session_.user_name,
                                       rights_guard::of(session_), side_);
}

// Creates its drop-downs on each run, so it serves the construction of the screen and not a later
// refresh, which would add a second set under the same object names.
void goods_request_control_screen::load() {
    db::connection& c = *session_.conn;
    const int company = session_.company;
    auto* persons = drop_down(this, "person_list",
                              {widgets::make_column("person_name", QStringLiteral("نام شخص"), 180)}, "person_name");
    persons->set_rows(texts(store().persons(), "person_name"));
    users_->attach_drop_down(n("person"), persons);
    auto* units =
        drop_down(this, "vahead_list", {widgets::make_column("explain", QStringLiteral("نام واحد"), 160)}, "explain");
    units->set_rows(documents::request_coded_list(c, masterdata::coded_list_kind::requesting_units, company, false));
    users_->attach_drop_down(n("vahead"), units);
    // The name chosen from this list is the key of the restrictions: show_limits() and save() pass
    // the trimmed text of this cell to the store.
    auto* names =
        drop_down(this, "carbar_list", {widgets::make_column("name", QStringLiteral("نام كاربر"), 140)}, "name");
    names->set_rows(texts(store().users(), "name"));
    users_->attach_drop_down(n("carbar"), names);

    auto* centres = new widgets::grid_drop_down(this);
    centres->setObjectName(n("center_DropDown"));
    bind_lookup(centres, lookups_, session_, n("list_center"),
                lookup_view{.columns = {widgets::make_column("center_code", QStringLiteral("كد"), 70),
                                        widgets::make_column("center_name", QStringLiteral("نام مركز"), 200)},
                            .trimmed = {n("center_name")}});
    centres->set_value_column(n("center_code"));
    // Typing moves the list to the first code that holds the typed text.
    centres->set_search_mode(widgets::lookup_combo::search_mode::contains);
    limits_->attach_drop_down(n("center"), centres);
    auto* projects = new widgets::grid_drop_down(this);
    projects->setObjectName(n("projeh_DropDown"));
    bind_lookup(projects, lookups_, session_, n("list_projeh"),
                lookup_view{.columns = {widgets::make_column("projeh_code", QStringLiteral("كد"), 70),
                                        widgets::make_column("projeh_name", QStringLiteral("نام پروژه"), 200)},
                            .trimmed = {n("projeh_name")}});
    projects->set_value_column(n("projeh_code"));
    projects->set_search_mode(widgets::lookup_combo::search_mode::contains);
    limits_->attach_drop_down(n("projeh"), projects);
    auto* contracts = drop_down(this, "gharar_DropDown",
                                {widgets::make_column("mozoh", QStringLiteral("موضوع قرارداد"), 160),
                                 widgets::make_column("person_name", QStringLiteral("طرف قرارداد"), 160),
                                 widgets::make_column("date", QStringLiteral("تاريخ"), 80),
                                 widgets::make_column("number", QStringLiteral("شماره"), 80)},
                                "number");
    contracts->set_rows(documents::request_contracts(c, company, std::nullopt));
    limits_->attach_drop_down(n("gharar"), contracts);

    // Filled by the store in the same call that returns the rows, so the check box can be set only
    // after the loop has run.
    bool off = false;
    users_->clear_rows();
    for (const request_control_row& r : store().load(&off)) users_->add_row({r.person, r.vahead, r.carbar});
    mactive_->setChecked(off);
    // Marks the stored state that the screen now shows; save() hands it back to the store with the
    // edited rows.
    seen_ = store().fingerprint();
    if (users_->row_count() > 0) users_->set_current(0, n("person"));
    // Called directly because the move handler does nothing for an empty users grid; this also
    // records the row in `limits_row_`.
    show_limits();
}

// Clears first and checks afterwards, so that no current row, or no connection, leaves an empty
// grid and never the restrictions of the user shown before. The rows come from the store, not from
// memory.
void goods_request_control_screen::show_limits() {
    limits_->clear_rows();
    limits_row_ = users_->current_row();
    if (limits_row_ < 0 || limits_row_ >= users_->row_count() || !session_.conn) return;
    for (const request_limit_row& l : store().limits(users_->text(limits_row_, n("carbar")).trimmed()))
        limits_->add_row({l.center, l.projeh, l.gharar});
}

// The cells are passed on untrimmed, while save() trims the name of the user whose restrictions it
// sends.
std::vector<request_control_row> goods_request_control_screen::user_rows() const {
    std::vector<request_control_row> out;
    // Every row the grid holds is checked by the save, a blank one too; only the row being added
    // at the end, still blank, is none.
    for (int r = 0; r < users_->held_row_count(); ++r)
        out.push_back({users_->text(r, n("person")), users_->text(r, n("vahead")), users_->text(r, n("carbar"))});
    return out;
}

// A blank row between filled ones is kept, so the later rows hold their positions. With row 0
// filled, row 1 blank, row 2 holding just a contract and row 3 blank, three rows are returned.
std::vector<request_limit_row> goods_request_control_screen::limit_rows() const {
    std::vector<request_limit_row> out;
    for (int r = 0; r < limits_->row_count(); ++r)
        out.push_back({limits_->text(r, n("center")), limits_->text(r, n("projeh")), limits_->text(r, n("gharar"))});
    // Blank rows at the end hold no position.
    while (!out.empty() && out.back().center.trimmed().isEmpty() && out.back().projeh.trimmed().isEmpty() &&
           out.back().gharar.trimmed().isEmpty())
        out.pop_back();
    return out;
}

// Returns true only after a completed save. On false `seen_` is unchanged and the grids keep what
// the user entered, so the save can be tried again.
bool goods_request_control_screen::save() {
    const int row = users_->current_row();
    // Only this user's restrictions are on the screen, so only they can be sent. Without a valid
    // current row the name is empty.
    const QString user = row >= 0 && row < users_->row_count() ? users_->text(row, n("carbar")).trimmed() : QString();
    bool saved = false;
    const bool ok = guarded(this, n("Command1"), [&] {
        // The store puts its questions through the callback, which keeps it free of windows. Its
        // own answer goes into `saved`, because the result of guarded() is held apart in `ok`.
        saved = store().save(user_rows(), mactive_->isChecked(), user, limit_rows(), seen_,
                             [this](const QString& q) { return active_prompts().yes_no(this, q); });
    });
    // Both have to hold: `ok` tells that the guarded call went through, `saved` that the store did
    // store the rows.
    if (!ok || !saved) return false;
    // The save has changed the stored state, so the fingerprint is taken again; with the old one,
    // a second save from the same screen would present a state that is no longer current.
    seen_ = store().fingerprint();
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    return true;
}

}  // namespace stock
