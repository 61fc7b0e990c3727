// The purchase invoice screen's three picture tabs: the invoice's own picture, its requests' and
// its pro-formas' pictures. A picture is scanned or chosen from a file, and nothing passes through
// a temporary file (the panel's picture is encoded in memory and
// bound as the row's bytes).

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <iterator>

#include "library/find_file.h"
#include "platform/db/transaction.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/picture_scan.h"
#include "library/refusal.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_picture_store.h"
#include "purchase/kharid_sanad.h"
#include "reports/report_lists.h"
#include "sales/sale_request_queries.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"

namespace purchase {

namespace {

using sales::screen_cells::n;

// The picture kind of each picture tab, and the suffix its buttons carry.
const char* const slot_suffix[3] = {"", "1", "2"};

QString slot_name(const char* base, int slot) {
    return n(base) + n(slot_suffix[slot]);
}

}  // namespace

QWidget* kharid_sanad::build_picture_tab(int slot) {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* view = new widgets::picture_panel(page);
    view->setObjectName(QStringLiteral("ImgEdit%1").arg(slot + 1));
    pictures_[slot] = view;
    v->addWidget(view, 1);
    // The received pro-forma's buttons are pictures with their words in the tool tip. The
    // invoice's show the main window's pictures beside their captions, the print button its
    // picture alone: choose, scanner, print, clear and zoom from the scanner list, save, delete,
    // next and previous from the main list.
    const bool invoice = !look_.proforma && !look_.returns && !look_.review;
    auto add = [this, page, invoice](const QString& name, const QString& words, widgets::picture p, bool tip = true) {
        if (invoice) {
            static const std::pair<widgets::picture, widgets::list_picture> listed[] = {
                {widgets::picture::folder, {"scanner", 1}},         {widgets::picture::scan, {"scanner", 3}},
                {widgets::picture::print, {"scanner", 4}},          {widgets::picture::clear, {"scanner", 5}},
                {widgets::picture::zoom, {"scanner", 6}},           {widgets::picture::stored, {"MAIN_IMAGELIST", 7}},
                {widgets::picture::erase, {"MAIN_IMAGELIST", 5}},   {widgets::picture::next, {"MAIN_IMAGELIST", 2}},
                {widgets::picture::previous, {"MAIN_IMAGELIST", 3}}};
            widgets::list_picture at;
            for (const auto& [shows, place] : listed)
                if (shows == p) at = place;
            QPushButton* b = widgets::list_button(page, name, at, tip ? words : QString());
            if (!tip) b->setAccessibleName(words);
            return b;
        }
        if (!look_.proforma) return widgets::push_button(page, name, words);
        return widgets::picture_button(page, name, p, QString(), tip ? words : QString());
    };
    // The review's picture tabs hold the picture and the browse buttons alone.
    picture_tools tools;
    if (!look_.review) tools = add_picture_tools(slot, add);
    QPushButton* pre = nullptr;
    QPushButton* next = nullptr;
    if (slot > 0) {
        pre = add(slot == 1 ? n("picture_pre") : n("picture_pre1"), QStringLiteral("تصوير قبلي"),
                  widgets::picture::previous);
        next = add(slot == 1 ? n("picture_next") : n("picture_next1"), QStringLiteral("تصوير بعدي"),
                   widgets::picture::next);
        connect(pre, &QPushButton::clicked, this, [this, slot] { browse_picture(slot, -1); });
        connect(next, &QPushButton::clicked, this, [this, slot] { browse_picture(slot, 1); });
    }
    // From the right; the pro-forma puts delete, save and the browsing at the right-hand end and
    // choose, scanner, clear, fit and print at the left-hand end.
    std::vector<QPushButton*> right, left;
    if (look_.proforma) {
        right = {tools.remove, tools.save, pre, next};
        left = {tools.print, tools.zoom, tools.clear, tools.scan, tools.find};
    } else {
        right = {tools.find, tools.scan, tools.zoom, tools.clear, tools.print, tools.save, tools.remove, pre, next};
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : right)
        if (b) buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : left)
        if (b) buttons->addWidget(b);
    v->addLayout(buttons);
    return page;
}

