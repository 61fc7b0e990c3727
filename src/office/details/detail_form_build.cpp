/*
 * Builds the window that shows one office item, laid out from the flags and field lists in kind_.
 * build() puts a row of tabs on top, then the answer box and, where the kind refers items on, the
 * recipient grid beside it. It reads item_ and store_ as it goes, so both must be set first for
 * the reply grid to be editable and its description list filled. Button pictures and saved grid
 * layouts find their widgets by object name, so those steps come after the widgets exist. Clicks
 * are handled later by lambdas that read the members as they then stand.
 */
#include <QAbstractButton>
#include <QFrame>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <tuple>

#include "library/cartable_link.h"
#include "library/path_rules.h"
#include "library/find_file.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "office/details/detail_form.h"
#include "office/details/detail_form_parts.h"
#include "office/details/note_dialogs.h"
#include "office/file_opening.h"
#include "office/office_kinds.h"
#include "office/referral_grid.h"
#include "platform/db/row_set.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/widgets_style.h"

// The detail form's controls: the fields, the pages, the histories, the file lists and the
// saved grid layouts.

namespace office {

using namespace detail_form_parts;

namespace {

// The kind picture of each form: its place in the main window's `automation` image list.
int kind_picture(const QString& screen) {
    static const std::pair<const char*, int> pictures[] = {
        {"dabir_auto_sanad_nameh_int_arja", 5}, {"dabir_auto_sanad_nameh_int_copy", 5}, {"dabir_auto_sanad_nameh_in", 3},
        {"dabir_auto_sanad_nameh_out", 4},      {"dabir_auto_sanad_nameh", 11},         {"dabir_auto_sanad_car", 7},
        {"dabir_auto_sanad_baygan", 6},         {"dabir_auto_sanad_email", 8},          {"dabir_auto_sanad_fax", 9}};
    // Whole names are compared, so the order of the table does not matter even though
    // "dabir_auto_sanad_nameh" is also the beginning of four longer names.
    for (const auto& [name, number] : pictures)
        if (screen == QLatin1StringView(name)) return number;
    // 0 stands for no picture: build() tests the number and leaves the label out.
    return 0;
}

// The buttons' pictures, from the main window's image lists.
void show_button_pictures(QWidget* form) {
    // The first text of each entry is the object name given to the button where it is made, so
    // renaming a button there means renaming it here too.
    static const std::pair<const char*, widgets::list_picture> pictures[] = {
        {"m_update", {"ImageList1", 21}},    {"L_carbar", {"ImageList1", 30}},      {"record", {"record", 1}},
        {"signature", {"record", 5}},        {"play", {"record", 4}},               {"signature_view", {"record", 6}},
        {"mprint", {"scanner", 4}},          {"mzoom", {"scanner", 6}},             {"picture_save", {"MAIN_IMAGELIST", 7}},
        {"picture_next", {"MAIN_IMAGELIST", 2}}, {"picture_pre", {"MAIN_IMAGELIST", 3}}};
    // A name without a button is passed over, since no form has them all: the payslip has no
    // picture_next or picture_pre, and L_carbar exists only beside the recipient grid.
    for (const auto& [name, picture] : pictures)
        if (auto* b = form->findChild<QAbstractButton*>(QLatin1StringView(name))) {
            widgets::show_list_picture(b, picture);
            b->setIconSize(QSize(24, 24));
        }
}

}  // namespace

// Makes a file list whose cells act as buttons through the caller's click handler. Without answers
// the columns are desc, antaghal and run; with them they are radif, desc, antaghal, run, pasokh
// and select, of which pasokh is the one that can be typed in. The callers compare these column
// names as text, so the names are part of the contract.
widgets::data_grid* detail_form::file_grid(QWidget* parent, const char* name, bool answers) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(QString::fromLatin1(name));
    std::vector<widgets::grid_column> cols;
    if (answers) cols.push_back(widgets::make_column("radif", u("رديف"), 50).read_only());
    cols.push_back(widgets::make_column("desc", u("توضيحات"), 320).read_only());
    cols.push_back(widgets::make_column("antaghal", u("كپي روي كامپيوتر"), 110).read_only());
    cols.push_back(widgets::make_column("run", u("اجرا"), 60).read_only());
    if (answers) {
        cols.push_back(widgets::make_column("pasokh", u("پاسخ"), 260));
        cols.push_back(widgets::make_column("select", u("انتخاب"), 60).read_only());
    }
    g->set_columns(cols);
    // This changes what is drawn and not what the cell holds. A select cell keeps the text "1" and
    // shows a tick mark; the click handler in build() compares the held "1", so the mark must not
    // be written into the cell.
    g->set_row_look([](int, const QString& c, widgets::cell_look& look) {
        if (c == u"antaghal") look.text = u("كپي");
        if (c == u"run") look.text = QStringLiteral("▶");
        if (c == u"select") look.text = look.text == u"1" ? QStringLiteral("✓") : QString();
    });
    return g;
}

