/*
 * Builds the window that the transfer screens share and carries a run from the list of groups to
 * the closing message. Groups enter the grid through the drop-down, add_group or select_all, each
 * row holding a label for the user and a key for the program. confirm_run reads the keys back and
 * asks the questions; copy_with_progress then runs the copy with the window disabled and reports
 * the result. Whether the user may use the screen is settled in the constructor, and showEvent
 * closes a refused one.
 */
#include "session/transfer/transfer_screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

#include "library/error_report.h"
#include "library/help_system.h"
#include "library/rights_guard.h"
#include "library/screen_guard.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/work_progress.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/named_controls.h"
#include "session/session_prompts.h"
#include "session/transfer/transfer_rules.h"

namespace session::transfer {

namespace {

QLabel* note(QWidget* parent, const QString& name, const QString& text) {
    auto* l = widgets::caption_label(parent, name, text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #a00000;"));
    return l;
}

}  // namespace

// The pair ties the busy state to a scope, so it also ends when an exception leaves that scope.
busy_cursor::busy_cursor() { begin_busy(); }
busy_cursor::~busy_cursor() { end_busy(); }

transfer_screen::transfer_screen(session_state& s, screen_kind kind, const QString& name, const QString& caption,
                                 const QString& help_caption, QWidget* parent)
    : QWidget(parent), s_(s), kind_(kind), help_caption_(help_caption) {
    setObjectName(name);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    // The connection is tested first because it may be null. A refused screen is still built in
    // full, so its widgets exist when showEvent gives the message and closes it.
    refused_ = !s_.conn || !s_.has_right(QStringLiteral("MENU_AMKAN_NEW_YEAR"));

    // The current data.
    auto* current = new QGroupBox(this);
    current->setObjectName(QStringLiteral("Frame1"));
    mserver_ = widgets::read_only_box(current, QStringLiteral("mserver"));
    mactive_year_ = widgets::read_only_box(current, QStringLiteral("mactive_year"));
    mactive_company_code_ = widgets::read_only_box(current, QStringLiteral("mactive_company_code"));
    mactive_company_name_ = widgets::read_only_box(current, QStringLiteral("mactive_company_name"));
    auto* cg = new QGridLayout(current);
    cg->addWidget(new QLabel(QStringLiteral("نام سرور جاري"), current), 0, 0);
    cg->addWidget(mserver_, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("سال جاري"), current), 0, 2);
    cg->addWidget(mactive_year_, 0, 3);
    cg->addWidget(new QLabel(QStringLiteral("كد شركت"), current), 1, 0);
    cg->addWidget(mactive_company_code_, 1, 1);
    cg->addWidget(new QLabel(QStringLiteral("نام شركت جاري"), current), 1, 2);
    cg->addWidget(mactive_company_name_, 1, 3);

    // The target: each screen adds its boxes before the select-all button's row.
    target_frame_ = new QGroupBox(this);
    target_frame_->setObjectName(QStringLiteral("Frame2"));
    target_layout_ = new QGridLayout(target_frame_);
    auto* msupervisor = new QPushButton(QStringLiteral("كليه اطلاعات پايه"), target_frame_);
    msupervisor->setObjectName(QStringLiteral("msupervisor"));
    // Placed in row 9, which leaves rows 0 to 8 of target_layout_ for the boxes of the particular
    // screen.
    target_layout_->addWidget(msupervisor, 9, 0, 1, 2);

    // The chosen groups and the drop-down of the offered ones.
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({widgets::make_column(QStringLiteral("list1"), QStringLiteral("اطلاعات پايه"), 460),
                        widgets::make_column(QStringLiteral("list2"), QString(), 120, false)});
    // list2 holds the group's key, which chosen_keys reads for the run. It is locked so that it
    // changes only together with the label, through the code below.
    grid_->set_column_locked(QStringLiteral("list2"), true);
    grid_->set_allow_add_new(true);
    // Rows are removed through the del_row button instead, which asks first.
    grid_->set_allow_delete(false);
    groups_ = new widgets::grid_drop_down(this);
    groups_->setObjectName(QStringLiteral("SSDBDropDown1"));
    groups_->set_columns({widgets::make_column(QStringLiteral("label"), QStringLiteral("اطلاعات پايه"), 460),
                          widgets::make_column(QStringLiteral("key"), QString(), 120, false)});
    groups_->set_value_column(QStringLiteral("label"));
    std::vector<QVector<QVariant>> entries;
    // The order label, key matters: choose reads them back by position, 0 for the label and 1 for
    // the key.
    for (const transfer_group& g : offered_groups(kind_)) entries.push_back({g.label, g.key});
    groups_->set_rows(db::row_set(QStringList{QStringLiteral("label"), QStringLiteral("key")}, std::move(entries)));
    grid_->attach_drop_down(QStringLiteral("list1"), groups_);
    connect(groups_, &widgets::grid_drop_down::chosen, this, [this](int position) { choose(position); });