kharid_sanad::picture_tools kharid_sanad::add_picture_tools(
    int slot, const std::function<QPushButton*(const QString&, const QString&, widgets::picture, bool)>& add) {
    widgets::picture_panel* view = pictures_[slot];
    picture_tools t;
    t.find = add(slot_name("mfind", slot), QStringLiteral("انتخاب"), widgets::picture::folder, true);
    t.scan = add(slot_name("mscanner", slot), QStringLiteral("اسكنر"), widgets::picture::scan, true);
    t.zoom = add(slot_name("mzoom", slot), QStringLiteral("بزرگ نمايي"), widgets::picture::zoom, true);
    t.clear = add(slot_name("mclear", slot), QStringLiteral("پاك كن"), widgets::picture::clear, true);
    t.print = add(slot_name("mprint", slot), QStringLiteral("چاپ"), widgets::picture::print, false);
    t.save = add(slot_name("picture_save", slot), QStringLiteral("ذخيره تصوير"), widgets::picture::stored, true);
    t.remove = add(slot_name("picture_delete", slot), QStringLiteral("حذف تصوير"), widgets::picture::erase, true);
    // A chosen file shows fitted to the window on the invoice and the return, at its own size on
    // the pro-forma.
    connect(t.find, &QPushButton::clicked, this, [this, view, slot] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), picture_file_filter());
        if (path.isEmpty()) return;
        if (view->load_file(path)) {
            view->set_fit(!look_.proforma);
            picture_unsaved_[slot] = true;
        }
    });
    connect(t.scan, &QPushButton::clicked, this, [this, view, slot] {
        library::scan_into(this, view);
        if (view->is_displayed()) picture_unsaved_[slot] = true;
    });
    // The return's and the pro-forma's zoom fit the picture into the window; the invoice's shows
    // it at its own size.
    connect(t.zoom, &QPushButton::clicked, view, [this, view] {
        if (view->is_displayed()) view->set_fit(look_.returns || look_.proforma);
    });
    connect(t.clear, &QPushButton::clicked, view, [view] { view->clear(); });
    connect(t.print, &QPushButton::clicked, this, [this, view] { print_shown_picture(this, view); });
    connect(t.save, &QPushButton::clicked, this,
            [this, slot] { guarded(n("picture_save"), [this, slot] { picture_save(slot); }); });
    connect(t.remove, &QPushButton::clicked, this,
            [this, slot] { guarded(n("picture_delete"), [this, slot] { picture_delete(slot); }); });
    return t;
}

void kharid_sanad::browse_picture(int slot, int step) {
    if (!look_.review && !look_.proforma) {
        guarded(n(step > 0 ? "picture_next" : "picture_pre"), [this, slot, step] { picture_step(slot, step); });
        return;
    }
    // The review's and the pro-forma's browsing pass over a picture they cannot read: whatever was
    // reached stays.
    try {
        numbered_picture_step(slot, step);
    } catch (const std::exception&) {
    }
}

void kharid_sanad::numbered_picture_step(int slot, int step) {
    kharid_picture_store pictures = picture_store();
    const int kind = picture_kind(slot);
    const qint64 serial = shown_serial();
    std::optional<stored_picture> row;
    if (picture_radif_[slot] + step > 0) row = pictures.row(kind, serial, picture_radif_[slot] + step);
    // Past a missing number the next button shows the last picture; the previous one stops.
    if (!row && step > 0) {
        const int last = pictures.last_radif(kind, serial);
        if (last > 0) row = pictures.row(kind, serial, last);
    }
    if (!row || row->bytes.isEmpty() || !pictures_[slot]->set_bytes(row->bytes)) return;
    pictures_[slot]->set_fit(false);
    picture_radif_[slot] = row->radif;
}

void kharid_sanad::open_review_picture(int slot) {
    const qint64 serial = shown_serial();
    if (picture_serial_[slot] == serial) return;
    // The tab shows the first picture of its kind and keeps its browsing number as it was.
    const std::optional<stored_picture> first = picture_store().first_row(picture_kind(slot), serial);
    if (first && !first->bytes.isEmpty() && pictures_[slot]->set_bytes(first->bytes))
        pictures_[slot]->set_fit(false);
    else
        pictures_[slot]->clear();
    picture_serial_[slot] = first ? serial : 0;
}

