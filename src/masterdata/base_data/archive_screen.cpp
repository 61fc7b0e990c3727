#include "masterdata/base_data/archive_screen.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/picture_scan.h"
#include "library/record_screen_rules.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/show_form.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "schema/table_declaration.h"

namespace masterdata::base_data {

namespace {

// A document's fields, in their tab order; the text of the document stands on a tab of its own.
const screen_description<archive_record>& archive_fields() {
    using R = archive_record;
    static const auto d =
        screen_description<R>(QStringLiteral("hasab_nameh"), schema::declared_text_length)
            .number(QStringLiteral("mserial"), QStringLiteral("شماره"), &R::serial, {.length = 20, .shown_only = true})
            .date(QStringLiteral("mdate"), QStringLiteral("تاريخ ثبت"), &R::date)
            .line(QStringLiteral("mmozoh"), QStringLiteral("موضوع"), &R::mozoh, {.column = QStringLiteral("mozoh")})
            .line(QStringLiteral("mtabag"), QStringLiteral("طبقه بندي"), &R::tabag, {.column = QStringLiteral("tabag")})
            .line(QStringLiteral("mband"), QStringLiteral("گروه بندي"), &R::band, {.column = QStringLiteral("band")})
            .line(QStringLiteral("mbaygan_place"), QStringLiteral("محل بايگاني"), &R::baygan_place,
                  {.column = QStringLiteral("baygan_place")})
            .date(QStringLiteral("mbaygan_date"), QStringLiteral("تاريخ بايگاني"), &R::baygan_date)
            .remark(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), &R::attach,
                    {.column = QStringLiteral("attach")})
            .remark(QStringLiteral("MNAMEH"), QStringLiteral("متن "), &R::nameh, {.column = QStringLiteral("nameh")});
    return d;
}

}  // namespace

