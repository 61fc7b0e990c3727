#include "reports/report_frame.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>

#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/db/interrupter.h"
#include "platform/db/value_text.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

// A calculation's worker thread and what stops its statements. Used on the screens' thread only
// (the worker holds the interrupter, which is safe from any thread).
struct calc_run {
    std::shared_ptr<db::interrupter> stop = std::make_shared<db::interrupter>();
    QPointer<QThread> thread;  // null once the ended thread was deleted

    bool ended() const { return !thread || thread->isFinished(); }
    // Cancels the work and waits for its thread. A work of several statements would begin the
    // next one after a cancelled statement it caught: the stop is repeated until the thread ends.
    void stop_and_wait() {
        if (!thread) return;
        stop->stop();
        while (!thread->wait(QDeadlineTimer(50))) stop->stop();
    }
};

namespace {

// The calculations started on every screen and not yet seen to end.
std::vector<std::shared_ptr<calc_run>>& started_runs() {
    static auto* runs = new std::vector<std::shared_ptr<calc_run>>;
    return *runs;
}

}  // namespace

widgets::grid_column report_column(const QString& name, const QString& caption, int width, const QString& format,
                                   bool visible) {
    return widgets::make_column(name, caption, width, visible).with_format(format).read_only();
}

widgets::grid_column report_edit_column(const QString& name, const QString& caption, int width, const QString& format) {
    return report_column(name, caption, width, format).read_only(false);
}

report_frame::report_frame(session_state& s, const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent), s_(s) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(u"SSTab1"_s);
    filter_page_ = new QWidget;
    auto* page = new QVBoxLayout(filter_page_);
    filter_grid_ = new QGridLayout;
    page->addLayout(filter_grid_);
    auto* buttons = new QHBoxLayout;
    calc_ = new QPushButton(u"محاسبه"_s);
    calc_->setObjectName(u"m_calc"_s);
    undo_ = new QPushButton(u"پاك كن"_s);
    undo_->setObjectName(u"m_undo"_s);
    widgets::show_list_picture(calc_, {"ImageList1", 6});
    widgets::show_list_picture(undo_, {"ImageList1", 7});
    progress_ = new QProgressBar;
    progress_->setObjectName(u"progress"_s);
    progress_->setRange(0, 0);  // a run's length is not known in advance: a moving bar
    progress_->setTextVisible(false);
    progress_->setVisible(false);
    stop_ = new QPushButton(u"انصراف"_s);
    stop_->setObjectName(u"m_stop"_s);
    stop_->setVisible(false);
    slow_ = new QTimer(this);
    slow_->setSingleShot(true);
    slow_->setInterval(slow_after_ms);
    connect(slow_, &QTimer::timeout, this, [this] {
        if (!running_) return;
        progress_->setVisible(true);
        stop_->setVisible(true);
    });
    stopping_ = new QTimer(this);
    stopping_->setInterval(50);
    connect(stopping_, &QTimer::timeout, this, [this] {
        if (run_ && !run_->ended()) run_->stop->stop();
        else stopping_->stop();
    });
    buttons_ = buttons;
    buttons->addWidget(calc_);
    buttons->addWidget(undo_);
    buttons->addWidget(progress_, 1);
    buttons->addWidget(stop_);
    buttons->addStretch();
    page->addStretch();
    // The filter panel scrolls rather than squeezing its fields when the window is small; the
    // buttons stay in sight under it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"SSPanel1"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(filter_page_);
    filter_scroll_ = scroll;
    filter_tab_ = new QWidget;
    auto* tab_layout = new QVBoxLayout(filter_tab_);
    tab_layout->setContentsMargins(0, 0, 0, 0);
    tab_layout->addWidget(scroll, 1);
    tab_layout->addLayout(buttons);
    tabs_->addTab(filter_tab_, u"فيلتر "_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(1000, 640);
    connect(calc_, &QPushButton::clicked, this, [this] { calculate(); });
    connect(undo_, &QPushButton::clicked, this, [this] { clear(); });
    connect(stop_, &QPushButton::clicked, this, [this] { stop_calculation(); });
}