// Makes the boxes empty and records each one in boxes_ under its box name, which is the key for
// filling them later. Below the fields it adds, as the kind asks, the buttons for the item's own
// notes and the list of the item's files. The variable next carries the first free grid row from
// one of these parts to the following one.
QWidget* detail_form::build_fields(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    // The letter forms hold their fields in four frames side by side, one field a row; the other
    // forms in one grid of two fields a row.
    const bool framed = std::any_of(kind_.fields.begin(), kind_.fields.end(), [](const detail_field& f) { return f.frame > 0; });
    std::map<int, std::pair<QGridLayout*, int>> frames;  // frame → its grid and the fields placed in it
    // Gives out the next slot as holder, grid, row and caption column, and counts it as used, so
    // it is called once per slot. Without frames a field takes two columns, caption and box: the
    // fifth field has at = 4 and lands in row 2, column 0, and the sixth lands in row 2, column 2.
    auto place = [&](const detail_field& f) -> std::tuple<QWidget*, QGridLayout*, int, int> {
        if (!framed) {
            // A new map entry starts as a null grid and a count of 0. The count is read again
            // after the loop to find the first free row.
            auto& [into, n] = frames[0];
            if (!into) into = grid;
            const int at = n++;
            return {page, into, at / 2, (at % 2) * 2};
        }
        auto& [into, n] = frames[f.frame];
        if (!into) {
            auto* box = new QGroupBox(page);
            box->setObjectName(QStringLiteral("Frame%1").arg(f.frame));
            into = new QGridLayout(box);
            into->setColumnStretch(1, 1);
            // Frame 1 goes to column 0 and frame 4 to column 3, which is why the later rows span
            // four columns. The subtraction relies on every field of a framed form having a frame
            // number of at least 1.
            grid->addWidget(box, 0, f.frame - 1);
        }
        return {into->parentWidget(), into, n++, 0};
    };
    for (size_t i = 0; i < kind_.fields.size(); ++i) {
        const detail_field& f = kind_.fields[i];
        const auto [holder, into, row, column] = place(f);
        // The archive date stands beside the archived tick, which is its caption.
        const bool dated = f.check && f.box == u"mbaygan" && i + 1 < kind_.fields.size() &&
                           kind_.fields[i + 1].box == u"mbaygan_date";
        if (f.check) {
            auto* box = new QCheckBox(f.caption, holder);
            box->setObjectName(f.box);
            // The tick stays enabled and so keeps its normal look, but it takes neither mouse
            // clicks nor keyboard focus, so the user cannot change it.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            box->setFocusPolicy(Qt::NoFocus);
            // A lone tick carries its own caption and stands in the box column. With a date it
            // moves to the caption column and leaves the box column free for the date.
            into->addWidget(box, row, dated ? column : column + 1);
            boxes_[f.box] = box;
            if (dated) {
                // Advancing i here uses up the date field, so the loop does not place it a second
                // time and the pair takes a single slot. The test above has already checked that
                // this index exists.
                const detail_field& date = kind_.fields[++i];
                auto* date_box = new QLineEdit(holder);
                date_box->setObjectName(date.box);
                date_box->setReadOnly(true);
                // No label is made for the date box, so its caption is kept as the accessible
                // name.
                date_box->setAccessibleName(date.caption);
                into->addWidget(date_box, row, column + 1);
                boxes_[date.box] = date_box;
            }
            continue;
        }
        auto* label = new QLabel(f.caption, holder);
        auto* box = new QLineEdit(holder);
        box->setObjectName(f.box);
        // The item is shown, not edited here: the dates and the rest stay as stored.
        box->setReadOnly(true);
        label->setBuddy(box);
        if (f.box == u"mattach") {
            // The remarks box carries its picture beside its caption.
            auto* captioned = new QHBoxLayout;
            captioned->addWidget(widgets::list_label(holder, "attach", {"ImageList1", 1}, 20));
            captioned->addWidget(label, 1);
            into->addLayout(captioned, row, column);
        } else {
            into->addWidget(label, row, column);
        }
        into->addWidget(box, row, column + 1);
        boxes_[f.box] = box;
    }
    // Columns 1 and 3 hold the boxes; they take the spare width while the captions in columns 0
    // and 2 keep their own size.
    if (!framed) {
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
    } else {
        // The frames fill the grid's first row; what follows spans them all.
        for (auto& [frame, held] : frames) held.first->setRowStretch(held.second, 1);
    }
    // The count is rounded up to whole rows: 5 fields give (5 + 1) / 2 = 3, rows 0 to 2 being
    // taken. Framed fields all stand in row 0, so there the next row is 1.
    int next = framed ? 1 : (frames[0].second + 1) / 2;
    if (kind_.own_notes) {
        auto* row = new QHBoxLayout;
        auto* play = new QPushButton(u("پخش صدا"), page);
        play->setObjectName(QStringLiteral("play"));
        auto* view = new QPushButton(u("نمايش يادداشت"), page);
        view->setObjectName(QStringLiteral("signature_view"));
        row->addWidget(play);
        row->addWidget(view);
        row->addStretch();
        grid->addLayout(row, next++, 0, 1, 4);
        connect(play, &QPushButton::clicked, this, [this] {
            guarded(this, QStringLiteral("play"), [this] {
                if (!store_) return;
                // The first argument chooses the sort of note: true here for the sound, false
                // below for the drawn one. A note that is not there is told to the user, while a
                // missing store makes the press do nothing.
                const auto note = store_->note(true, 1, 0);
                if (!note) {
                    active_prompts().notice(this, u(" فايل صوت ذخيره نشده است "));
                    return;
                }
                play_voice(*note);
            });
        });
        connect(view, &QPushButton::clicked, this, [this] {
            guarded(this, QStringLiteral("signature_view"), [this] {
                if (!store_) return;
                const auto note = store_->note(false, 1, 0);
                if (!note) {
                    active_prompts().notice(this, u(" فايل يادداشت ذخيره نشده است "));
                    return;
                }
                // The viewer lives in this function's own scope, so it has to be shown in a way
                // that ends before the function returns.
                sign_view v(*note, this);
                show_form(&v, form_kind::dialog);
            });
        });
    }
    // Only a kind with reply files lists the item's own files here, because its files tab is taken
    // by the replies. The other kinds show the item's files in that tab.
    if (kind_.reply_file_kind > 0) {
        auto* caption = new QLabel(u("فايلهاي ضمائم"), page);
        grid->addWidget(caption, next++, 0, 1, 4);
        item_files_ = file_grid(page, "SSDBGrid11", false);
        // The item's files carry the path they were sent from, hidden, before their remark.
        std::vector<widgets::grid_column> item_columns{widgets::make_column("path", QStringLiteral("path"), 200, false).read_only()};
        // The present columns are read out before set_columns replaces them. The result is path,
        // desc, antaghal and run, with path hidden.
        for (const QString& c : item_files_->column_names()) item_columns.push_back(item_files_->column(c));
        item_files_->set_columns(item_columns);
        item_files_->set_read_only(true);
        grid->addWidget(item_files_, next++, 0, 1, 4);
        // next has already moved past the file list, so next - 1 is the list's own row, and that
        // row takes the spare height.
        grid->setRowStretch(next - 1, 1);
        connect(item_files_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
            // Only two columns act as buttons. The last argument of open_file_row tells them
            // apart: true for antaghal, false for run.
            const QString c = item_files_->column_name(i.column());
            if (c != u"run" && c != u"antaghal") return;
            guarded(this, c, [&] { open_file_row(item_files_, i.row(), kind_.file_kind, c == u"antaghal"); });
        });
    } else {
        // With no file list, an empty row below everything takes the spare height and keeps the
        // fields at the top.
        grid->setRowStretch(next, 1);
    }
    return page;
}