record_source<archive_record> archive_screen::source() {
    record_source<archive_record> src;
    use_stepped_navigation<archive_record>(
        src, [this] { return store_.first_serial(); }, [this] { return store_.last_serial(); },
        [this](int n) { return store_.load(n).has_value(); });
    src.load = [this](const QString& code) { return store_.load(code.toInt()); };
    src.code = [](const archive_record& r) { return QString::number(r.serial); };
    // An edit goes to the document that was loaded, wherever other users' deletes moved it.
    src.save = [this](const archive_record& r, const archive_record& shown, bool adding) -> std::optional<QString> {
        if (adding) return QString::number(store_.save(r, true));
        const std::optional<int> at = store_.save_edit(r, shown);
        if (!at) return std::nullopt;
        return QString::number(*at);
    };
    src.remove = [this](const archive_record& shown) {
        if (!store_.remove_shown(shown)) throw refusal(QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . "));
        deleted_ = true;
    };
    return src;
}

archive_screen::archive_screen(session_state& s, archive_side side, QWidget* parent)
    : archive_frame(s,
                    side == archive_side::sale ? QStringLiteral("MENU_SALE_UPDATEABLE")
                                               : QStringLiteral("MENU_KHARID_UPDATEABLE"),
                    side == archive_side::sale ? QStringLiteral("MENU_SALE_DELETEABLE")
                                               : QStringLiteral("MENU_KHARID_DELETEABLE"),
                    archive_fields(), source(), QStringLiteral("mdate"), parent),
      side_(side),
      ctx_(master_context::from(s)),
      store_(ctx_, side),
      pictures_(ctx_, side) {
    const bool sale = side == archive_side::sale;
    setObjectName(sale ? QStringLiteral("sale_nameh") : QStringLiteral("kharid_nameh"));
    // Each activation turns the delete button on for a holder of the delete right, whatever is shown.
    set_delete_button_rule(this, delete_button_rule::at_activation);
    setWindowTitle(sale ? QStringLiteral("مدارك متفرقه & فروش") : QStringLiteral("مدارك متفرقه & خريد"));
    // Cancel after New: the record shown before, else the last one; none shown, none.
    set_cancel_fallback(cancel_fallback::last, cancel_fallback::empty);
    show_exit_button(true);
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);

    record_screen_texts texts;
    texts.delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه");
    texts.cannot_delete.clear();
    texts.deleted.clear();  // a delete ends with no notice
    set_texts(texts);
    set_locked_when_empty(true);
    auto* entry = new QWidget;
    auto* form = new QFormLayout(entry);
    archive_fields().make(entry);
    entry->findChild<QLineEdit*>(QStringLiteral("mserial"))->setReadOnly(true);
    // The text of the document takes a tab of its own, after the pictures.
    QWidget* nameh = entry->findChild<QWidget*>(QStringLiteral("MNAMEH"));
    for (const char* name : {"mserial", "mdate", "mmozoh", "mtabag", "mband", "mbaygan_place", "mbaygan_date"}) {
        QWidget* w = entry->findChild<QWidget*>(QString::fromLatin1(name));
        form->addRow(archive_fields().caption(QString::fromLatin1(name)), w);
    }
    // The remarks are captioned by a picture button that does nothing when pressed.
    form->addRow(widgets::picture_button(entry, "attach", widgets::picture::remark,
                                         archive_fields().caption(QStringLiteral("mattach"))),
                 entry->findChild<QWidget*>(QStringLiteral("mattach")));
    form->addRow(record_buttons());
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات "));
    use_entry_page(tabs_, entry);

    auto* find = new QWidget;
    auto* ff = new QFormLayout(find);
    serial1_ = widgets::text_box(find, "mserial1", 5);
    serial2_ = widgets::text_box(find, "mserial2", 5);
    for (QLineEdit* e : {serial1_, serial2_}) {
        filter_number_keys(e, key_filter_kind::digits);
        widgets::align_left_while_focused(e);
    }
    date1_ = widgets::date_box(find, "mdate1");
    date2_ = widgets::date_box(find, "mdate2");
    mozoh1_ = widgets::text_box(find, "mmozoh1", 30);
    tabag1_ = widgets::text_box(find, "mtabag1", 30);
    band1_ = widgets::text_box(find, "mband1", 30);
    baygan1_ = widgets::date_box(find, "mbaygan_date1");
    baygan2_ = widgets::date_box(find, "mbaygan_date2");
    place1_ = widgets::text_box(find, "mbaygan_place1", 30);
    // The remarks searched for are typed as they are stored: on several lines.
    attach1_ = new QPlainTextEdit(find);
    attach1_->setObjectName(QStringLiteral("mattach1"));
    attach1_->setTabChangesFocus(true);
    attach1_->setMaximumHeight(attach1_->fontMetrics().lineSpacing() * 4);
    fields::limit_length(attach1_, 500);
    auto pair = [&](QWidget* a, QWidget* b, const char* copy_name) {
        auto* w = new QWidget(find);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        QPushButton* copy = widgets::list_button(w, copy_name, {"ImageList1", 34}, QStringLiteral("تا"));
        h->addWidget(copy);
        h->addWidget(b);
        return std::pair{w, copy};
    };
    auto [serials, copy_serial] = pair(serial1_, serial2_, "SSCommand15");
    auto [dates, copy_date] = pair(date1_, date2_, "SSCommand2");
    auto [baygans, unused] = pair(baygan1_, baygan2_, "SSCommand1");
    Q_UNUSED(unused);
    // The search fields stand uncaptioned, in the order the search takes them; each box tells its
    // field in its tip.
    const std::pair<QWidget*, const char*> searched[] = {{serials, "mserial"},      {dates, "mdate"},
                                                         {mozoh1_, "mmozoh"},       {tabag1_, "mtabag"},
                                                         {band1_, "mband"},         {baygans, "mbaygan_date"},
                                                         {place1_, "mbaygan_place"}, {attach1_, "mattach"}};
    for (const auto& [row, field] : searched) {
        const QString tip = archive_fields().caption(QString::fromLatin1(field));
        row->setToolTip(tip);
        for (QWidget* box : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QPushButton*>(box)) box->setToolTip(tip);
        ff->addRow(row);
    }
    QPushButton* calc = widgets::list_button(find, "m_calc", {"ImageList1", 6}, QStringLiteral("محاسبه"));
    // A picture-only button: the clearing picture of the main window's list, without a tip.
    QPushButton* undo = widgets::list_button(find, "m_undo", {"ImageList1", 7}, QString());
    ff->addRow(calc, undo);
    tabs_->addTab(find, QStringLiteral(" جستجو "));
    connect(copy_serial, &QPushButton::clicked, this, [this] { serial2_->setText(serial1_->text()); });
    connect(copy_date, &QPushButton::clicked, this, [this] { date2_->set_date_text(date1_->date_text()); });
    connect(calc, &QPushButton::clicked, this, [this] { search(); });
    connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });

    list_ = new widgets::data_grid;
    list_->setObjectName(QStringLiteral("SSDBGrid2"));
    list_->set_read_only(true);
    list_->set_columns({widgets::make_column(QStringLiteral("daftar_num"), QStringLiteral("رديف دفتر"), 70),
                        widgets::make_column(QStringLiteral("nameh_date"), QStringLiteral("تاريخ"), 100),
                        widgets::make_column(QStringLiteral("mozoh"), QStringLiteral("موضوع"), 160),
                        widgets::make_column(QStringLiteral("tabag"), QStringLiteral("طبقه بندي"), 100),
                        widgets::make_column(QStringLiteral("olaviat"), QStringLiteral("گروه بندي"), 100),
                        widgets::make_column(QStringLiteral("baygan_place"), QStringLiteral("محل بايگاني"), 100)});
    tabs_->addTab(list_, QStringLiteral("ليست اطلاعات "));
    use_saved_layout(list_, QStringLiteral("hasab_nameh1.grd"));
    // While the search found records, navigation steps through them. The list stays as found
    // until it is cleared, but a delete, which renumbers the documents after the deleted one, runs
    // the search again so that no row names another document.
    use_search_results(list_, QStringLiteral("daftar_num"), [this] {
        if (std::exchange(deleted_, false)) search();
    });

    auto* picture = new QWidget;
    auto* pv = new QVBoxLayout(picture);
    view_ = new widgets::picture_panel(picture);
    view_->setObjectName(QStringLiteral("ImgEdit1"));
    view_->setMinimumSize(320, 240);
    pv->addWidget(view_, 1);
    auto* pb = new QHBoxLayout;
    using pic = widgets::picture;
    QPushButton* pre = widgets::picture_button(picture, "picture_pre", pic::previous, QStringLiteral("تصوير قبلي"));
    QPushButton* next = widgets::picture_button(picture, "picture_next", pic::next, QStringLiteral("تصوير بعدي"));
    QPushButton* choose = widgets::picture_button(picture, "mfind", pic::folder, QStringLiteral("انتخاب"));
    QPushButton* scan = widgets::picture_button(picture, "mscanner", pic::scan, QStringLiteral("اسكنر"));
    QPushButton* save = widgets::picture_button(picture, "picture_save", pic::stored, QStringLiteral("ذخيره تصوير"));
    QPushButton* del = widgets::picture_button(picture, "picture_delete", pic::erase, QStringLiteral("حذف تصوير"));
    QPushButton* zoom = widgets::picture_button(picture, "mzoom", pic::zoom, QStringLiteral("بزرگ نمايي"));
    QPushButton* clear = widgets::picture_button(picture, "mclear", pic::clear, QStringLiteral("پاك كن"));
    // Printing shows its picture alone, without a tip.
    QPushButton* print = widgets::picture_button(picture, "mprint", pic::print, QString());
    for (QPushButton* b : {pre, next, choose, scan, save, del, zoom, clear, print}) pb->addWidget(b);
    pv->addLayout(pb);
    tabs_->addTab(picture, QStringLiteral("تصوير  "));
    connect(pre, &QPushButton::clicked, this, [this] { previous_picture(); });
    connect(next, &QPushButton::clicked, this, [this] { next_picture(); });
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), picture_file_filter());
        // A file that cannot be taken in ends the step silently.
        if (path.isEmpty()) return;
        view_->set_fit(false);
        view_->load_file(path);
    });
    connect(scan, &QPushButton::clicked, this,
            [this] { library::scan_into(this, view_); });
    connect(save, &QPushButton::clicked, this, [this] { store_picture(); });
    connect(del, &QPushButton::clicked, this, [this] { delete_picture(); });
    connect(zoom, &QPushButton::clicked, this, [this] {
        if (view_->is_displayed()) view_->set_fit(true, true);
    });
    connect(print, &QPushButton::clicked, this, [this] { print_shown_picture(this, view_); });
    connect(clear, &QPushButton::clicked, this, [this] { view_->clear(); });
    save->setEnabled(can_update());

    tabs_->addTab(nameh, QStringLiteral("متن "));

    watch_fields();
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, i] {
            if (i == 0) show_chosen_row(list_, QStringLiteral("daftar_num"));
            if (i == 2) stand_on_shown(list_, QStringLiteral("daftar_num"), unlisted_shown::last_when_below);
            if (i == 3) enter_picture_tab();
        });
    });
    guarded(QStringLiteral("load"), [this] { show_or_empty(last_code()); });
}

