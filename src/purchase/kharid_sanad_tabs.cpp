// The purchase invoice screen's other tabs: the search filters, the list of found invoices with
// the lines of the chosen one (which the navigation walks while it has rows), and the three
// picture tabs (the invoice's own picture, its requests' and its pro-formas' pictures). No
// scanner is reachable from this program: a picture is chosen from a file, and nothing passes
// through a temporary file (the panel's picture is encoded in memory and bound as the row's
// bytes).

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_picture_store.h"
#include "purchase/kharid_sanad.h"
#include "sales/sale_sanad_widgets.h"

namespace purchase {

namespace {

using documents::document_column;
using sales::caption_label;
using sales::check_box;
using sales::date_edit;
using sales::lookup;
using sales::push;
using sales::text_box;

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The picture kind of each picture tab, and the suffix its buttons carry.
const char* const slot_suffix[3] = {"", "1", "2"};

QString slot_name(const char* base, int slot) {
    return n(base) + n(slot_suffix[slot]);
}

// Ticking one box of a pair unticks the other; neither ticked filters nothing.
void pair_up(QCheckBox* a, QCheckBox* b) {
    QObject::connect(a, &QCheckBox::clicked, b, [b](bool on) {
        if (on) b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::clicked, a, [a](bool on) {
        if (on) a->setChecked(false);
    });
}

}  // namespace

QWidget* kharid_sanad::build_search_tab() {
    auto* page = new QWidget(this);
    page->setObjectName(n("SSPanel1"));
    auto* g = new QGridLayout(page);
    int row = 0;
    auto range = [&](const QString& caption, const char* from, const char* to, const char* copy, bool dates) {
        QLineEdit* a = dates ? date_edit(page, from) : text_box(page, from, 15);
        QLineEdit* b = dates ? date_edit(page, to) : text_box(page, to, 15);
        auto* copy_button = push(page, copy, QStringLiteral("تا"));
        connect(copy_button, &QPushButton::clicked, this, [a, b] { b->setText(a->text()); });
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(a, row, 1);
        g->addWidget(copy_button, row, 2);
        g->addWidget(b, row, 3);
        ++row;
    };
    range(QStringLiteral("از  سريال"), "mserial1", "mserial2", "SSCommand14", false);
    filter_number_keys(box("mserial1"));
    filter_number_keys(box("mserial2"));
    range(QStringLiteral("از  فاكتور"), "mfactor1", "mfactor2", "SSCommand11", false);
    range(QStringLiteral("از تاريخ"), "mdate1", "mdate2", "SSCommand10", true);
    auto place = [&](const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(w, row, 1, 1, 3);
        ++row;
    };
    place(QStringLiteral("فروشنده"), lookup(page, "person_list1"));
    place(QStringLiteral("انبار كالا"), lookup(page, "stock_list1"));
    auto* part = text_box(page, "mpart1", 20);
    part->setText(QStringLiteral("%"));
    place(QStringLiteral("كد كالا"), part);
    place(QStringLiteral("ملاحظات"), text_box(page, "mattach1", 50));
    bind_lookup(pick("person_list1"), lookups_, session(), n("list_file_person"));
    bind_lookup(pick("stock_list1"), lookups_, session(), n("list_stock"));
    for (const char* p : {"person_list1", "stock_list1"}) {
        require_in_list(pick(p), this);
        pick(p)->setCurrentIndex(-1);
    }
    auto* checks = new QGridLayout;
    QCheckBox* final_ = check_box(page, "only_final", QStringLiteral("اسناد قطعي"));
    QCheckBox* unfinal = check_box(page, "only_unfinal", QStringLiteral("اسناد غير قطعي"));
    pair_up(final_, unfinal);
    checks->addWidget(final_, 0, 0);
    checks->addWidget(unfinal, 0, 1);
    checks->addWidget(check_box(page, "sanad_ok", QStringLiteral("سند مالي صادر نشده")), 1, 0);
    checks->addWidget(check_box(page, "rasead_ok",
                                look_.returns ? QStringLiteral("حواله انبار صادر نشده")
                                              : QStringLiteral("رسيد انبار صادر نشده")),
                      1, 1);
    if (look_.returns) {
        QCheckBox* current = check_box(page, "mby_pass", QStringLiteral("مرجوع سال جاري"));
        QCheckBox* earlier = check_box(page, "mby_pass_old", QStringLiteral("مرجوع سالهاي قبل"));
        pair_up(current, earlier);
        checks->addWidget(current, 2, 0);
        checks->addWidget(earlier, 2, 1);
    }
    g->addLayout(checks, row++, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    auto* calc = push(page, "m_calc", QStringLiteral("محاسبه"));
    connect(calc, &QPushButton::clicked, this, [this] { guarded(n("m_calc"), [this] { run_search(); }); });
    auto* undo = push(page, "m_undo", QStringLiteral("پاك كن"));
    connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });
    auto* batch = push(page, "SSCommand18", QStringLiteral("چاپ سريالي فاکتورهاي خريد"));
    // The return screen carries the button without an action.
    if (!look_.returns)
        connect(batch, &QPushButton::clicked, this, [this] { guarded(n("SSCommand18"), [this] { print_found(); }); });
    buttons->addWidget(calc);
    buttons->addWidget(undo);
    buttons->addWidget(batch);
    buttons->addStretch(1);
    g->addLayout(buttons, row++, 0, 1, 4);
    g->setRowStretch(row, 1);
    return page;
}

QWidget* kharid_sanad::build_list_tab() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    results_ = make_list_grid(page, n("SSDBGrid4"),
                              {document_column(n("serial"), QStringLiteral("سريال"), {}, 60),
                               document_column(n("date"), QStringLiteral("تاريخ"), {}, 80),
                               document_column(n("factor"), QStringLiteral("شماره فاكتور"), {}, 90),
                               document_column(n("person_name"), QStringLiteral("نام فروشنده"), {}, 200),
                               document_column(n("stock_name"), QStringLiteral("انبار"), {}, 140),
                               document_column(n("sum_amount_f"), QStringLiteral("جمع نهايي"),
                                               QStringLiteral("###,###"), 110),
                               document_column(n("final"), QStringLiteral("قطعي"), {}, 50)});
    found_lines_ = make_list_grid(page, n("SSDBGrid7"),
                                  {document_column(n("radif"), QStringLiteral("رديف"), {}, 50),
                                   document_column(n("part"), QStringLiteral("كد كالا"), {}, 90),
                                   document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 200),
                                   document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,###.##"),
                                                   80),
                                   document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 90),
                                   document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 110)});
    v->addWidget(results_, 2);
    v->addWidget(found_lines_, 1);
    connect(results_, &widgets::data_grid::row_column_changed, this,
            [this](int, const QString&) { guarded(n("SSDBGrid4"), [this] { show_found_lines(); }); });
    use_search_results(results_, n("serial"));
    return page;
}