// Makes the picture viewer with its row of buttons. The payslip gets no page counter and no
// buttons for moving between pages, so page_counter_ is set here only for the other kinds.
QWidget* detail_form::build_pages(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* v = new QVBoxLayout(page);
    viewer_ = new widgets::picture_panel(page);
    viewer_->setObjectName(QStringLiteral("ImgEdit1"));
    viewer_->setMinimumSize(320, 200);
    viewer_->set_fit(false);
    v->addWidget(viewer_, 1);
    auto* row = new QHBoxLayout;
    auto button = [page, row](const char* name, const QString& caption) {
        auto* b = widgets::push_button(page, name, caption);
        row->addWidget(b);
        return b;
    };
    QPushButton* pre = nullptr;
    QPushButton* next = nullptr;
    if (!kind_.payslip) {
        page_counter_ = new QLineEdit(page);
        page_counter_->setObjectName(QStringLiteral("picture_situation"));
        page_counter_->setReadOnly(true);
        page_counter_->setMaximumWidth(90);
        row->addWidget(page_counter_);
        pre = button("picture_pre", u("تصوير قبلي"));
        next = button("picture_next", u("تصوير بعدي"));
    }
    QPushButton* save = button("picture_save", u("كپي تصوير روي كامپيوتر"));
    QPushButton* zoom = button("mzoom", u("بزرگ نمايي"));
    auto* print = widgets::list_button(page, "mprint", {"scanner", 4}, {}, u("چاپ"));
    row->addWidget(print);
    row->addStretch();
    v->addLayout(row);
    // pre and next are still null for a payslip, so they are tested before being connected.
    if (pre) connect(pre, &QPushButton::clicked, this, [this] { previous_page(); });
    if (next) connect(next, &QPushButton::clicked, this, [this] { next_page(); });
    connect(zoom, &QPushButton::clicked, this, [this] {
        if (viewer_->is_displayed()) viewer_->set_fit(true);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // The other kinds need a picture on display and a confirmation before copying. A payslip
        // skips both, so there the result of save_as alone decides which of the two notices
        // appears.
        if (!kind_.payslip) {
            if (!viewer_->is_displayed()) return;
            if (!active_prompts().yes_no(this, sure)) return;
        }
        session_state& s = current_session();
        const QString folder = choose_folder(this, s);
        if (folder.isEmpty()) return;
        // The file is named after the picture's number: number 12 gives 12.bmp, or 12.tif for a
        // payslip.
        const QString name = QString::number(picture_radif_) + (kind_.payslip ? QStringLiteral(".tif") : QStringLiteral(".bmp"));
        // The name actually used may differ from the one asked for, so the closing notice shows
        // target and not name.
        const QString target = free_copy_name(folder, name);
        if (!viewer_->save_as(target)) {
            active_prompts().notice(this, copy_failed);
            return;
        }
        active_prompts().notice(this, copied + QDir::toNativeSeparators(target));
    });
    connect(print, &QPushButton::clicked, this, [this] { print_shown_picture(this, viewer_); });
    return page;
}