report_frame::~report_frame() {
    // A run still under way is cancelled and ends unseen: its thread and connection do not
    // outlive the screen, nor its busy pointer.
    if (run_) run_->stop_and_wait();
    if (running_) end_busy();
    // The grids outlive the frame's own members while the window is taken down: they no longer
    // place its totals.
    for (widgets::data_grid* g : std::as_const(grids_)) {
        disconnect(g->horizontalHeader(), nullptr, this, nullptr);
        disconnect(g->horizontalScrollBar(), nullptr, this, nullptr);
    }
}

namespace {

// The file `base` in `folder` under any letter case of its name, or the path it takes when
// written.
QString found_file(const QString& folder, const QString& base) {
    const QDir dir(folder);
    const QString exact = dir.filePath(base);
    if (QFile::exists(exact)) return exact;
    // A file saved under another letter case of the name is the same layout.
    for (const QString& e : dir.entryList({base}, QDir::Files))
        if (e.compare(base, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return exact;
}

}  // namespace

QString report_frame::layout_file(const QString& folder, const QString& screen, int number) {
    return found_file(folder, screen + (number <= 1 ? QString() : QString::number(number - 1)) + u".grd"_s);
}

void report_frame::name_layout_file(int number, const QString& file, const QString& former) {
    named_layout_files_.insert(number, {file, former});
}

QString report_frame::grid_layout_file(int number, bool writing) const {
    const QString folder = s_.layout_report_folder;
    if (folder.isEmpty()) return {};
    const auto named = named_layout_files_.constFind(number);
    if (named == named_layout_files_.cend()) return layout_file(folder, layout_name(), number);
    const QString file = found_file(folder, named->first);
    if (writing || QFile::exists(file) || named->second.isEmpty()) return file;
    const QString former = found_file(folder, named->second);
    return QFile::exists(former) ? former : file;
}

widgets::data_grid* report_frame::add_grid(int number, const QString& tab_caption,
                                           std::vector<widgets::grid_column> columns) {
    auto* holder = new QWidget;
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    auto* g = new widgets::data_grid(holder);
    g->setObjectName(u"SSDBGrid%1"_s.arg(number));
    g->set_read_only(true);
    // A result shown from its first rows reads the others while the screen is idle.
    g->set_read_while_idle(true);
    g->set_columns(std::move(columns));
    v->addWidget(g, 1);
    auto* strip = new QWidget(holder);
    strip->setObjectName(u"totals%1"_s.arg(number));
    strip->setFixedHeight(0);
    v->setSpacing(0);  // the totals are placed from the grid's bottom edge
    v->addWidget(strip);
    strips_.insert(g, strip);
    grids_.insert(number, g);
    if (tab_caption.isEmpty()) {
        // A grid under the filter fields takes the page's free height.
        const int row = filter_grid_->rowCount();
        filter_grid_->addWidget(holder, row, 0, 1, -1);
        filter_grid_->setRowStretch(row, 1);
        if (auto* page = qobject_cast<QVBoxLayout*>(filter_page_->layout())) page->setStretch(0, 1);
    }
    else
        tabs_->addTab(holder, tab_caption);
    // The totals follow their columns when the user moves or resizes one, or scrolls.
    QHeaderView* h = g->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, [this, g] { place_totals(g); });
    connect(h, &QHeaderView::sectionMoved, this, [this, g] { place_totals(g); });
    connect(h, &QHeaderView::geometriesChanged, this, [this, g] { place_totals(g); });
    connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, g] { place_totals(g); });
    return g;
}