int archive_screen::shown_serial() const {
    return findChild<QLineEdit*>(QStringLiteral("mserial"))->text().toInt();
}

void archive_screen::empty_file() {
    archive_frame::empty_file();
    findChild<QLineEdit*>(QStringLiteral("mserial"))->setText(QStringLiteral("0"));
    forget_pictures();
}

void archive_screen::copy_to_mem() {
    archive_frame::copy_to_mem();
    forget_pictures();
}

// Whatever record comes on screen (another one, or the one that took a deleted record's number),
// the picture tab reads its pictures afresh: a picture left in the view would otherwise be stored
// or deleted among the pictures of the document now shown.
void archive_screen::forget_pictures() {
    pictures_serial_ = 0;
    picture_radif_ = 0;
    if (!view_) return;
    view_->clear();
    if (tabs_->currentIndex() == 3) enter_picture_tab();
}

void archive_screen::begin_new() {
    archive_frame::begin_new();
    findChild<QLineEdit*>(QStringLiteral("mserial"))->clear();
    tabs_->setCurrentIndex(0);
    findChild<QWidget*>(QStringLiteral("mdate"))->setFocus();
}

void archive_screen::search() {
    // The search made now holds every delete made before it.
    deleted_ = false;
    begin_busy();
    guarded(QStringLiteral("m_calc"), [this] {
        for (QLineEdit* e : {serial1_, serial2_})
            if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("0"));
        archive_filter f;
        f.serial_from = serial1_->text().toInt();
        f.serial_to = serial2_->text().toInt();
        f.date_from = date1_->date_text();
        f.date_to = date2_->date_text();
        f.mozoh = mozoh1_->text();
        f.tabag = tabag1_->text();
        f.band = band1_->text();
        f.baygan_date_from = baygan1_->date_text();
        f.baygan_date_to = baygan2_->date_text();
        f.baygan_place = place1_->text();
        f.attach = attach1_->toPlainText();
        list_->clear_rows();
        for (const archive_record& r : store_.search(f))
            list_->add_row({QString::number(r.serial), r.date, r.mozoh, r.tabag, r.band, r.baygan_place});
    });
    end_busy();
}