// Makes one history page and hands the grid and the notice back through the two reference
// parameters, for the caller to keep. The notice starts hidden above the grid and says that the
// user lacks the right to see the others' referrals or copies. Its text follows the grid or the
// table, but its object name follows the grid alone: the outgoing letter's dabir_copy history in
// SSDBGrid2 shows the text about copies under the name Text2.
QWidget* detail_form::build_history(QWidget* parent, const history_source& h, widgets::data_grid*& grid, QLabel*& notice) {
    auto* page = new QWidget(parent);
    auto* v = new QVBoxLayout(page);
    notice = new QLabel(h.grid == u"SSDBGrid3" || h.table == u"dabir_copy"
                            ? u("دسترسي لازم براي ديدن ساير رونوشتها را نداريد") + QLatin1Char('\n')
                            : u("دسترسي لازم براي ديدن ساير ارجاعات را نداريد") + QLatin1Char('\n'),
                        page);
    notice->setObjectName(h.grid == u"SSDBGrid3" ? QStringLiteral("Text3") : QStringLiteral("Text2"));
    notice->hide();
    v->addWidget(notice);
    grid = new widgets::data_grid(page);
    grid->setObjectName(h.grid);
    const QString sign_caption = kind_.screen == u"dabir_auto_sanad_baygan" ? u("ياداشت پاسخ") : u("يادداشت پاسخ");
    grid->set_columns({widgets::make_column("faras", u("فرستنده"), 110).read_only(),
                       widgets::make_column("date", h.date_caption, 150).read_only(),
                       widgets::make_column("olaviat", u("الويت"), 60).read_only(),
                       widgets::make_column("arja", u("گيرنده"), 110).read_only(),
                       widgets::make_column("aghdam", u("اقدام"), 160).read_only(),
                       widgets::make_column("pasokh", u("پاسخ گيرنده"), 240).read_only(),
                       widgets::make_column("return_date", u("تاريخ پاسخ"), 150).read_only(),
                       widgets::make_column("sound", u("صوت پاسخ"), 70).read_only(),
                       widgets::make_column("sign", sign_caption, 80).read_only(),
                       widgets::make_column("radif", QStringLiteral("radif"), 40, false).read_only()});
    grid->set_read_only(true);
    v->addWidget(grid, 1);
    // The handler runs long after this call, when the caller's variable behind the reference is
    // gone. It therefore holds the grid pointer itself, and its own copy of h.
    widgets::data_grid* g = grid;
    connect(grid, &QAbstractItemView::clicked, this, [this, h, g](const QModelIndex& i) {
        open_history_note(h, g, i.row(), g->column_name(i.column()));
    });
    return page;
}