kharid_search_filters kharid_sanad::read_search_filters() {
    kharid_search_filters f;
    auto text = [this](const char* name) { return box(name)->text(); };
    auto code = [this](const char* name) {
        widgets::lookup_combo* p = pick(name);
        return p->currentText().trimmed().isEmpty() ? QString() : p->value().toString().trimmed();
    };
    auto date = [this](const char* name) { return findChild<widgets::jalali_date_edit*>(n(name))->date_text(); };
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.factor_from = text("mfactor1");
    f.factor_to = text("mfactor2");
    f.date_from = date("mdate1");
    f.date_to = date("mdate2");
    f.person = code("person_list1");
    f.stock = code("stock_list1");
    f.part_pattern = text("mpart1");
    f.attach = text("mattach1");
    f.only_final = check("only_final")->isChecked();
    f.only_unfinal = check("only_unfinal")->isChecked();
    f.no_voucher = check("sanad_ok")->isChecked();
    f.no_receipt = check("rasead_ok")->isChecked();
    if (look_.returns) {
        f.current_year_returns = check("mby_pass")->isChecked();
        f.earlier_year_returns = check("mby_pass_old")->isChecked();
    }
    f.kinds = kinds();
    return f;
}

void kharid_sanad::run_search() {
    results_->fill(search_kharid_invoices(*session().conn, session().company, read_search_filters()));
    found_lines_->clear_rows();
    if (results_->row_count() > 0) {
        results_->set_current(0, n("serial"));
        show_found_lines();
        document_tabs()->setCurrentIndex(2);
    }
}