widgets::data_grid* report_frame::add_letter_list(widgets::data_grid* beside,
                                                  std::function<void(const QString&)> chosen, QStringList letters,
                                                  letter_pick pick) {
    QWidget* holder = beside->parentWidget();
    auto* list = new widgets::data_grid(holder);
    list->setObjectName(u"SSDBGrid3"_s);
    list->set_read_only(true);
    list->set_columns({report_column(u"letter"_s, QString(), 60)});
    std::vector<QVector<QVariant>> rows;
    for (const QString& l : letters.isEmpty() ? index_letters() : letters) rows.push_back({l});
    list->bind(db::row_set({u"letter"_s}, std::move(rows)));
    list->setFixedWidth(90);
    if (auto* v = qobject_cast<QVBoxLayout*>(holder->layout())) {
        const int at = std::max(v->indexOf(beside), 0);
        v->removeWidget(beside);
        auto* h = new QHBoxLayout;
        h->addWidget(beside, 1);
        h->addWidget(list);
        v->insertLayout(at, h, 1);
    }
    auto choose = [this, list, chosen = std::move(chosen)] {
        const int row = list->current_row();
        if (row < 0 || !chosen) return;
        const QString letter = list->source().text_at(row, u"letter"_s);
        guarded(this, u"SSDBGrid3"_s, [&] { chosen(letter); });
    };
    if (pick == letter_pick::on_click)
        connect(list, &QAbstractItemView::clicked, this, choose);
    else
        connect(list, &widgets::data_grid::row_column_changed, this, choose);
    return list;
}

QLabel* report_frame::add_total(widgets::data_grid* grid, const QString& column, const QString& label) {
    QWidget* strip = strips_.value(grid);
    auto* l = widgets::caption_label(strip, label, u"0"_s);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    totals_.push_back({grid, column, l});
    place_totals(grid);
    return l;
}

QLabel* report_frame::total_label(const QString& name) const {
    for (const total& t : totals_)
        if (t.label->objectName() == name) return t.label;
    return nullptr;
}

void report_frame::set_total(const QString& label, const QString& decimal, const QString& pattern) {
    if (QLabel* l = total_label(label)) l->setText(report::format_value(QVariant(decimal), pattern));
}

void report_frame::set_totals_height(widgets::data_grid* grid, int twips) {
    totals_heights_.insert(grid, twips);
    place_totals(grid);
}

void report_frame::set_totals_margin(widgets::data_grid* grid, int twips) {
    totals_margins_.insert(grid, twips);
    place_totals(grid);
}

void report_frame::place_totals(widgets::data_grid* grid) {
    QWidget* strip = strips_.value(grid);
    if (!strip) return;
    // The labels keep the height of the tallest (the zoom factor enlarges their fonts), or the
    // grid's designed height when it has one and their text fits in it.
    std::vector<std::pair<QString, QLabel*>> mine;
    for (const total& t : totals_)
        if (t.grid == grid) mine.emplace_back(t.column, t.label);
    if (mine.empty()) return;
    widgets::place_under_columns(grid, strip, mine,
                                 widgets::common_totals_geometry(s_.zoom, mine, totals_heights_.value(grid),
                                                                 totals_margins_.value(grid, 10)));
}

std::pair<widgets::jalali_date_edit*, widgets::jalali_date_edit*> report_frame::add_date_range(
    int row, int column, const QString& caption, const QString& from_name, const QString& to_name) {
    auto* from = widgets::date_box(filter_page_, from_name);
    auto* to = widgets::date_box(filter_page_, to_name);
    auto* copy = new QPushButton(u"تا"_s, filter_page_);
    copy->setObjectName(from_name + u"_to"_s);
    connect(copy, &QPushButton::clicked, this, [from, to] { to->set_date_text(from->date_text()); });
    auto* box = new QHBoxLayout;
    box->addWidget(from);
    box->addWidget(copy);
    box->addWidget(to);
    filter_grid_->addWidget(new QLabel(caption, filter_page_), row, column);
    filter_grid_->addLayout(box, row, column + 1);
    return {from, to};
}