// Creates the whole window once, in an order that matters: the tabs first, as the parent of the
// pages, then the answer and recipient parts, and the button pictures last. Members such as
// recipients_, record_ and roat_ are made only for kinds that use them, so code using them
// elsewhere has to allow for that.
void detail_form::build() {
    auto* v = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    v->addWidget(tabs_, 3);
    // The archive keeps its items in the same table under kind 4 but has its own set of tabs, so
    // it is left out here.
    const bool letters = kind_.item_table == u"dabir_sanad" && kind_.item_kind != 4;
    // Makes the files tab in one of two shapes. A workflow item lists the files of the reply, with
    // a path that can be picked; the other kinds list the item's files with the columns
    // file_grid() gives.
    auto add_files = [this] {
        auto* page = new QWidget(tabs_);
        auto* fv = new QVBoxLayout(page);
        const bool workflow = kind_.reply_file_kind > 0;
        files_ = file_grid(page, "SSDBGrid10", kind_.referred_file_kind > 0);
        if (workflow) {
            // The path cell's entry carries the button that picks the row's file, on an item
            // that is answered here.
            const bool answering = item_ && item_->answerable && !item_->substitute;
            // The button is put on the column only when the item may be answered and the user is
            // not a substitute. With item_ unset the path is read-only as well.
            const widgets::grid_column path = widgets::make_column("path", u("مسير"), 360).with_button();
            files_->set_columns({widgets::make_column("seek", u("جستجو"), 60, false).read_only(),
                                 answering ? path : path.read_only(),
                                 widgets::make_column("desc", u("توضيحات"), 300),
                                 widgets::make_column("run", u("اجرا"), 60).read_only()});
            // A path is only picked: typed characters are dropped.
            files_->set_key_filter(QStringLiteral("path"), [](QChar) { return false; });
            // This grid has other columns than file_grid() first gave it, so it gets a look of its
            // own that draws only the run mark.
            files_->set_row_look([](int, const QString& c, widgets::cell_look& look) {
                if (c == u"run") look.text = QStringLiteral("▶");
            });
            auto* list = new widgets::grid_drop_down(files_);
            list->setObjectName(QStringLiteral("desc_DropDown"));
            widgets::grid_column name = widgets::make_column("explain", u("ليست توضيحات"), 300).read_only();
            list->set_columns({name});
            list->set_value_column(QStringLiteral("explain"));
            files_->attach_drop_down(QStringLiteral("desc"), list);
            // The list opens as wide as the description column.
            connect(list, &widgets::grid_drop_down::opened, this,
                    [this, list] { list->set_column_widths(files_->column(QStringLiteral("desc")).width); });
            // rows is declared outside the guarded call because the list takes it over after that
            // call has returned. Without a store the list simply stays without rows.
            if (store_) {
                std::vector<QVector<QVariant>> rows;
                guarded(this, QStringLiteral("data_desc"), [&] {
                    for (const QString& d : store_->descriptions()) rows.push_back({d});
                });
                list->set_rows(db::row_set({QStringLiteral("explain")}, std::move(rows)));
            }
            // New rows are allowed under the same test that gave the path column its button. The
            // two must agree, or a row could be added whose path cannot be picked.
            files_->set_allow_add_new(item_ && item_->answerable && !item_->substitute);
            files_->set_allow_delete(true);
        }
        if (workflow) fv->addWidget(new QLabel(u("فايلهاي پاسخ"), page));
        fv->addWidget(files_, 1);
        if (workflow) {
            connect(files_, &widgets::data_grid::cell_button_pressed, this, [this](int r, const QString& column) {
                if (column != u"path") return;
                session_state& s = current_session();
                const QString file = choose_file(this, s, make_filter_entry({}, QStringLiteral("All files (*.*)")));
                // A cancelled choice leaves the path as it was.
                if (file.isEmpty()) return;
                files_->set_text(r, QStringLiteral("path"), QDir::toNativeSeparators(file));
            });
        }
        connect(files_, &QAbstractItemView::clicked, this, [this, workflow](const QModelIndex& i) {
            const QString c = files_->column_name(i.column());
            if (c == u"select") {
                // Each click switches the held text between "1" and empty; the return keeps it
                // from being treated as a request to open a file.
                files_->set_text(i.row(), c, files_->text(i.row(), c) == u"1" ? QString() : QStringLiteral("1"));
                return;
            }
            if (c != u"run" && c != u"antaghal") return;
            if (!workflow) {
                // The key has two meanings. Where files belong to a referral it is the number in
                // the row's radif column, a column that exists only in that case; otherwise it is
                // the row's position.
                const int key = kind_.referred_file_kind > 0 ? files_->text(i.row(), QStringLiteral("radif")).toInt() : i.row();
                guarded(this, c, [&] { open_file_row(files_, key, kind_.file_kind, c == u"antaghal"); });
                return;
            }
            // The reply files: stored ones by their position, a picked one from the disk.
            guarded(this, c, [&] {
                if (!item_) return;
                // Someone who cannot answer sees replies already stored, so the file comes from
                // the store. The row number is used as an index into reply_files(), so the grid
                // must list them in that same order.
                if (!item_->answerable || item_->substitute) {
                    const auto stored = store_->reply_files();
                    // A row beyond the stored files, such as one without a file behind it, is
                    // ignored.
                    if (i.row() >= int(stored.size())) return;
                    const auto d = store_->file_data(kind_.reply_file_kind, stored[size_t(i.row())].radif);
                    if (!d) {
                        active_prompts().notice(this, not_stored);
                        return;
                    }
                    open_stored_file(this, d->first, d->second);
                } else {
                    // While the reply is being written its files are still on the disk and are
                    // opened from there. A row with a blank path does nothing.
                    const QString path = files_->text(i.row(), QStringLiteral("path")).trimmed();
                    if (!path.isEmpty()) open_file(this, path);
                }
            });
        });
        tabs_->addTab(page, kind_.reply_file_kind > 0 ? QStringLiteral("Attachment") : files_tab_caption(kind_));
    };
    // Puts each history either under other content, when into is given, or in a tab of its own.
    // history_ and notices_ grow together in the order of kind_.history, so one index fits all
    // three; a history must never be added to just one of them.
    auto add_history = [this](QWidget* holder, QVBoxLayout* into) {
        for (const history_source& h : kind_.history) {
            widgets::data_grid* g = nullptr;
            QLabel* n = nullptr;
            QWidget* w = build_history(holder ? holder : tabs_, h, g, n);
            history_.push_back(g);
            notices_.push_back(n);
            if (into)
                into->addWidget(w, 1);
            else
                tabs_->addTab(w, h.grid == u"SSDBGrid3"                          ? QStringLiteral("Other Copys")
                                 : kind_.screen == u"dabir_auto_sanad_nameh_in" ? QStringLiteral("Other Refrences")
                                                                                : QStringLiteral("Other References"));
        }
    };

    // The order of these tests matters. The outgoing letter would also pass the test for letters,
    // and the workflow item also has a page_kind, so each is asked for before the wider case. The
    // archive is then caught by its page_kind, and e-mail and fax, which have no pages, reach the
    // last branch.
    if (kind_.payslip) {
        tabs_->addTab(build_pages(tabs_), u("تصوير فيش حقوق"));
    } else if (kind_.screen == u"dabir_auto_sanad_nameh_out") {
        auto* page = new QWidget(tabs_);
        auto* pv = new QVBoxLayout(page);
        // The outgoing letter shows fields and history together in the first tab, sharing the
        // height two to one.
        pv->addWidget(build_fields(page), 2);
        add_history(page, pv);
        tabs_->addTab(page, QStringLiteral("Basic Information"));
        tabs_->addTab(build_pages(tabs_), QStringLiteral("Pictures"));
        add_files();
    } else if (letters && !kind_.letter_body) {
        tabs_->addTab(build_fields(tabs_), QStringLiteral("Basic Information"));
        tabs_->addTab(build_pages(tabs_), QStringLiteral("Pictures"));
        add_files();
        add_history(nullptr, nullptr);
    } else if (kind_.letter_body) {
        tabs_->addTab(build_fields(tabs_), QStringLiteral("Basic Information"));
        auto* page = new QWidget(tabs_);
        page->setObjectName(QStringLiteral("SSPanel3"));
        auto* lv = new QVBoxLayout(page);
        QPushButton* open = widgets::list_button(page, "m_open", {"automation", 11}, {}, QStringLiteral("Microsoft Word"));
        open->setIconSize(QSize(32, 32));
        lv->addWidget(open, 0, Qt::AlignRight);
        lv->addStretch();
        connect(open, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_open"), [this] { open_letter(); }); });
        tabs_->addTab(page, QStringLiteral("The Letter"));
        add_history(nullptr, nullptr);
    } else if (kind_.reply_file_kind > 0) {
        tabs_->addTab(build_fields(tabs_), QStringLiteral("Request"));
        add_files();
        tabs_->addTab(build_pages(tabs_), QStringLiteral("Pictures"));
        add_history(nullptr, nullptr);
    } else if (kind_.page_kind > 0) {
        tabs_->addTab(build_fields(tabs_), QStringLiteral("Basic Information"));
        add_files();
        tabs_->addTab(build_pages(tabs_), QStringLiteral("Pictures"));
        add_history(nullptr, nullptr);
    } else {
        tabs_->addTab(build_fields(tabs_), QStringLiteral("Basic Information"));
        add_files();
        add_history(nullptr, nullptr);
    }

    // The answer and the recipient rows.
    auto* bottom = new QHBoxLayout;
    auto* answer_tab = new QTabWidget(this);
    answer_tab->setObjectName(QStringLiteral("SSTab2"));
    auto* answer_page = new QWidget(answer_tab);
    auto* av = new QVBoxLayout(answer_page);
    if (!kind_.payslip) {
        auto* caption_row = new QHBoxLayout;
        // The number is kept only if it is not 0, so a screen without a kind picture goes straight
        // on to the answer caption.
        if (const int kind = kind_picture(kind_.screen)) {
            if (kind_.picture_box) {
                // The draft and the file forms show their kind picture in a sunken box.
                auto* box = new QFrame(answer_page);
                box->setObjectName(QStringLiteral("Picture1"));
                box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                box->setLineWidth(2);
                auto* bl = new QHBoxLayout(box);
                bl->setContentsMargins(2, 2, 2, 2);
                bl->addWidget(widgets::list_label(box, "image_nameh", {"automation", kind}));
                caption_row->addWidget(box);
            } else {
                caption_row->addWidget(widgets::list_label(answer_page, "image_nameh", {"automation", kind}));
            }
        }
        caption_row->addWidget(widgets::list_label(answer_page, "picture_pasokh", {"disk", 4}, 24));
        caption_row->addWidget(new QLabel(u("پاسخ گيرنده"), answer_page));
        caption_row->addStretch();
        av->addLayout(caption_row);
    }
    answer_ = new QPlainTextEdit(answer_page);
    answer_->setObjectName(QStringLiteral("mpasokh"));
    av->addWidget(answer_, 1);
    auto* marks = new QHBoxLayout;
    if (kind_.payslip) {
        // The payslip's one box stands in a frame of its own.
        auto* frame = new QGroupBox(answer_page);
        auto* fl = new QHBoxLayout(frame);
        bayan_ = new QCheckBox(seen_text(), frame);
        bayan_->setObjectName(QStringLiteral("bayan"));
        fl->addWidget(bayan_);
        marks->addWidget(frame);
        // There is no second box on a payslip, so null is passed for it. The clicked signal comes
        // from the user's own clicks and not from setChecked, so ticking the box from code does
        // not run seen_box.
        connect(bayan_, &QCheckBox::clicked, this, [this] { seen_box(bayan_, nullptr, seen_text()); });
    } else {
        roat_ = new QCheckBox(seen_text(), answer_page);
        roat_->setObjectName(QStringLiteral("roat"));
        bayan_ = new QCheckBox(u("بيان شد"), answer_page);
        bayan_->setObjectName(QStringLiteral("bayan"));
        marks->addWidget(roat_);
        marks->addWidget(bayan_);
        // Each box passes the other as its partner and brings its own text, so the two calls must
        // stay mirror images.
        connect(roat_, &QCheckBox::clicked, this, [this] { seen_box(roat_, bayan_, seen_text()); });
        connect(bayan_, &QCheckBox::clicked, this, [this] { seen_box(bayan_, roat_, u("بيان شد")); });
    }
    marks->addStretch();
    av->addLayout(marks);
    auto* buttons = new QHBoxLayout;
    if (kind_.notes) {
        auto* sign = new QPushButton(u("ثبت يادداشت"), answer_page);
        sign->setObjectName(QStringLiteral("signature"));
        record_ = new QPushButton(u("ذخيره صوت"), answer_page);
        record_->setObjectName(QStringLiteral("record"));
        buttons->addWidget(sign);
        buttons->addWidget(record_);
        connect(sign, &QPushButton::clicked, this, [this] { draw_signature(); });
        connect(record_, &QPushButton::clicked, this, [this] { record_voice(); });
    }
    save_ = new QPushButton(u("ذخيره و خروج"), answer_page);
    save_->setObjectName(QStringLiteral("m_update"));
    buttons->addWidget(save_);
    buttons->addStretch();
    av->addLayout(buttons);
    answer_tab->addTab(answer_page, u("پاسخ"));
    bottom->addWidget(answer_tab, 1);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });

    // Kinds that do not refer items on get no recipient grid, and the answer then has the whole
    // width.
    if (kind_.refers_on) {
        auto* rows_tab = new QTabWidget(this);
        rows_tab->setObjectName(QStringLiteral("SSTab3"));
        auto* rows_page = new QWidget(rows_tab);
        auto* rv = new QVBoxLayout(rows_page);
        recipients_ = new referral_grid(true, rows_page);
        recipients_->setObjectName(QStringLiteral("SSDBGrid1"));
        recipients_->set_caption(QStringLiteral("arja"), u("ارجاع مجدد - گيرنده"));
        // The lists open as wide as their columns; the workflow form's recipient list keeps the
        // widths it was designed with.
        if (kind_.reply_file_kind == 0) recipients_->fit_recipient_list();
        recipients_->fit_action_list();
        // Black text on rows 300 twips high.
        QPalette ink = recipients_->palette();
        ink.setColor(QPalette::Text, Qt::black);
        recipients_->setPalette(ink);
        // 300 twips are 15 points, which makes 20 pixels on a screen of 96 dots per inch; the grid
        // is passed along so that its own screen can count.
        recipients_->verticalHeader()->setDefaultSectionSize(widgets::widgets_style::twips_to_pixels(300, recipients_));
        rv->addWidget(recipients_, 1);
        auto* transfer = new QPushButton(u("انتقال ليست گيرندگان به رديف ارجاعات"), rows_page);
        transfer->setObjectName(QStringLiteral("L_carbar"));
        rv->addWidget(transfer, 0, Qt::AlignRight);
        rows_tab->addTab(rows_page, u("ارجاع مجدد"));
        bottom->addWidget(rows_tab, 1);
        connect(transfer, &QPushButton::clicked, this, [this] {
            guarded(this, QStringLiteral("L_carbar"), [this] { recipients_->add_picked(pick_recipients(this), true); });
        });
    }
    v->addLayout(bottom, 2);
    // The search goes by object name through the finished children, so it has to follow the last
    // button made above.
    show_button_pictures(this);
    resize(1200, 820);
}

// Loads the saved layout of each grid that layout_files() names for this screen, so it must run
// after build(). With no layout folder set nothing is read or written, and the workflow and
// payslip forms have no layouts listed.
void detail_form::apply_layouts() {
    const QString folder = current_session().layout_report_folder;
    if (folder.trimmed().isEmpty()) return;
    for (const auto& [file, grid_name] : layout_files(kind_.screen)) {
        // A listed grid that this form did not make is skipped, and no file is written for it.
        auto* g = findChild<widgets::data_grid*>(grid_name);
        if (!g) continue;
        const QString path = QDir(folder).filePath(file);
        // The first time there is no file, so the grid's present layout is written as the starting
        // one. For the internal referral screen, for example, dabir_auto_sanad_nameh_int_arja1.grd
        // keeps SSDBGrid2.
        if (QFile::exists(path))
            g->load_layout(path);
        else
            g->save_layout(path);
    }
}

}  // namespace office