    auto* text1 = note(this, QStringLiteral("Text1"), note_current_company());
    auto* text2 = note(this, QStringLiteral("Text2"), note_users_line1() + QLatin1Char('\n') + note_users_line2());

    auto* del_row = new QPushButton(QStringLiteral("حذف رديف"), this);
    del_row->setObjectName(QStringLiteral("del_row"));
    widgets::show_list_picture(del_row, {"ImageList1", 4});
    auto* help = new QPushButton(QStringLiteral("راهنماي نرم افزار"), this);
    help->setObjectName(QStringLiteral("help"));
    ok_ = new QPushButton(QStringLiteral("تاييد / قبول"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    auto* anseraf = new QPushButton(QStringLiteral("انصراف / خروج"), this);
    anseraf->setObjectName(QStringLiteral("anseraf"));

    auto* frames = new QHBoxLayout;
    frames->addWidget(current, 1);
    frames->addWidget(target_frame_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf);
    buttons->addWidget(del_row);
    buttons->addWidget(help);
    buttons->addStretch();
    auto* root = new QVBoxLayout(this);
    root->addLayout(frames);
    root->addWidget(text1);
    root->addWidget(text2);
    root->addWidget(grid_, 1);
    root->addLayout(buttons);
    resize(820, 560);

    connect(msupervisor, &QPushButton::clicked, this, [this] { select_all(); });
    connect(del_row, &QPushButton::clicked, this, [this] { delete_rows(); });
    connect(help, &QPushButton::clicked, this, [this] { show_help(); });
    connect(ok_, &QPushButton::clicked, this, [this] { run_action(); });
    connect(anseraf, &QPushButton::clicked, this, &QWidget::close);

    // Nothing below may run for a refused screen, since its connection can be null.
    if (refused_) return;
    mserver_->setText(s_.server_name);
    mactive_year_->setText(QString::number(s_.fiscal_year));
    mactive_company_code_->setText(QString::number(s_.company));
    // The name is read from the database, so a failure is handled by guarded instead of leaving
    // the constructor. A company that is not found leaves the box empty.
    guarded(this, QStringLiteral("load"), [this] {
        mactive_company_name_->setText(company_name(*s_.conn, s_.company).value_or(QString()).trimmed());
    });
}

// Spontaneous events come from the window system, for instance when a minimised window is
// restored; skipping them keeps the window's place and focus. In an area 1200 wide a window of 820
// is moved to x = 190; one wider than its area goes to 0, not to a negative position.
void transfer_screen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous()) return;
    if (refused_) {
        active_prompts().message(this, no_right_message());
        // The close waits for the event loop, so the window is not closed from inside its own show
        // event.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // At the top of the work area, centred.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->parentWidget())
        sub->move(std::max(0, (sub->parentWidget()->width() - sub->width()) / 2), 0);
    if (first_focus_) first_focus_->setFocus();
}

// Keys come in row order, and a group listed twice gives its key twice. A row with a blank list2
// is left out, so a grid of such rows counts as nothing chosen in confirm_run.
QStringList transfer_screen::chosen_keys() const {
    QStringList out;
    for (int r = 0; r < grid_->row_count(); ++r) {
        const QString key = grid_->text(r, QStringLiteral("list2")).trimmed();
        if (!key.isEmpty()) out << key;
    }
    return out;
}

// Position is the row in the drop-down, not in the grid. Without a current grid row a new one is
// added: with three rows present it becomes row 3, counted from 0. Label and key are written
// together so that a row never shows one group and copies another.
void transfer_screen::choose(int position) {
    int row = grid_->current_row();
    if (row < 0) {
        grid_->add_row({QString(), QString()});
        row = grid_->row_count() - 1;
    }
    grid_->set_text(row, QStringLiteral("list1"), groups_->rows().value_at(position, 0).toString().trimmed());
    grid_->set_text(row, QStringLiteral("list2"), groups_->rows().value_at(position, 1).toString().trimmed());
}

// A key this screen does not offer adds nothing. The grid is not searched first, so calling it
// twice with one key gives two rows.
void transfer_screen::add_group(const QString& key) {
    if (const transfer_group* g = find_group(kind_, key)) grid_->add_row({g->label.trimmed(), g->key});
}

// Clearing first drops rows chosen by hand but prevents duplicates: pressing the button twice
// leaves each offered group listed once.
void transfer_screen::select_all() {
    grid_->clear_rows();
    for (const transfer_group& g : offered_groups(kind_)) grid_->add_row({g.label.trimmed(), g.key});
}

void transfer_screen::delete_rows() {
    // The selection lists cells, so a row with both cells selected appears twice; the set reduces
    // it to one and sorts the rows for the removal below.
    std::set<int> rows;
    if (grid_->selectionModel())
        for (const QModelIndex& i : grid_->selectionModel()->selectedIndexes()) rows.insert(i.row());
    // Without a selection the current row is meant; with neither, the method ends before asking
    // anything.
    if (rows.empty() && grid_->current_row() >= 0) rows.insert(grid_->current_row());
    if (rows.empty()) return;
    if (!active_prompts().yes_no(this, delete_rows_question())) return;
    // Removes from the bottom up because each removal shifts the rows beneath it. For rows 1 and
    // 3, taking 1 first would turn row 3 into row 2 and the next removal would hit the wrong one.
    // A number past the last row is passed over.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it < grid_->row_count()) grid_->remove_row(*it);
}

void transfer_screen::show_help() {
    guarded(this, QStringLiteral("help"), [this] {
        s_.help_caption = help_caption_;
        s_.help_name = objectName();
        // The help window lives on the stack, so run_modal must not return before it is closed.
        help_system h(this, s_.conn);
        prompts().run_modal(&h);
    });
}

// An empty result means that the run must not start: nothing was chosen or a question was answered
// no. The keys are read before the questions, and that same list is returned. A screen that has
// already put the first question passes true and only the second is asked.
std::optional<QStringList> transfer_screen::confirm_run(bool first_question_asked) {
    const QStringList keys = chosen_keys();
    if (keys.isEmpty()) {
        active_prompts().message(this, no_groups_text());
        return std::nullopt;
    }
    if (!first_question_asked && !active_prompts().yes_no(this, first_question())) return std::nullopt;
    if (!active_prompts().yes_no(this, second_question())) return std::nullopt;
    return keys;
}

// The company here is the session's own, also when the copy goes to another one.
audit_actor transfer_screen::actor() const { return {s_.user_serial, s_.user_name, s_.company}; }

// Takes the request by value and fills in the rights from the session, replacing whatever the
// caller set; run_transfer refuses a run without the transfer right. The user has been told the
// result by the time it returns. After a stop the outcome is a default one: ok is false, yet
// failures is empty, which tells it from a failed run.
run_outcome transfer_screen::copy_with_progress(run_request r) {
    r.rights = rights_guard::of(s_);
    setEnabled(false);
    // Draws the disabled state at once, before the copy occupies the thread.
    repaint();
    // The copy runs in one transaction on the target: stopped from its progress window, it leaves
    // the target as it was. The event loop runs at each report so that the stop is taken; the main
    // window's timed work leaves the session's connection alone meanwhile.
    // Its window hangs outside the screen, which stays disabled until the copy ends, and is gone
    // before the result is said.
    auto done = [this] { setEnabled(true); };
    // The step is the number of tables already done, so the third of eight reports 2 of 8. It
    // repeats while that table's rows are written, which gives a stop its chance within a long
    // table. The total is kept at 1 or more.
    auto shown = [](const run_progress& p, const library::progress_report& stop_report) {
        stop_report(p.step, std::max(1, p.steps));
    };
    run_outcome o;
    bool ran = false;
    try {
        // Declared inside the try block so that the busy state is over before any message below
        // appears.
        busy_cursor busy;
        ran = library::run_with_progress(isWindow() ? nullptr : parentWidget(), QStringLiteral(" انتقال اطلاعات پايه "),
                                         [&](const library::progress_report& stop_report) {
                                             // run_transfer catches database errors only, so a
                                             // stop thrown from the report passes through it and
                                             // its transaction ends uncommitted. The assignment to
                                             // o then never happens.
                                             o = run_transfer(r, [&](const run_progress& p) { shown(p, stop_report); });
                                         });
    } catch (...) {
        // Without this a refusal or any other exception would leave the screen disabled for good.
        done();
        throw;
    }
    done();
    if (!ran) {
        active_prompts().message(this, QStringLiteral(" انتقال اطلاعات متوقف گرديد و هيچ تغييري ذخيره نشد "));
        return {};
    }
    // ok needs every group copied and the audit row kept. If one of five groups fails, the other
    // four can still be in the target, and the failure text names just the one.
    if (o.ok)
        active_prompts().notice(this, success_text(o));
    else {
        // The database's reasons are kept in the error file; the message names the groups.
        write_error_file(s_.program_folder, {0, QStringLiteral("ok"), failure_reasons(o)});
        active_prompts().message_big(this, failure_text(o));
    }
    return o;
}

}  // namespace session::transfer