std::pair<QLineEdit*, QLineEdit*> report_frame::add_text_range(int row, int column, const QString& caption,
                                                              const QString& from_name, const QString& to_name) {
    auto* from = widgets::text_box(filter_page_, from_name);
    auto* to = widgets::text_box(filter_page_, to_name);
    auto* copy = new QPushButton(u"تا"_s, filter_page_);
    copy->setObjectName(from_name + u"_to"_s);
    connect(copy, &QPushButton::clicked, this, [from, to] { to->setText(from->text()); });
    auto* box = new QHBoxLayout;
    box->addWidget(from);
    box->addWidget(copy);
    box->addWidget(to);
    filter_grid_->addWidget(new QLabel(caption, filter_page_), row, column);
    filter_grid_->addLayout(box, row, column + 1);
    return {from, to};
}

widgets::jalali_date_edit* report_frame::add_closing_date(const QString& label_name) {
    auto* d = new widgets::jalali_date_edit(filter_page_);
    d->setObjectName(u"mdate1"_s);
    checked_dates(this, {d});
    auto* label = new QLabel(u"تا تاريخ"_s, filter_page_);
    if (!label_name.isEmpty()) label->setObjectName(label_name);
    filter_grid_->addWidget(label, 0, 0);
    filter_grid_->addWidget(d, 0, 1, Qt::AlignLeading);
    return d;
}

std::pair<QCheckBox*, QCheckBox*> report_frame::add_document_boxes(const QString& next_year_caption) {
    auto* with_sanad = new QCheckBox(u"با اسناد دريافتني و پرداختني"_s, filter_page_);
    with_sanad->setObjectName(u"with_sanad"_s);
    auto* new_year =
        new QCheckBox(next_year_caption.isEmpty() ? u"با اسناد سال آينده"_s : next_year_caption, filter_page_);
    new_year->setObjectName(u"mnew_year"_s);
    for (QCheckBox* b : {with_sanad, new_year}) connect(b, &QCheckBox::clicked, this, [this] { calculate(); });
    return {with_sanad, new_year};
}

widgets::lookup_combo* report_frame::add_person_picker(int row, const QString& caption, QLineEdit*& code,
                                                       QLineEdit*& name) {
    auto* person = new widgets::lookup_combo(filter_page_);
    person->setObjectName(u"person_list"_s);
    person->setMinimumWidth(260);
    code = new QLineEdit(filter_page_);
    code->setObjectName(u"mperson_code"_s);
    code->setReadOnly(true);
    code->setMaximumWidth(110);
    name = new QLineEdit(filter_page_);
    name->setObjectName(u"mperson_name"_s);
    name->setVisible(false);
    connect(person, &widgets::lookup_combo::chosen, this, [person, code, name](int) {
        code->setText(person->value(u"serial"_s).toString().trimmed());
        name->setText(person->currentText().trimmed());
    });
    auto* h = new QHBoxLayout;
    h->addWidget(person, 1);
    h->addWidget(code);
    filter_grid_->addWidget(new QLabel(caption, filter_page_), row, 0);
    filter_grid_->addLayout(h, row, 1);
    return person;
}

void report_frame::require_chosen_person(widgets::lookup_combo* person, QLineEdit* code, QLineEdit* name,
                                         const QString& message) {
    require_last_choice(
        person, this, [name] { return name->text(); },
        [code, name] {
            code->clear();
            name->clear();
        },
        {}, message);
}

void report_frame::hold_chosen_person(widgets::lookup_combo* person, QWidget* page, QLineEdit*& code,
                                      QLineEdit*& name, const QString& message) {
    code = widgets::text_box(page, "mperson_code", 0, true);
    name = widgets::text_box(page, "mperson_name", 0, true);
    connect(person, &widgets::lookup_combo::chosen, this, [person, code, name] {
        if (person->position() < 0) return;
        code->setText(person->value().toString().trimmed());
        name->setText(db::value_text(person->value(person->display_column())).trimmed());
    });
    require_chosen_person(person, code, name, message);
}