void kharid_sanad::show_found_lines() {
    const int row = results_->current_row();
    if (row < 0 || row >= results_->row_count()) {
        found_lines_->clear_rows();
        return;
    }
    const qint64 serial = results_->text(row, n("serial")).trimmed().toLongLong();
    found_lines_->fill(found_kharid_lines(*session().conn, session().company, serial, kinds()));
}

void kharid_sanad::search_again() {
    if (!results_ || results_->row_count() == 0) return;
    try {
        run_search();
    } catch (...) {
        // The list is refreshed as a courtesy; a failure leaves it as it was.
    }
}

void kharid_sanad::clear_search() {
    QWidget* page = findChild<QWidget*>(n("SSPanel1"));
    for (QLineEdit* b : page->findChildren<QLineEdit*>()) {
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
            d->clear_date();
        else
            b->clear();
    }
    for (QCheckBox* c : page->findChildren<QCheckBox*>()) c->setChecked(false);
    for (widgets::lookup_combo* p : page->findChildren<widgets::lookup_combo*>()) p->setCurrentIndex(-1);
    box("mpart1")->setText(QStringLiteral("%"));
    results_->clear_rows();
    found_lines_->clear_rows();
}

QWidget* kharid_sanad::build_picture_tab(int slot) {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* view = new widgets::picture_panel(page);
    view->setObjectName(QStringLiteral("ImgEdit%1").arg(slot + 1));
    pictures_[slot] = view;
    v->addWidget(view, 1);
    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    auto* find = add(slot_name("mfind", slot), QStringLiteral("انتخاب"));
    auto* scan = add(slot_name("mscanner", slot), QStringLiteral("اسكنر"));
    auto* zoom = add(slot_name("mzoom", slot), QStringLiteral("بزرگ نمايي"));
    auto* clear = add(slot_name("mclear", slot), QStringLiteral("پاك كن"));
    auto* print = add(slot_name("mprint", slot), QStringLiteral("چاپ"));
    auto* save = add(slot_name("picture_save", slot), QStringLiteral("ذخيره تصوير"));
    auto* remove = add(slot_name("picture_delete", slot), QStringLiteral("حذف تصوير"));
    if (slot > 0) {
        auto* pre = add(slot == 1 ? n("picture_pre") : n("picture_pre1"), QStringLiteral("تصوير قبلي"));
        auto* next = add(slot == 1 ? n("picture_next") : n("picture_next1"), QStringLiteral("تصوير بعدي"));
        connect(pre, &QPushButton::clicked, this,
                [this, slot] { guarded(n("picture_pre"), [this, slot] { picture_step(slot, -1); }); });
        connect(next, &QPushButton::clicked, this,
                [this, slot] { guarded(n("picture_next"), [this, slot] { picture_step(slot, 1); }); });
    }
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(find, &QPushButton::clicked, this, [this, view] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), picture_file_filter());
        if (path.isEmpty()) return;
        if (view->load_file(path)) view->set_fit(true);
    });
    connect(scan, &QPushButton::clicked, this,
            [this] { active_prompts().notice(this, QStringLiteral(" اسكنر قابل دسترس نميباشد ")); });
    connect(zoom, &QPushButton::clicked, view, [view] {
        if (view->is_displayed()) view->set_fit(false);
    });
    connect(clear, &QPushButton::clicked, view, [view] { view->clear(); });
    connect(print, &QPushButton::clicked, this, [this, view] { print_shown_picture(this, view); });
    connect(save, &QPushButton::clicked, this,
            [this, slot] { guarded(n("picture_save"), [this, slot] { picture_save(slot); }); });
    connect(remove, &QPushButton::clicked, this,
            [this, slot] { guarded(n("picture_delete"), [this, slot] { picture_delete(slot); }); });
    return page;
}

// Shows picture `radif` of the slot (0: the slot's first row, whatever its number); false
// leaves the display as it was.
void kharid_sanad::show_slot_picture(int slot, int radif) {
    kharid_picture_store pictures = picture_store();
    const auto bytes = pictures.picture(picture_kind(slot), shown_serial(), radif);
    if (!bytes || !pictures_[slot]->set_bytes(*bytes)) return;
    pictures_[slot]->set_fit(false);
    picture_radif_[slot] = radif == 0 ? 1 : radif;
}