void archive_screen::clear_search() {
    list_->clear_rows();
    use_saved_layout(list_, QStringLiteral("hasab_nameh1.grd"));
    for (QLineEdit* e : {serial1_, serial2_, mozoh1_, tabag1_, band1_, place1_}) e->clear();
    attach1_->clear();
    for (widgets::jalali_date_edit* d : {date1_, date2_, baygan1_, baygan2_}) d->clear_date();
}

void archive_screen::show_picture(int radif) {
    guarded(QStringLiteral("ImgEdit1"), [this, radif] {
        const auto bytes = pictures_.picture(shown_serial(), radif);
        if (!bytes) return;
        // A picture shows at its own size until "بزرگ نمايي" fits it to the view.
        view_->set_fit(false);
        view_->set_bytes(*bytes);
        picture_radif_ = radif;
    });
}

void archive_screen::enter_picture_tab() {
    if (shown_serial() == pictures_serial_ && pictures_serial_ != 0) return;
    pictures_serial_ = pictures_.picture(shown_serial(), 1) ? shown_serial() : 0;
    view_->clear();
    picture_radif_ = 0;
    if (pictures_serial_ != 0) show_picture(1);
}

void archive_screen::next_picture() {
    guarded(QStringLiteral("picture_next"), [this] {
        int want = picture_radif_ + 1;
        if (!pictures_.picture(shown_serial(), want)) want = pictures_.last_radif(shown_serial());
        if (want > 0) show_picture(want);
    });
}