void report_frame::load_layouts() {
    layouts_loaded_ = true;
    const QString folder = s_.layout_report_folder;
    if (folder.isEmpty()) return;
    for (auto it = grids_.cbegin(); it != grids_.cend(); ++it) {
        if (has_screen_layout(it.value())) continue;  // kept as built, no file of its own
        const QString file = grid_layout_file(it.key());
        // A grid marked "layout saved only" keeps its built-in layout until the user saves one.
        if (QFile::exists(file))
            it.value()->load_layout(file);
        else if (!it.value()->property("layout saved only").toBool() && QDir().mkpath(folder))
            it.value()->save_layout(file);
    }
}

void report_frame::reload_layout(int number) {
    widgets::data_grid* g = grids_.value(number);
    if (!g || (has_screen_layout(g) && !built_in_at_opening_.contains(number)) || s_.layout_report_folder.isEmpty())
        return;
    const QString file = grid_layout_file(number);
    if (QFile::exists(file)) g->load_layout(file);
}

void report_frame::keep_built_in_layout_at_opening(int number) {
    built_in_at_opening_.insert(number);
    // Neither the frame's load nor the main window's opening touches it.
    keep_no_saved_layout(grids_.value(number));
}

void report_frame::keep_layouts_at_run(std::initializer_list<int> numbers) {
    if (numbers.size() == 0) layouts_at_run_ = false;
    for (int n : numbers) kept_at_run_.insert(n);
}

void report_frame::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!layouts_loaded_) guarded(this, u"load"_s, [this] { load_layouts(); });
    // The fields above the tabs stay whole beside the lists, in the sizes the zoom gave them.
    if (panel_fits_) filter_scroll_->setMinimumHeight(filter_page_->sizeHint().height() + 2 * filter_scroll_->frameWidth());
    for (widgets::data_grid* g : std::as_const(grids_)) place_totals(g);
}