void kharid_sanad::picture_save(int slot) {
    if (mode() != screen_mode::shown || shown_serial() == 0) return;
    kharid_picture_store pictures = picture_store();
    widgets::picture_panel* view = pictures_[slot];
    const int kind = picture_kind(slot);
    const QByteArray image = view->is_displayed() ? view->encoded("PNG") : QByteArray();
    if (slot == 0) {
        pictures.save_only(kind, loaded_.identity, image);
    } else if (active_prompts().yes_no(
                   this, QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد "))) {
        if (image.isEmpty()) return;
        picture_radif_[slot] = pictures.add(kind, loaded_.identity, image);
    } else if (!image.isEmpty()) {
        // The displayed picture takes the place of the one shown (a slot without pictures gets
        // its first).
        if (picture_radif_[slot] == 0)
            picture_radif_[slot] = pictures.add(kind, loaded_.identity, image);
        else
            pictures.replace(kind, loaded_.identity, picture_radif_[slot], image);
    } else {
        // Nothing displayed: the picture shown goes and the gap closes.
        if (picture_radif_[slot] == 0) return;
        pictures.remove(kind, loaded_.identity, picture_radif_[slot]);
        picture_radif_[slot] = std::max(0, picture_radif_[slot] - 1);
        picture_step(slot, 1);
        return;
    }
    picture_serial_[slot] = shown_serial();
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
}

void kharid_sanad::picture_delete(int slot) {
    widgets::picture_panel* view = pictures_[slot];
    if (shown_serial() == 0 || !view->is_displayed()) return;
    if (!active_prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ")))
        return;
    kharid_picture_store pictures = picture_store();
    const int kind = picture_kind(slot);
    if (slot == 0) {
        pictures.remove_all(kind, loaded_.identity);
        view->clear();
    } else {
        pictures.remove(kind, loaded_.identity, picture_radif_[slot]);
        const int left = pictures.count(kind, shown_serial());
        view->clear();
        if (left == 0) {
            picture_radif_[slot] = 0;
        } else {
            // The picture that followed the deleted one, or the new last one.
            const int next = std::min(picture_radif_[slot], left);
            picture_radif_[slot] = 0;
            show_slot_picture(slot, next);
        }
    }
    active_prompts().notice(this, QStringLiteral(" حذف شد "));
}

void kharid_sanad::picture_step(int slot, int step) {
    kharid_picture_store pictures = picture_store();
    const int kind = picture_kind(slot);
    int target = picture_radif_[slot] + step;
    if (step > 0 && target > pictures.last_radif(kind, shown_serial())) target = pictures.last_radif(kind, shown_serial());
    if (target <= 0) return;
    show_slot_picture(slot, target);
}

void kharid_sanad::tab_shown(int index) {
    if (index == 0) {
        // Back on the entry tab: the invoice chosen in the result list is shown.
        if (!results_ || results_->row_count() == 0 || results_->current_row() < 0) return;
        const qint64 chosen = results_->text(results_->current_row(), n("serial")).trimmed().toLongLong();
        if (chosen > 0 && chosen != shown_serial()) show_serial(chosen);
        return;
    }
    if (index < 3 || index > 5) return;
    const int slot = index - 3;
    const qint64 serial = shown_serial();
    if (serial == 0 || picture_serial_[slot] == serial) return;
    picture_serial_[slot] = serial;
    pictures_[slot]->clear();
    picture_radif_[slot] = 0;
    // The invoice's own picture is its first row whatever its number; the others start at 1.
    guarded(n("SSTab1"), [this, slot] { show_slot_picture(slot, slot == 0 ? 0 : 1); });
}

}  // namespace purchase

namespace purchase {

kharid_picture_store kharid_sanad::picture_store() {
    return kharid_picture_store(*session().conn, session().company);
}

int kharid_sanad::picture_kind(int slot) const {
    constexpr int kinds[3] = {invoice_picture_kind, request_picture_kind, proforma_picture_kind};
    return kinds[slot];
}

}  // namespace purchase