void archive_screen::previous_picture() {
    if (picture_radif_ > 1) show_picture(picture_radif_ - 1);
}

void archive_screen::set_view(const QImage& image) {
    view_->set_image(image);
}

QByteArray archive_screen::shown_bitmap() const {
    // The pictures of this archive are kept as uncompressed bitmaps with an 8-bit palette,
    // whatever file or stored picture the view was shown from.
    return widgets::indexed_bitmap(view_->stored_bytes());
}

void archive_screen::store_picture() {
    if (shown_serial() == 0 || !can_update()) return;
    const bool as_new = prompts().yes_no(
        this, QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد "));
    bool removed = false;
    const bool ok = guarded(QStringLiteral("picture_save"), [&] {
        // The pictures of the document loaded, wherever another user's delete has moved it.
        const int serial = serial_now();
        const QByteArray bytes = shown_bitmap();
        if (as_new) {
            // A new picture takes the number after the document's last one; with an empty view
            // nothing is stored, but the number stands there all the same.
            picture_radif_ = bytes.isEmpty() ? pictures_.last_radif(serial) + 1 : pictures_.add(serial, bytes);
        } else if (bytes.isEmpty()) {
            // An empty view stored in place removes the picture last shown; the picture that now
            // carries its number (or the new last one) is shown next.
            if (picture_radif_ > 0) pictures_.remove(serial, picture_radif_);
            picture_radif_ = std::max(0, picture_radif_ - 1);
            removed = true;
        } else if (picture_radif_ > 0) {
            pictures_.replace(serial, picture_radif_, bytes);
        } else {
            // No picture was shown to stand in for: the new one goes after the last.
            picture_radif_ = pictures_.add(serial, bytes);
        }
    });
    if (!ok) return;
    // Storing an empty view ends once the next picture shows, without a notice.
    if (removed) {
        next_picture();
        return;
    }
    prompts().notice(this, QStringLiteral(" ذخيره شد "));
}

int archive_screen::serial_now() {
    const std::optional<int> at = store_.where_now(record());
    if (!at) throw refusal(QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . "));
    return *at;
}

void archive_screen::delete_picture() {
    if (shown_serial() == 0 || !view_->is_displayed() || picture_radif_ == 0) return;
    if (!prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد "))) return;
    const bool ok = guarded(QStringLiteral("picture_delete"), [this] {
        const int serial = serial_now();
        pictures_.remove(serial, picture_radif_);
        const int left = pictures_.last_radif(serial);
        view_->clear();
        if (left == 0) {
            picture_radif_ = 0;
            return;
        }
        show_picture(std::min(picture_radif_, left));
    });
    if (ok) prompts().notice(this, QStringLiteral(" حذف شد "));
}

}  // namespace masterdata::base_data