bool report_frame::calculate() {
    if (running_) return false;
    calc_job job;
    if (!guarded(this, u"m_calc"_s, [&] { job = prepare_calc(); }) || !job.work) return false;
    running_ = true;
    calc_had_focus_ = calc_->hasFocus();
    calc_->setEnabled(false);
    slow_->start();
    begin_busy();
    // The query runs on a connection of its own in a worker thread, so the window keeps
    // painting and answering while it works; the connection never leaves that thread. The screen
    // taken down or the application ending cancels it and waits for the thread.
    auto failure = std::make_shared<std::exception_ptr>();
    const db::connection_params params = s_.conn->params();
    auto work = job.work;
    auto run = std::make_shared<calc_run>();
    // What the early part found is shown as soon as it is read, unless the run was stopped or
    // another began meanwhile.
    std::function<void()> early_shown;
    if (job.early && job.early_show)
        early_shown = [screen = QPointer<report_frame>(this), show = job.early_show, run] {
            if (!screen || screen->run_ != run || run->stop->stopped()) return;
            screen->show_in_layouts(show);
        };
    QThread* worker = QThread::create([params, early = job.early, early_shown, work, failure, stop = run->stop] {
        try {
            std::unique_ptr<db::connection> c = db::connection::open(params);
            stop->attach(*c);
            struct detach_first {
                db::interrupter& i;
                ~detach_first() { i.detach(); }  // before the connection closes
            } detach{*stop};
            if (early && !stop->stopped()) {
                early(*c);
                if (early_shown) QMetaObject::invokeMethod(qApp, early_shown, Qt::QueuedConnection);
            }
            if (!stop->stopped()) work(*c);
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    run->thread = worker;
    run_ = run;
    std::vector<std::shared_ptr<calc_run>>& runs = started_runs();
    std::erase_if(runs, [](const std::shared_ptr<calc_run>& r) { return r->ended(); });
    runs.push_back(run);
    static std::once_flag at_exit;
    std::call_once(at_exit, [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &report_frame::end_calculations);
        qAddPostRoutine(&report_frame::end_calculations);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    auto show = job.show;
    connect(worker, &QThread::finished, this, [this, failure, show, run] {
        if (run_ == run) run_.reset();
        end_busy();
        bool ok = !*failure;
        if (run->stop->stopped())
            ok = false;  // stopped by the user or as the application ends: nothing to tell
        else if (!ok)
            active_prompts().error(this, *failure, objectName() + u".m_calc"_s);
        else if (show)
            ok = show_in_layouts(show);
        finish(ok);
    });
    worker->start();
    return true;
}

bool report_frame::show_in_layouts(const std::function<void()>& show) {
    return guarded(this, u"m_calc"_s, [this, show] {
        // Each calculation shows its rows in the grids' saved layouts: columns moved or resized
        // and not saved go back to their saved places (unless the screen keeps them as placed).
        if (layouts_at_run_)
            for (auto it = grids_.cbegin(); it != grids_.cend(); ++it)
                if (!kept_at_run_.contains(it.key())) reload_layout(it.key());
        show();
    });
}

void report_frame::stop_calculation() {
    if (!running_ || !run_) return;
    stop_->setEnabled(false);
    // The work may run several statements: each is stopped until the thread has ended, without
    // holding the window while it does.
    run_->stop->stop();
    stopping_->start();
}

void report_frame::end_calculations() {
    std::vector<std::shared_ptr<calc_run>> runs;
    runs.swap(started_runs());
    for (const std::shared_ptr<calc_run>& r : runs) r->stop_and_wait();
}

void report_frame::finish(bool ok) {
    running_ = false;
    calc_->setEnabled(true);
    if (calc_had_focus_ && isVisible()) calc_->setFocus(Qt::OtherFocusReason);
    calc_had_focus_ = false;
    slow_->stop();
    stopping_->stop();
    progress_->setVisible(false);
    stop_->setVisible(false);
    stop_->setEnabled(true);
    for (widgets::data_grid* g : std::as_const(grids_)) place_totals(g);
    emit calculated(ok);
}

void report_frame::buttons_under_tabs() {
    auto* holder = qobject_cast<QLayout*>(buttons_->parent());
    if (!holder || holder == layout()) return;
    holder->removeItem(buttons_);
    buttons_->setParent(nullptr);
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons_);
}

void report_frame::buttons_on_panel(int row, int column) {
    buttons_->removeWidget(calc_);
    buttons_->removeWidget(undo_);
    filter_grid_->addWidget(calc_, row, column, 1, 2);
    filter_grid_->addWidget(undo_, row + 1, column, 1, 2);
}

void report_frame::filters_above_tabs(int stretch) {
    const int at = tabs_->indexOf(filter_tab_);
    if (at < 0) return;
    tabs_->removeTab(at);
    auto* v = static_cast<QVBoxLayout*>(layout());
    v->insertWidget(0, filter_tab_, stretch);
    v->setStretchFactor(tabs_, 1);
    // A single result page shows without a tab strip; a screen whose grids all stand on the
    // panel shows no tabs at all.
    tabs_->setTabBarAutoHide(true);
    if (tabs_->count() == 0) tabs_->hide();
    filter_tab_->show();
    panel_fits_ = stretch == 0;
}

QPushButton* report_frame::add_open_button(const QString& caption, widgets::list_picture picture) {
    auto* b = new QPushButton(caption);
    b->setObjectName(u"m_sanad"_s);
    if (picture) widgets::show_list_picture(b, picture);
    buttons_->insertWidget(2, b);
    connect(b, &QPushButton::clicked, this, [this] { open_chosen(); });
    return b;
}

QPushButton* report_frame::add_hand_over_button(const QString& name, const QString& caption, hand_over h,
                                               widgets::list_picture picture) {
    return add_button(name, caption, [this, h] { run_hand_over(h); }, picture);
}

QPushButton* report_frame::add_button(const QString& name, const QString& caption, std::function<void()> action,
                                      widgets::list_picture picture) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    if (picture) widgets::show_list_picture(b, picture);
    buttons_->insertWidget(buttons_->count() - 2, b);
    connect(b, &QPushButton::clicked, this, [this, name, action] { guarded(this, name, action); });
    return b;
}

void report_frame::show_picture(const QString& button, widgets::list_picture picture) {
    if (auto* b = findChild<QPushButton*>(button)) widgets::show_list_picture(b, picture);
}

QString report_frame::run_hand_over(const hand_over& h) {
    if (!h.right.isEmpty() && !s_.has_right(h.right)) {
        active_prompts().message(this, h.refusal + u"\r\r"_s + u"براي انجام اين عمل دسترسي لازم را نداريد"_s);
        return {};
    }
    if (h.stocktaking && stocktaking_declared(*s_.conn, s_.company)) {
        active_prompts().message(
            this, u" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست "_s);
        return {};
    }
    if (h.needs_rows && (!grid(1) || grid(1)->row_count() == 0)) {
        active_prompts().message(this, u" سندي براي انتقال وجود ندارد "_s);
        return {};
    }
    return open_report_screen(this, h.screen, h.caption, {}, h.opens) ? h.screen : QString();
}

QString report_frame::open_document(int number) {
    widgets::data_grid* g = grid(number);
    if (!g || g->row_count() == 0) return {};
    // Until the user picks a row (a run leaves none chosen) the first row is the current one.
    const int row = std::max(g->current_row(), 0);
    const qint64 serial = g->source().value_at(row, u"serial"_s).toLongLong();
    const int kind = g->source().has_column(u"no_sanad"_s) ? g->source().value_at(row, u"no_sanad"_s).toInt() : 1;
    if (kind == 3) {  // a sales pro-forma
        if (!s_.has_right(u"MENU_SALE_PISH"_s)) return {};
        return open_report_screen(this, u"sale_sanad_pish"_s, u"پيش فاكتور فروش"_s, serial) ? u"sale_sanad_pish"_s
                                                                                            : QString();
    }
    // Purchase documents: the invoice (2) or the return (6, 8) screen.
    if (kind == 2 || kind == 6 || kind == 8) {
        const bool invoice = kind == 2;
        if (!s_.has_right(invoice ? u"MENU_KHARID_SANAD"_s : u"MENU_KHARID_RETURN"_s)) return {};
        const QString screen = invoice ? u"kharid_sanad"_s : u"kharid_return_old"_s;
        return open_report_screen(this, screen, invoice ? u"فاكتور خريد"_s : u"مرجوع فاكتور خريد"_s, serial) ? screen
                                                                                                             : QString();
    }
    // The right to the document's screen is the right of its menu item.
    const bool invoice = kind == 1;
    if (!s_.has_right(invoice ? u"MENU_SALE_SANAD"_s : u"MENU_SALE_RETURN"_s)) return {};
    const QString screen = invoice ? u"sale_sanad"_s : u"sale_return_old"_s;
    return open_report_screen(this, screen, invoice ? u"فاكتور فروش"_s : u"مرجوع فاكتور فروش"_s, serial) ? screen
                                                                                                     : QString();
}

void report_frame::clear() {
    guarded(this, u"m_undo"_s, [this] { clear_filters(); });
}

void report_frame::names_on_f9(widgets::lookup_combo* picker, const QString& kind) {
    if (kind == QStringLiteral("list_part") || kind == QStringLiteral("list_file_person"))
        filter_by_words_on_f9(picker, QStringLiteral("name"));
}

}  // namespace reports