// Shows picture `radif` of the slot (0: the slot's first row, whatever its number); false
// leaves the display as it was.
void kharid_sanad::show_slot_picture(int slot, int radif) {
    kharid_picture_store pictures = picture_store();
    const auto bytes = pictures.picture(picture_kind(slot), shown_serial(), radif);
    if (!bytes || !pictures_[slot]->set_bytes(*bytes)) return;
    pictures_[slot]->set_fit(false);
    picture_radif_[slot] = radif == 0 ? 1 : radif;
    picture_unsaved_[slot] = false;
}

void kharid_sanad::check_pictures_writable() {
    // The document's identity is checked under the numbering lock, which a transaction holds;
    // nothing is written, so it is rolled back.
    db::transaction t(*session().conn);
    picture_store().check_invoice(loaded_.identity);
}

void kharid_sanad::picture_save(int slot) {
    if (read_only_mode() || mode() != screen_mode::shown || shown_serial() == 0) return;
    kharid_picture_store pictures = picture_store();
    // The invoice refuses a final or approved document before anything is asked.
    if (!look_.proforma && !look_.returns) check_pictures_writable();
    widgets::picture_panel* view = pictures_[slot];
    const int kind = picture_kind(slot);
    // The return keeps its pictures as the suite stores them, an uncompressed 256-colour bitmap;
    // the invoice and the pro-forma store the chosen file's bitmap as it is.
    const QByteArray shown = view->stored_bytes();
    const QByteArray bitmap = shown.isEmpty() || !look_.returns ? QByteArray() : widgets::indexed_bitmap(shown);
    const QByteArray image = bitmap.isEmpty() ? shown : bitmap;
    if (slot == 0) {
        pictures.save_only(kind, loaded_.identity, image);
    } else if (active_prompts().yes_no(
                   this, QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد "))) {
        if (image.isEmpty()) {
            // The pro-forma stores nothing, says it saved and stands one above the last picture.
            if (!look_.proforma) return;
            picture_radif_[slot] = pictures.last_radif(kind, shown_serial()) + 1;
            active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
            return;
        } else {
            picture_radif_[slot] = pictures.add(kind, loaded_.identity, image);
        }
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
    picture_unsaved_[slot] = false;
    active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
}

void kharid_sanad::picture_delete(int slot) {
    widgets::picture_panel* view = pictures_[slot];
    if (read_only_mode() || shown_serial() == 0) return;
    // The invoice refuses a final or approved document before anything is asked, a picture
    // displayed or not; the return too, once a picture is displayed.
    if (!look_.proforma && !look_.returns) check_pictures_writable();
    if (!view->is_displayed()) return;
    if (look_.returns) check_pictures_writable();
    if (!active_prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ")))
        return;
    kharid_picture_store pictures = picture_store();
    const int kind = picture_kind(slot);
    if (slot == 0) {
        pictures.remove_all(kind, loaded_.identity);
        view->clear();
    } else if (picture_radif_[slot] == 0) {
        // A file just chosen and not saved: only the display goes (the pro-forma says so).
        view->clear();
        if (!look_.proforma) return;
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
    if (look_.review || look_.proforma) return numbered_picture_step(slot, step);
    kharid_picture_store pictures = picture_store();
    const int kind = picture_kind(slot);
    int target = picture_radif_[slot] + step;
    if (step > 0 && target > pictures.last_radif(kind, shown_serial())) target = pictures.last_radif(kind, shown_serial());
    if (target <= 0) return;
    show_slot_picture(slot, target);
}

kharid_picture_store kharid_sanad::picture_store() {
    return kharid_picture_store(*session().conn, session().company, rights_guard::of(session()));
}

int kharid_sanad::picture_kind(int slot) const {
    constexpr int kinds[3] = {invoice_picture_kind, request_picture_kind, proforma_picture_kind};
    return kinds[slot];
}

}  // namespace purchase
